#pragma once
// The object that receives the keys and the mouse in a caret mode (the ruled-line cursor, the
// frame unit, the range unit, the zoom frame, the rectangle unit, the mode-7 and the field
// editing objects). The caret owns the object of its mode and deletes it when it leaves the
// mode.

#include <cstdint>

namespace vlk {

class IEditModeObject {
public:
    virtual ~IEditModeObject() = default;
    // The first step after the object is made (the frame unit's stage 1 or 2; 0 for the others);
    // false when the object refuses to start.
    [[nodiscard]] virtual bool Start(int32_t stage) = 0;
    // Lets the object finish its work before it is deleted (the frame unit).
    virtual void Finish() {}
    // The object's state; a range unit that is set up answers 1.
    virtual int32_t State() const { return 0; }
    // After the caret was placed: the object draws its feedback when it has any (the range unit
    // once set up, the ruled-line cursor while it tracks, the frame unit with the key flags:
    // Shift 4, Control 8).
    virtual void DrawFeedback(int32_t /*keyFlags*/) {}
    // The frame operation at the caret (the frame unit's make of a frame): whether it runs, and
    // the switch that begins it at the caret's point or ends it (flags 8: the end flag of a
    // script's Mode). Objects without one never run it; ending may delete the object.
    virtual bool IsOperationActive() const { return false; }
    virtual void ToggleOperation(int32_t /*flags*/) {}
};

}  // namespace vlk
