#pragma once
// The field-editing object: the caret's object of caret mode 15 (function mode 14), which the
// editing controller makes. It takes the input of a numeric, date, time or other input field at
// the caret.

#include <cstdint>

#include "control/editing/edit_mode_object.h"

namespace vlk {

class CEditCaret;

class IFieldEditObject : public IEditModeObject {
public:
    // Begins the input of the field before the caret; false when there is none to input.
    [[nodiscard]] virtual bool BeginAtCaret(CEditCaret& caret) = 0;
    // The kind of the field being input (49-54).
    virtual int32_t InputKind() const = 0;
    // The character index of the field being input; -1 while none is.
    virtual int32_t InputFieldStart() const = 0;
    // Ends the input with the typed text given to the field: the field kind's result; 0 when
    // no field is being input.
    [[nodiscard]] virtual int32_t EndApply() = 0;
    // BackSpace inside the field before the caret: its shown text loses its last `count` units
    // and the field kind's handler takes the shorter text. The handler's result; 0 when no field
    // ends at the caret, its text is empty or a field is being input already.
    [[nodiscard]] virtual int32_t DeleteBackInText(CEditCaret& caret, int32_t count) = 0;
};

}  // namespace vlk
