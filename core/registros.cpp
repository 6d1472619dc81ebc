/*
 * Swaps the chip's model; tocado then has the refresh apply the new masks.
 */
#include "core/pic.h"

namespace picaro {

void Pic::ponmodelo(int pos) {
    if (pos < 0 || pos >= static_cast<int>(modelos.size())) return;
    modelo = modelos[static_cast<size_t>(pos)];
    tocado = true;
}

}  // namespace picaro
