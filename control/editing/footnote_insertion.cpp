#include "control/editing/footnote_insertion.h"

#include <algorithm>
#include <array>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/links/footnote_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The attribute values of the two fields: a computed result shown from the first parameter,
// the note's also starting a paragraph of the footnote text.
constexpr uint32_t kMarkFieldFlags = 0x100187;
constexpr uint32_t kNoteFieldFlags = 0x300D87;
constexpr uint16_t kMarkWidthWord = 0xFFFF;
constexpr uint16_t kNoteWidthWord = 0;
// The results the fields show until the footnote table renders them.
constexpr std::array<char16_t, 1> kMarkPlaceholder = {u'2'};
constexpr std::array<char16_t, 2> kNotePlaceholder = {u'*', u'1'};
// The paragraph end that closes a note's text.
constexpr char16_t kNoteEnd = 13;

// The footnote id a field of the kind at pos names; -1 when it names none.
int16_t FootnoteIdAt(CTextFieldAccess& fields, int32_t pos, uint16_t kind) {
    char16_t id = 0;
    if (fields.GetFieldLinkData(pos, kind, &id) != 1 || id == CTextStore::kEndOfText) return -1;
    return static_cast<int16_t>(id);
}

}  // namespace

CFootnoteInsertion::CFootnoteInsertion(CEditPublic& edit) : CParaCursor(edit.GetLayoutState()), edit_(edit) {}

int32_t CFootnoteInsertion::Check(const CTextPos& position) {
    if (const int32_t refusal = LinkedFieldAreaRefusal(position, GetState(), linked_field_area::kFootnote)) {
        return refusal;
    }
    if (position.TextId != CTextPos::kBodyText) return kInLayoutBox;
    return LinkedFieldInsertRefusal(edit_, position, linked_field_area::kFootnote);
}

int32_t CFootnoteInsertion::NotePlaceFor(CTextFieldAccess& body, CTextFieldAccess& notes, int32_t t) {
    int16_t before = -1;
    if (int32_t mark = t; t > 0 && body.FindFieldOfKindBackward(mark, CFootnoteManager::kMarkKind) != 0 && mark < t) {
        before = FootnoteIdAt(body, mark, CFootnoteManager::kMarkKind);
    }
    if (before < 0) return 0;
    const int32_t end = std::max(notes.GetStore()->GetCount() - 1, 0);
    // The note of that mark, then the next note (or the closing one) after it: the new note goes
    // before that one. A mark whose note is missing puts the new note behind every note.
    int32_t pos = 0;
    bool found = false;
    while (pos < end && notes.FindFieldOfKind(pos, -1, CFootnoteManager::kAreaKind) != 0) {
        if (found) return pos;
        found = FootnoteIdAt(notes, pos, CFootnoteManager::kAreaKind) == before;
        const int32_t next = notes.SkipFieldAndParams(pos);
        if (next <= pos) return -1;
        pos = next;
    }
    return end;
}

bool CFootnoteInsertion::InsertNote(CTextFieldAccess& notes, int32_t pos, int16_t id, CFootnoteManager& footnotes) {
    const auto data = static_cast<char16_t>(id);
    const auto placeholderLength = static_cast<int32_t>(kNotePlaceholder.size());
    if (SelectText(CDocTextStores::kFootnoteStoreId) != 0) {
        // The footnote text is laid out: the edit goes through the cursor, which lays it out again.
        const int32_t field = InsertField(pos, CFootnoteManager::kAreaKind, kNoteWidthWord, kNoteFieldFlags, &data, 1, 0,
                                          CTextFieldAccess::kVisibleParam, placeholderLength, kNotePlaceholder.data(),
                                          nullptr, false);
        if (field <= 0 || InsertChars(pos + field, 1, &kNoteEnd, false) != 1) return false;
        RefreshFieldResult(pos);
        const int32_t line = SeekCharIndex(pos);
        if (line < 0 || RelayoutParas(line, -1) == 0) return false;
    } else {
        // Not laid out yet: the layout takes the note in when it lays the footnote text out.
        const int32_t field = notes.InsertField(pos, CFootnoteManager::kAreaKind, kNoteFieldFlags, kNoteWidthWord, &data,
                                                1, 0, CTextFieldAccess::kVisibleParam, placeholderLength,
                                                kNotePlaceholder.data(), nullptr, nullptr);
        if (field <= 0 || notes.GetStore()->InsertChars(pos + field, 1, &kNoteEnd) != 1) return false;
    }
    return footnotes.SetAreaPosition(id, pos) == 1;
}

bool CFootnoteInsertion::InsertMark(int32_t t, int32_t line, int16_t id, CFootnoteManager& footnotes) {
    if (SelectText(CTextPos::kBodyText) == 0 || SeekPara(line) != line) return false;
    CTextFieldAccess* body = SelectedTextFields(*this);
    if (body == nullptr) return false;
    std::array<CTextAttrRecord, 1> record{};
    edit_.GetCaret().FillInputRecords(record);
    const auto data = static_cast<char16_t>(id);
    if (InsertField(t, CFootnoteManager::kMarkKind, kMarkWidthWord, kMarkFieldFlags, &data, 1, 0,
                    CTextFieldAccess::kVisibleParam, static_cast<int32_t>(kMarkPlaceholder.size()),
                    kMarkPlaceholder.data(), record.data(), false) <= 0) {
        return false;
    }
    if (footnotes.Relink(id, t, CFootnoteManager::kMarkKind, *body, false) != 1) return false;
    // The footnotes from here on count on: their marks and notes show their new numbers.
    footnotes.InvalidateFrom(t);
    RefreshFootnoteNumbers();
    return SeekPara(line) == line && RelayoutParas(line, -1) != 0;
}

int CFootnoteInsertion::Insert(const CTextPos& position, int32_t initValue, int32_t& refusal) {
    refusal = Check(position);
    if (refusal != 0) return 0;
    refusal = kFailed;
    if (SelectText(CTextPos::kBodyText) == 0 || SeekPara(position.Line) != position.Line) return 0;
    const int32_t t = GetPosInLine(position.Item, position.Element, false);
    CTextFieldAccess* body = SelectedTextFields(*this);
    CFootnoteManager* footnotes = body != nullptr ? body->GetFootnoteSettings() : nullptr;
    if (t < 0 || footnotes == nullptr) return 0;
    CTextStore* noteStore = nullptr;
    if (!GetState().GetTextStores().GetStore(CDocTextStores::kFootnoteStoreId, noteStore) || noteStore == nullptr) {
        return 0;
    }
    CTextFieldAccess notes(noteStore, body->GetModel());
    const int32_t notePlace = NotePlaceFor(*body, notes, t);
    if (notePlace < 0) return 0;
    if (CUndoJournal* journal = edit_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
    const bool fixed = initValue >= 1 && initValue <= CFootnoteManager::kNumberLimit;
    const int16_t id = footnotes->AllocLinkId();
    if (id < 0 || footnotes->CreateLink(id, fixed ? 1 : 0, fixed ? static_cast<int16_t>(initValue) : 0,
                                        static_cast<int16_t>(std::clamp(position.Page, 0, 0x7FFF))) != 1) {
        return 0;
    }
    // The note first: the mark's number is rendered once its note is there. A caret at or
    // behind the place ends up behind the mark, so that what is typed next follows it.
    CCaretKeeper caret(edit_);
    if (!InsertNote(notes, notePlace, id, *footnotes) || !InsertMark(t, position.Line, id, *footnotes)) return 0;
    // InsertMark left the cursor on the body.
    if (CTextFieldAccess* marked = SelectedTextFields(*this); marked != nullptr) {
        caret.Shift(CTextPos::kBodyText, t, marked->SkipFieldAndParams(t) - t);
    }
    caret.Restore();
    edit_.RedrawView(0);
    refusal = 0;
    return 1;
}

}  // namespace vlk
