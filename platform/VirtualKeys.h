#pragma once

#include <cstdint>

// The virtual-key codes every system's keys arrive as (the Windows API's own numbers, which the
// browser's key codes follow too): the engine answers a few, the Qt window turns its keys into
// them.
namespace VirtualKey {
constexpr std::uint16_t Backspace = 0x08, Tab = 0x09, Enter = 0x0D;
constexpr std::uint16_t Shift = 0x10, Control = 0x11, Alt = 0x12, Pause = 0x13, CapsLock = 0x14;
constexpr std::uint16_t Escape = 0x1B, Space = 0x20;
constexpr std::uint16_t PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
constexpr std::uint16_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr std::uint16_t Insert = 0x2D, Delete = 0x2E;
// F1 to F24 follow one another from here.
constexpr std::uint16_t F1 = 0x70;
} // namespace VirtualKey
