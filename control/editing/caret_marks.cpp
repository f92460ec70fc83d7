// The caret's named marks: set at the caret, removed, found by number or comment, counted and
// listed, in the document's mark table.

#include <algorithm>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_field_flags.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"

namespace vlk {

namespace {

// Document state bits that forbid marks: field mode, correction mode, editing disapproved.
constexpr uint32_t kMarkRefusingStateBits = IEditDocumentSite::kFieldModeBit | IEditDocumentSite::kCorrectionModeBit |
                                            IEditDocumentSite::kDisapproveEditingBit;
// Control function modes in which marks cannot be set.
constexpr int32_t kMarkRangeFunctionMode = 4;
constexpr int32_t kMarkPointFunctionMode = 5;
constexpr int32_t kMarkSortByName = 2;

// Copies at most size characters, so a size of 0 leaves out empty, and a longer text is cut
// without notice to the caller.
void CopyMarkText(std::u16string_view text, std::u16string& out, size_t size) {
    out.assign(text.substr(0, std::min(text.size(), size)));
}

}  // namespace

// Callers that add a mark pass create as true; lookups and removals pass false and must be ready
// for null, which also stands for a missing model or document.
CTextPositionTable* CEditCaret::MarkTable(bool create) const {
    IDocumentModel* model = GetControl().GetDocumentModel();
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    return document != nullptr ? document->GetPositionTable(create ? 1 : 0) : nullptr;
}

// Two independent conditions must hold: none of the refusing document state bits is set, and the
// control is in neither of the two mark function modes.
bool CEditCaret::MarksAllowed() const {
    if ((root_.DocumentSite().StateWord() & kMarkRefusingStateBits) != 0) return false;
    const int32_t mode = GetControl().GetFunctionMode();
    return mode != kMarkRangeFunctionMode && mode != kMarkPointFunctionMode;
}

// Gives the character index a new mark is stored at, or -1 when the caret has no usable place.
// Both ways of adding a mark go through here, so they agree on the position.
int32_t CEditCaret::MarkPosition() {
    // The paragraph is sought before the cursor is read, because the item check below applies to
    // whatever paragraph the cursor stands on.
    if (kind_ == caret_kind::kNone || !SeekCaretPara()) return -1;
    CParaCursor& cursor = GetCursor();
    if (position_.CharIndex < 0 || cursor.IsLineValid(position_.Item) == 0) return -1;
    // A caret right after an item that ends with an input field sets the mark on that field.
    const int32_t field = InputFieldEndingItem(position_.Item - 1);
    // With the caret at item 5, item 4 is the one asked about; an answer of 0 or more replaces the
    // caret's own character index.
    return field >= 0 ? field : position_.CharIndex;
}

// The checks run from permission to position to table, so a call refused for either of the first
// two reasons never asks for the table to be created. Success is 0.
uint32_t CEditCaret::SetMark(uint16_t number, std::u16string_view comment) {
    if (!MarksAllowed()) return kMarksNotHere;
    const int32_t position = MarkPosition();
    if (position < 0) return kNoCharPosition;
    CTextPositionTable* table = MarkTable(true);
    if (table == nullptr) return kMarkRefused;
    const CWString name(comment);
    return table->AddMark(number, position_.TextId, position, &name) ? 0 : kMarkRefused;
}

uint32_t CEditCaret::AddMark(std::u16string_view comment) {
    if (!MarksAllowed()) return kMarksNotHere;
    const int32_t position = MarkPosition();
    if (position < 0) return kNoCharPosition;
    CTextPositionTable* table = MarkTable(true);
    if (table == nullptr) return kMarkRefused;
    // The table's own result code is handed back unchanged, whereas setting a mark by number folds
    // every table failure into kMarkRefused.
    return table->AddOrUpdateMarkByName(position_.TextId, position, comment);
}

// A missing table and a number the table does not remove end alike: the caret's error is set and 0
// returned.
int32_t CEditCaret::RemoveMark(uint16_t number) {
    CTextPositionTable* table = MarkTable(false);
    if (table != nullptr && table->RemoveMark(number)) return 1;
    SetError(caret_error::kModeObjectFailed);
    return 0;
}

uint32_t CEditCaret::RemoveMarkByComment(std::u16string_view comment) {
    CTextPositionTable* table = MarkTable(false);
    return table != nullptr ? table->RemoveMarkByName(comment) : kNoMarkTable;
}

// A result of 0 means found. On any other result number keeps the caller's value, so the result
// must be tested before number is used.
uint32_t CEditCaret::FindMarkByComment(std::u16string_view comment, uint16_t& number) const {
    const CTextPositionTable* table = MarkTable(false);
    if (table == nullptr) return kNoMarkTable;
    TextMark mark;
    const uint32_t result = table->GetMarkByName(comment, mark);
    if (result == 0) number = mark.markId;
    return result;
}

// The return value tells whether the mark has a name entry, not whether it has text: an empty
// comment still answers 1.
int32_t CEditCaret::GetMarkComment(uint16_t number, std::u16string& out, size_t size) const {
    out.clear();
    const CTextPositionTable* table = MarkTable(false);
    const CWString* name = table != nullptr ? table->GetMarkName(number) : nullptr;
    if (name == nullptr) return 0;
    CopyMarkText(std::u16string_view(name->GetText(), static_cast<size_t>(name->GetLength())), out, size);
    return 1;
}

// Returns the number of characters placed in out, with 0 for an unknown mark, an unreachable
// position or nothing left to read.
int32_t CEditCaret::GetMarkText(uint16_t number, std::u16string& out, size_t size) {
    out.clear();
    const CTextPositionTable* table = MarkTable(false);
    int32_t storeId = TextMark::kNoStore;
    int32_t position = -1;
    if (table == nullptr || !table->GetMarkPlace(number, storeId, position) || storeId < 0 || position < 0) return 0;
    // A separate cursor is moved to the mark's text, which may differ from the caret's, so the
    // caret's own cursor is not the one repositioned.
    CParaCursor cursor(root_.GetLayoutState());
    if (cursor.SelectText(static_cast<uint16_t>(storeId)) == 0) return 0;
    if (cursor.SeekCharIndex(position) < 0) return 0;
    // The characters from the mark up to the end of its paragraph.
    const int32_t end = cursor.GetParaStart() + cursor.GetParaLength();
    // The difference is held at 0 before the cast, since a negative one would turn into a huge
    // unsigned size. For a paragraph starting at 100 with length 20 and a mark at 115, 5
    // characters are available; a size of 3 then reads 3.
    const size_t available = static_cast<size_t>(std::max(end - position, 0));
    const int32_t count = static_cast<int32_t>(std::min(available, size));
    out.resize(static_cast<size_t>(count));
    const int32_t read = count > 0 ? cursor.ReadChars(position, count, out.data()) : 0;
    // The buffer is trimmed to what was really read; a negative read result leaves it empty.
    out.resize(static_cast<size_t>(std::clamp(read, 0, count)));
    return static_cast<int32_t>(out.size());
}

int32_t CEditCaret::GetMarkCount() const {
    const CTextPositionTable* table = MarkTable(false);
    return table != nullptr ? static_cast<int32_t>(table->GetCount()) : 0;
}

// Only the end of the range is compared, by text and character index; its start plays no part. The
// first match in table order wins, and number stays untouched when there is none.
int32_t CEditCaret::GetMarkAt(const CRangeUnit& range, uint16_t& number, int32_t& flag) const {
    flag = 0;
    const CTextPositionTable* table = MarkTable(false);
    if (table == nullptr) return 0;
    const CTextPos& end = range.GetEndPos();
    for (uint32_t index = 0; index < table->GetCount(); ++index) {
        uint16_t id = 0;
        TextMark mark;
        if (!table->GetAt(index, id, mark)) continue;
        if (mark.storeId == end.TextId && mark.position == end.CharIndex) {
            number = id;
            return 1;
        }
    }
    return 0;
}

// Starts a new walk and returns its first comment. Call this first, then GetMarkListComment for
// each following entry until it answers 0.
int32_t CEditCaret::GetMarkListEntry(int32_t sortType, std::u16string& out, size_t size) {
    out.clear();
    CTextPositionTable* table = MarkTable(false);
    if (table == nullptr) return 0;
    // Sort type 2 walks by name; every other value takes the table's other order. The walk's place
    // is kept by the table, so starting again here begins a new listing.
    table->BeginOrderedWalk(sortType == kMarkSortByName);
    return GetMarkListComment(out, size);
}

// Each call moves the walk on by one mark. The end is told by the return value 0, not by an empty
// out, because a mark with an empty comment also leaves out empty but answers 1.
int32_t CEditCaret::GetMarkListComment(std::u16string& out, size_t size) {
    out.clear();
    CTextPositionTable* table = MarkTable(false);
    TextMark mark;
    if (table == nullptr || !table->NextInOrder(mark)) return 0;
    CopyMarkText(std::u16string_view(mark.name.GetText(), static_cast<size_t>(mark.name.GetLength())), out, size);
    return 1;
}

}  // namespace vlk
