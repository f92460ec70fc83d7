#pragma once
// The field-edit object: the object of caret mode 15 (control function mode 14). The text of the
// field item before the caret is taken out, the user types a new one in its place, and on
// leaving the new text goes to the field kind's handler, which turns it into the field's
// settings. While a field is edited, the undo journal's group depth is one higher, so that the
// typing is not stored as undo steps.

#include <cstdint>
#include <memory>
#include <string>

#include "control/automation/edit/mode_object.h"
#include "control/editing/field_edit_object.h"

namespace vlk {

class CEditCaret;
class CEditPublic;
class CParaCursor;

class CFieldTextEdit final : public IFieldEditObject, public IModeCommandTarget {
public:
    explicit CFieldTextEdit(CEditPublic& root);
    ~CFieldTextEdit() override;
    CFieldTextEdit(const CFieldTextEdit&) = delete;
    CFieldTextEdit& operator=(const CFieldTextEdit&) = delete;

    [[nodiscard]] bool Start(int32_t /*stage*/) override { return true; }
    // Leaving the mode while a field is edited: the old text is put back and the undo group
    // closed (EndCancel), so that no field stays emptied and undo keeps working.
    void Finish() override;
    int32_t State() const override { return element_ >= 0 ? 1 : 0; }
    // 32775 ends the editing with the typed text (EndApply), 33070 cancels it (EndCancel); the
    // command's caller then returns the control to function mode 1.
    [[nodiscard]] int32_t RunCommand(uint32_t command) override;

    // IFieldEditObject: Begin at the caret.
    [[nodiscard]] bool BeginAtCaret(CEditCaret& caret) override { return Begin(caret) == 1; }
    int32_t InputKind() const override { return fieldKind_; }
    int32_t InputFieldStart() const override { return element_; }
    [[nodiscard]] int32_t DeleteBackInText(CEditCaret& caret, int32_t count) override;

    // Takes the shown text of the field whose code ends at the caret out (kept), the undo group
    // opened, the caret after the field (where typing goes into its text). 1; 0 when no field
    // ends at the caret, its text cannot be read or a field is already being edited.
    [[nodiscard]] int32_t Begin(CEditCaret& caret);
    // The typed text is applied: the old text goes back first (one change from old to new), the
    // group closes, the kind's handler takes the typed text. The handler's result; 0 when no
    // field is being edited.
    [[nodiscard]] int32_t EndApply() override;
    // The old text is put back (an empty old text goes to the handler as the empty text), the
    // group closes. 1 (or the handler's result); 0 when no field is being edited.
    [[nodiscard]] int32_t EndCancel();
    // Gives a text to the handler of the field kind at the element (numeral, date, time, document
    // information), which turns it into the field's settings; 0 for any other kind, and while
    // the document has no handler for the kind (the field then keeps its text).
    [[nodiscard]] int32_t ApplyText(int32_t element, const std::u16string& text);
    // Gives the field at the element of the caret's text its own shown text again, so that
    // text typed into an editable field's result becomes its value (a document-information
    // field's text the item of the file's information). ApplyText's result; 0 when the field's
    // text cannot be read or a field is being edited.
    [[nodiscard]] int32_t ReapplyField(int32_t element);

    int32_t Element() const { return element_; }
    const std::u16string& SavedText() const { return savedText_; }

private:
    // The edited field's text (its shown result); false when it cannot be read.
    bool ReadFieldText(std::u16string& out);
    bool ReplaceFieldText(const std::u16string& text);
    // The undo group closes (never below 0), the caret goes after the field, nothing is edited.
    void EndEditing();

    CEditPublic& root_;
    std::unique_ptr<CParaCursor> cursor_;
    std::u16string savedText_;
    int32_t element_ = -1;
    int32_t fieldKind_ = 0;
};

}  // namespace vlk
