#pragma once
// Virtual-key codes of the keys that key tables and key filters name. Letters and digits are
// their upper-case ASCII codes ('A', '0'); the modifier keys are in input_state.h.

#include <cstdint>

namespace plat::win {

constexpr int32_t VK_CANCEL = 0x03;  // Ctrl+Break
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;  // Page Up
constexpr int32_t VK_NEXT = 0x22;   // Page Down
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_HELP = 0x2F;
constexpr int32_t VK_F1 = 0x70;  // F2-F12 follow in order
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_OEM_1 = 0xBA;
constexpr int32_t VK_OEM_PLUS = 0xBB;
constexpr int32_t VK_OEM_COMMA = 0xBC;
constexpr int32_t VK_OEM_MINUS = 0xBD;
constexpr int32_t VK_OEM_PERIOD = 0xBE;
constexpr int32_t VK_OEM_2 = 0xBF;
constexpr int32_t VK_OEM_3 = 0xC0;
constexpr int32_t VK_OEM_4 = 0xDB;
constexpr int32_t VK_OEM_5 = 0xDC;
constexpr int32_t VK_OEM_6 = 0xDD;
constexpr int32_t VK_OEM_7 = 0xDE;
constexpr int32_t VK_OEM_8 = 0xDF;
constexpr int32_t VK_OEM_102 = 0xE2;

}  // namespace plat::win
