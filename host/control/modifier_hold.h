#pragma once
// Holds the modifier keys of a shift state (1 Shift, 2 Ctrl, 4 Alt) down while the host's
// keyboard or mouse gives one input.

#include <cstdint>

#include "platform/win/input_state.h"

namespace khost {

class CModifierHold {
public:
    explicit CModifierHold(int32_t shiftState) { plat::win::SetModifierKeys(shiftState); }
    ~CModifierHold() { plat::win::SetModifierKeys(0); }
    CModifierHold(const CModifierHold&) = delete;
    CModifierHold& operator=(const CModifierHold&) = delete;
};

}  // namespace khost
