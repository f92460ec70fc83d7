// The jump from a footnote's reference object to its target: between the mark in the body and
// the note in the footnote text, which name the same link entry.

#include <cstdint>
#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/links/footnote_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int16_t kNoFootnoteLink = -1;
// The macro recorder's function of a footnote jump; its first value is 1 from the mark, 2 from
// the note.
constexpr int32_t kFootnoteJumpFunction = 1328;

// The link entry a footnote field names; false when it has no link data.
bool FootnoteLinkOf(CTextFieldAccess& fields, int32_t start, uint16_t kind, int16_t& id) {
    char16_t link = 0;
    if (fields.GetFieldLinkData(start, kind, &link) == 0) return false;
    id = static_cast<int16_t>(link);
    return true;
}

// The first field of the kind in the text that names the link entry; -1 when none does.
int32_t FindFootnoteField(CTextFieldAccess& fields, uint16_t kind, int16_t id) {
    int32_t pos = 0;
    while (fields.FindFieldOfKind(pos, -1, kind) != 0) {
        int16_t found = kNoFootnoteLink;
        if (FootnoteLinkOf(fields, pos, kind, found) && found == id) return pos;
        ++pos;
    }
    return -1;
}

// The caret into the text at index; a caret that cannot stand there goes back to the text it
// left. True when it stands there.
bool MoveCaretTo(CEditCaret& caret, uint16_t textId, int32_t index) {
    const uint16_t left = caret.GetPosition().TextId;
    if (left != textId && caret.SwitchText(textId) == 0) return false;
    if (caret.MoveToCharIndex(index, 0, 1) != 0) return true;
    if (left != textId) static_cast<void>(caret.SwitchText(left));
    return false;
}

}  // namespace

int32_t CFieldHandler::Jump(const CTextPos& position) {
    try {
        if (edit_ == nullptr || Reach(position) == 0) return 0;
        CParaCursor& cursor = *cursor_;
        CTextFieldAccess* fields = FieldsOf(cursor);
        if (fields == nullptr) return 0;
        // The field starting at the position, else the one the position stands for (whose
        // result holds it, or whose code ends right at it, where the caret stands behind it).
        const int32_t start =
            fields->IsFieldAt(position.CharIndex) ? position.CharIndex : FieldAtOrAround(*fields, position.CharIndex);
        if (start < 0) return 0;
        const uint16_t kind = fields->GetFieldKind(start);
        if (kind != CFootnoteManager::kMarkKind && kind != CFootnoteManager::kAreaKind) return 0;
        int16_t id = kNoFootnoteLink;
        if (!FootnoteLinkOf(*fields, start, kind, id)) return 0;

        CEditCaret& caret = edit_->GetCaret();
        CVireonControl& control = edit_->GetControl();
        bool done = false;
        if (id == kNoFootnoteLink) {
            done = caret.GetPosition().TextId == CTextPos::kBodyText || caret.SwitchText(CTextPos::kBodyText) != 0;
        } else if (kind == CFootnoteManager::kAreaKind) {
            // From the note to its mark in the body, the caret behind the whole mark: at the
            // mark's start it would stand before the mark's shown text.
            CTextFieldAccess* body = cursor.SelectText(CTextPos::kBodyText) != 0 ? FieldsOf(cursor) : nullptr;
            const int32_t mark = body != nullptr ? FindFootnoteField(*body, CFootnoteManager::kMarkKind, id) : -1;
            const int32_t behind = mark >= 0 ? body->SkipFieldAndParams(mark) : -1;
            done = behind > mark && MoveCaretTo(caret, CTextPos::kBodyText, behind);
        } else {
            // From the mark to the start of its note's own text, behind the whole note field.
            constexpr uint16_t kNoteText = CDocTextStores::kFootnoteStoreId;
            CTextFieldAccess* notes = cursor.SelectText(kNoteText) != 0 ? FieldsOf(cursor) : nullptr;
            const int32_t note = notes != nullptr ? FindFootnoteField(*notes, CFootnoteManager::kAreaKind, id) : -1;
            const int32_t text = note >= 0 ? notes->SkipFieldAndParams(note) : -1;
            done = text >= 0 && MoveCaretTo(caret, kNoteText, text);
            if (!done) control.Beep();
        }
        if (!done) return 0;
        control.FireMacroRecord(kFootnoteJumpFunction, {kind == CFootnoteManager::kMarkKind ? 1 : 2, 1});
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
