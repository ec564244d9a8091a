#pragma once

#include <cstdint>

// The platform's virtual-key code for a Qt key, 0 for keys that have none.
std::uint16_t VirtualKeyOf(int QtKey);
