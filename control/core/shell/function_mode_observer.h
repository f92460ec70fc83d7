#pragma once
// Told of every switch of the control's function mode, after the caret took its mode and
// before the control's xvlFunctionIn event.

#include <cstdint>

namespace vlk {

class IFunctionModeObserver {
public:
    virtual void FunctionModeChanged(int32_t oldMode, int32_t newMode) = 0;

protected:
    ~IFunctionModeObserver() = default;
};

}  // namespace vlk
