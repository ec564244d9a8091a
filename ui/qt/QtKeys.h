#pragma once

#include <cstdint>

// The virtual-key code (VirtualKeys.h) for a Qt key, 0 for keys that have none.
std::uint16_t VirtualKeyOf(int QtKey);
