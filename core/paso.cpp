/*
 * Pays the extra cycle that resetpic leaves owed through primerciclo, then hands the step on to
 * busca.
 */
#include "core/paso.h"

namespace picaro {

namespace nucleo {

[[gnu::noinline]] bool primerpaso(Pic& p) {
    p.primerciclo = false;
    ++p.contciclos;
    ++p.contwdt;
    if (p.contciclos >= milmillones) p.contciclos -= milmillones;
    return busca(p);
}

}  // namespace nucleo

bool Pic::ejecutapaso() { return nucleo::ejecutapaso(*this); }

}  // namespace picaro
