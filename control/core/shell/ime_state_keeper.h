#pragma once
// The control's keeper of the input method's state: the window layer above the control keeps
// the input context of the control's window. The function-mode switch turns the input method
// off for the modes that take no typed text and gives it back when typing resumes.

#include <cstdint>

namespace vlk {

class IImeStateKeeper {
public:
    // The input-method kind that turns the input method off.
    static constexpr int32_t kImeOff = 1;

    // Whether the control's window has the focus.
    virtual bool HasFocus() const = 0;
    // Pushes the input method's current state; false when it cannot be read.
    virtual bool SaveImeState() = 0;
    // Sets the input method's state by kind (kImeOff, 2-12 the conversion modes); 0 when refused.
    virtual int32_t SetImeInputState(int32_t kind) = 0;
    // Pops the latest saved state and gives it back; false when none could be given back.
    virtual bool RestoreState() = 0;

protected:
    ~IImeStateKeeper() = default;
};

}  // namespace vlk
