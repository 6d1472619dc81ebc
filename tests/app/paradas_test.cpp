// Data stops in the simulator's runs against the plain step of the
// reference: on every model, through INDF and in banked RAM, a run with a
// stop ends after the very step where the reference sees the condition turn
// true (or its register written), with the same chip.
#include <string>
#include <variant>

#include "tests/app/comun.h"
#include "tests/core/referencia.h"

namespace picaro {
namespace {

struct Paradas : ConSimulador {};

Condicion lee(const std::string& t, const Pic& p) {
    auto c = leecondicion(t, p.modelo, {});
    EXPECT_TRUE(std::holds_alternative<Condicion>(c)) << t << ": " << std::get<std::string>(c);
    return std::get<Condicion>(c);
}

// The step (from 1) after which the reference first meets `c`, or 0.
int64_t referencia(Pic r, const Condicion& c, int64_t n) {
    const prueba::Ajustes e{4000, false, 0};
    bool antes = c.cumple(r);
    for (int64_t i = 1; i <= n; ++i) {
        const int a = escribe(r, r.memprog[static_cast<size_t>(r.pc() & 2047)]);
        prueba::paso(r, e);
        if (c.op == Condicion::Operador::escrito) {
            if (a >= 0 && c.escrituras(r.modelo)[static_cast<size_t>(a)]) return i;
            continue;
        }
        const bool ahora = c.cumple(r);
        if (ahora && !antes) return i;
        antes = ahora;
    }
    return 0;
}

TEST_F(Paradas, ComoElPasoDeReferenciaEnCadaModelo) {
    const char* condiciones[] = {"F10=7",      "F12>40",  "B0:10=5", "B1:12=9", "B3:10=2",    "escrito F12",
                                 "escrito F10", "F06.1=1", "W=21",    "TMR0=80", "STATUS.2=1", "F12≠0",
                                 "F10<3"};
    for (const Modelo& m : modelos) {
        for (const char* t : condiciones) {
            SCOPED_TRACE(std::string(m.nombre) + " " + t);
            s.por();  // the model can be chosen again
            modelo(std::string(m.nombre).c_str());
            ASSERT_EQ(p.modelo.nombre, m.nombre);
            p.memprog.fill(vacia);
            // FSR walks the cell 10 of each bank; INDF and file 12 count there.
            programa({"MOVLW 10", "MOVWF 04", "INCF 00,1", "INCF 12,1", "MOVF 12,0", "MOVWF 06", "MOVLW 20",
                      "ADDWF 04,1", "BSF 04,4", "GOTO 002"});
            desde(0);
            for (auto& b : p.regbanco) b.fill(0);
            if (t[0] == 'B' && t[1] - '0' >= m.bancos) continue;
            const Condicion c = lee(t, p);
            const Pic antes = p;
            const int64_t meta = referencia(antes, c, 5000);
            s.ponparadas({c});
            const int64_t hechos = s.avanzavarios(5000);
            EXPECT_EQ(hechos, meta == 0 ? 5000 : meta);
            EXPECT_EQ(s.disparada(), meta == 0 ? -1 : 0);
            // The same steps one by one end on the same chip.
            Pic r = antes;
            for (int64_t i = 0; i < hechos; ++i) prueba::paso(r, prueba::Ajustes{4000, false, 0});
            EXPECT_EQ(p.regfich, r.regfich);
            EXPECT_EQ(p.regbanco, r.regbanco);
            EXPECT_EQ(p.regesp, r.regesp);
            EXPECT_EQ(p.contciclos, r.contciclos);
        }
    }
}

// A comparison already true when the run starts waits until it has been
// false; the steps and the continuous run stop at their next firing.
TEST_F(Paradas, UnaCondicionYaCiertaNoParaAlEmpezar) {
    programa({"INCF 10,1", "GOTO 000"});
    desde(0);
    p.regfich[0x10] = 5;
    s.ponparadas({lee("F10=5", p)});
    EXPECT_EQ(s.avanzavarios(1000), 511);  // 256 increments later
    EXPECT_EQ(p.regfich[0x10], 5);
    EXPECT_EQ(s.disparada(), 0);
    s.ponparadas({});
    EXPECT_EQ(s.avanzavarios(1000), 1000);
}

}  // namespace
}  // namespace picaro
