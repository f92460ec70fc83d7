// The field-edit object: the field's text taken out for typing, put back or handed to the
// field kind's handler at the end.

#include "control/automation/edit/field_text_edit.h"

#include <algorithm>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_field_commands.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr uint32_t kApplyCommand = 32775;
constexpr uint32_t kCancelCommand = 33070;
// The parameter that holds a field's shown result.
constexpr uint16_t kResultKey = 0;
constexpr uint16_t kNoField = 0xFFFF;

CTextFieldAccess* FieldsOf(CParaCursor& cursor) {
    CTextAccessor* accessor = cursor.GetTextAccessor();
    return accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
}

}  // namespace

CFieldTextEdit::CFieldTextEdit(CEditPublic& root) : root_(root) {}

CFieldTextEdit::~CFieldTextEdit() = default;

// After an apply or cancel command element_ is already -1, so leaving the mode then does nothing
// more.
void CFieldTextEdit::Finish() {
    if (element_ >= 0) static_cast<void>(EndCancel());
}

int32_t CFieldTextEdit::RunCommand(uint32_t command) {
    if (command == kApplyCommand) {
        static_cast<void>(EndApply());  // a refused text leaves the old one: the command is done
        return 1;
    }
    if (command == kCancelCommand) return EndCancel();
    return 0;
}

bool CFieldTextEdit::ReadFieldText(std::u16string& out) {
    CTextFieldAccess* fields = cursor_ != nullptr ? FieldsOf(*cursor_) : nullptr;
    if (fields == nullptr) return false;
    const int32_t length = fields->GetParamTextLength(element_, kResultKey);
    if (length < 0) return false;
    // The buffer has one unit more than the text for a terminator, and the later resize cuts back
    // to the text alone: with length 5 the buffer holds 6 units, and a copied count of 5 or 6
    // gives 5. An empty text succeeds with an empty string, which callers tell apart from a failed
    // read.
    out.assign(static_cast<size_t>(length) + 1, u'\0');
    const int32_t copied = fields->GetParamText(element_, kResultKey, out.data(), length + 1, nullptr);
    if (copied < 0) return false;
    out.resize(static_cast<size_t>(std::min(copied, length)));
    return true;
}

bool CFieldTextEdit::ReplaceFieldText(const std::u16string& text) {
    CTextFieldAccess* fields = cursor_ != nullptr ? FieldsOf(*cursor_) : nullptr;
    if (fields == nullptr) return false;
    uint16_t flags = 0;
    // The parameter's present flags are read so that the new text is written with the same ones;
    // if they cannot be read, the field is not touched.
    if (fields->GetParamValue(element_, flags, kResultKey) == 0) return false;
    int32_t change = 0;
    return cursor_->SetFieldParamText(element_, text.c_str(), static_cast<int32_t>(text.size()), kResultKey, flags,
                                      change, true) != 0;
}

int32_t CFieldTextEdit::Begin(CEditCaret& caret) {
    if (element_ >= 0) return 0;
    const CTextPos& pos = caret.GetPosition();
    if (cursor_ == nullptr) cursor_ = std::make_unique<CParaCursor>(root_.GetLayoutState());
    // The cursor is kept from one edit to the next, so it is placed anew on the caret's text and
    // line each time. Landing on another line counts as failure.
    if (cursor_->SelectText(pos.TextId) == 0 || cursor_->SeekPara(pos.Line) != pos.Line) return 0;
    CTextFieldAccess* fields = FieldsOf(*cursor_);
    const int32_t lineStart = cursor_->GetParaStart();
    if (fields == nullptr || lineStart < 0) return 0;
    const int32_t field = fields->FindFieldEndingAt(pos.CharIndex, lineStart);
    if (field < 0 || fields->GetFieldKind(field) == kNoField) return 0;
    // element_ is set before the read because ReadFieldText and ReplaceFieldText work on it; a
    // failed read sets it back to -1, so that State does not report an edit.
    element_ = field;
    fieldKind_ = fields->GetFieldKind(field);
    std::u16string saved;
    if (!ReadFieldText(saved)) {
        element_ = -1;
        return 0;
    }
    savedText_ = std::move(saved);
    CUndoJournal* journal = root_.GetControl().GetUndoJournal();
    // The depth goes up before the text is taken out, so that the removal is covered as well. From
    // here on each way out has to pass through EndEditing, which lowers it again.
    if (journal != nullptr) journal->SetGroupDepth(journal->GetGroupDepth() + 1);
    if (!ReplaceFieldText(std::u16string())) {
        EndEditing();
        return 0;
    }
    static_cast<void>(caret.PlaceAtCharIndex(element_ + fields->GetFieldCodeLength(element_), 0));
    return 1;
}

// Has to run while element_ still names the field, because the caret's place is worked out from
// it; element_ is therefore reset last. savedText_ keeps its value.
void CFieldTextEdit::EndEditing() {
    CUndoJournal* journal = root_.GetControl().GetUndoJournal();
    if (journal != nullptr && journal->GetGroupDepth() > 0) journal->SetGroupDepth(journal->GetGroupDepth() - 1);
    CTextFieldAccess* fields = cursor_ != nullptr ? FieldsOf(*cursor_) : nullptr;
    if (fields != nullptr && fields->GetFieldKind(element_) != kNoField) {
        static_cast<void>(root_.GetCaret().PlaceAtCharIndex(element_ + fields->GetFieldCodeLength(element_), 0));
    }
    element_ = -1;
}

int32_t CFieldTextEdit::EndApply() {
    if (element_ < 0) return 0;
    // The typed text is read before the old one is restored, as both live in the same field
    // parameter.
    std::u16string typed;
    if (!ReadFieldText(typed)) {
        // The typed text cannot be read: the old text goes back whole.
        static_cast<void>(ReplaceFieldText(savedText_));
        EndEditing();
        return 0;
    }
    static_cast<void>(ReplaceFieldText(savedText_));
    // EndEditing resets element_, so the field's index is kept for the handler, which runs only
    // after the group has closed.
    const int32_t element = element_;
    EndEditing();
    return ApplyText(element, typed);
}

int32_t CFieldTextEdit::EndCancel() {
    if (element_ < 0) return 0;
    int32_t result = 1;
    if (!savedText_.empty()) {
        static_cast<void>(ReplaceFieldText(savedText_));
    } else {
        // With an empty old text there is nothing to put back, so the handler gets the empty text,
        // here while the group is still open.
        result = ApplyText(element_, std::u16string());
    }
    EndEditing();
    return result;
}

int32_t CFieldTextEdit::ApplyText(int32_t element, const std::u16string& text) {
    IEditFieldCommands* commands = root_.DocumentSite().FieldCommands();
    if (commands == nullptr || element < 0) return 0;
    CTextPos field;
    // Only the character index is replaced; the rest of the position comes from the caret, so the
    // caret must be in the field's own text.
    root_.GetCaret().CopyPos(field);
    field.CharIndex = element;
    return commands->ApplyTypedText(root_, field, text);
}

int32_t CFieldTextEdit::ReapplyField(int32_t element) {
    if (element_ >= 0 || element < 0) return 0;
    if (cursor_ == nullptr) cursor_ = std::make_unique<CParaCursor>(root_.GetLayoutState());
    if (cursor_->SelectText(root_.GetCaret().GetPosition().TextId) == 0) return 0;
    // element_ is borrowed just for ReadFieldText and reset whether or not the read succeeds. No
    // text is taken out and no undo group opens.
    element_ = element;
    std::u16string shown;
    const bool read = ReadFieldText(shown);
    element_ = -1;
    return read ? ApplyText(element, shown) : 0;
}

int32_t CFieldTextEdit::DeleteBackInText(CEditCaret& caret, int32_t count) {
    if (count < 1 || Begin(caret) != 1) return 0;
    const int32_t element = element_;
    // The count is capped at the text's length: "2024" less 1 keeps 3 units, "202", and less 9
    // keeps none, which hands the handler an empty text.
    const size_t kept = savedText_.size() - std::min(savedText_.size(), static_cast<size_t>(count));
    const std::u16string shorter = savedText_.substr(0, kept);
    // The old text goes back first, so that the handler's change is one change from old to new.
    const bool restored = ReplaceFieldText(savedText_);
    const bool hadText = !savedText_.empty();
    EndEditing();
    return restored && hadText ? ApplyText(element, shorter) : 0;
}

}  // namespace vlk
