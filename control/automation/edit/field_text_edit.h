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

// Field kinds of the in-text items this object edits.
namespace field_kind {
inline constexpr int32_t kCharacter = 49;
inline constexpr int32_t kNumeral = 50;
inline constexpr int32_t kDate = 51;
inline constexpr int32_t kTime = 52;
inline constexpr int32_t kPageNumber = 53;
inline constexpr int32_t kDocInfo = 54;
}  // namespace field_kind

class CFieldTextEdit final : public IFieldEditObject {
public:
    explicit CFieldTextEdit(CEditPublic& root);
    ~CFieldTextEdit() override;
    CFieldTextEdit(const CFieldTextEdit&) = delete;
    CFieldTextEdit& operator=(const CFieldTextEdit&) = delete;

    [[nodiscard]] bool Start(int32_t /*stage*/) override { return true; }
    // Leaving the mode without an end: the old text is put back (EndCancel).
    void Finish() override;
    int32_t State() const override { return element_ >= 0 ? 1 : 0; }

    // IFieldEditObject: Begin at the caret.
    [[nodiscard]] bool BeginAtCaret(CEditCaret& caret) override { return Begin(caret) == 1; }
    int32_t InputKind() const override { return fieldKind_; }

    // Takes the text of the field item that ends the caret's line out (kept), the undo group
    // opened, the caret at the item with its field-editing bit. 1; 0 when the line has no field
    // item or memory runs out.
    [[nodiscard]] int32_t Begin(CEditCaret& caret);
    // The typed text is applied: the old text goes back first (one change from old to new), the
    // group closes, the kind's handler takes the typed text. The handler's result; 0 when no
    // field is being edited.
    [[nodiscard]] int32_t EndApply();
    // The old text is put back (an empty old text goes to the handler as the empty text), the
    // group closes. 1 (or the handler's result); 0 when no field is being edited.
    [[nodiscard]] int32_t EndCancel();
    // Gives a text to the handler of the field kind at the element (numeral, date, time, document
    // information); 0 for any other kind.
    [[nodiscard]] int32_t ApplyText(int32_t element, const std::u16string& text);

    int32_t Element() const { return element_; }
    const std::u16string& SavedText() const { return savedText_; }
    bool HasSavedText() const { return hasSaved_; }

private:
    void CloseGroup();
    // The text the field item at the element shows; false when it cannot be read.
    bool ReadFieldText(int32_t element, std::u16string& out);
    bool ReplaceFieldText(int32_t element, const std::u16string& text);
    void FinishAt(CEditCaret& caret);

    CEditPublic& root_;
    std::unique_ptr<CParaCursor> cursor_;
    std::u16string savedText_;
    bool hasSaved_ = false;
    int32_t element_ = -1;
    int32_t fieldKind_ = 0;
    bool groupOpen_ = false;
};

}  // namespace vlk
