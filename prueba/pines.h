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

// Whether the model has that pin.
bool pinexiste(const Pic& p, NombrePin pin);

// The pin's name on the model: GP0..GP5 on the 12C50x, A0.. B7, C0.. else.
std::string nombrepin(const Pic& p, NombrePin pin);

// The pin's level.
int nivelpin(const Pic& p, NombrePin pin);

}  // namespace picaro
