#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/pic.h"

namespace picaro {

// A pin by its port ('A', 'B' for port B and GPIO, 'C') and bit.
struct NombrePin {
    char puerto = 'A';
    int bit = 0;
    bool operator==(const NombrePin&) const = default;
};

// A pin name as --pin, the stimuli and the test files write it, in any case:
// A0..A3, B0..B7, C0..C7, GPIO0..GPIO5 or GP0..GP5.
std::optional<NombrePin> leenombrepin(std::string_view texto);

// /MCLR held at a level, in the stimuli and the test files (MCLR=0 ...
// MCLR=1): while low the chip stays in reset.
inline constexpr NombrePin pinmclr{'M', 0};

// A pin a stimulus or a test's `pin` line may set: a pin name, or MCLR.
std::optional<NombrePin> leepinaccion(std::string_view texto);

// Whether the model has that pin.
bool pinexiste(const Pic& p, NombrePin pin);

// The pin's name on the model: GP0..GP5 on the 12C50x, A0.. B7, C0.. else.
std::string nombrepin(const Pic& p, NombrePin pin);

// The pin's level.
int nivelpin(const Pic& p, NombrePin pin);

}  // namespace picaro
