// The handler root's operations through its paragraph cursor: attaching, the position tests
// and the removal of fields of one kind.

#include "control/fields/field_handler.h"

#include <algorithm>
#include <new>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

CFieldHandler::CFieldHandler(CEditPublic* edit) : edit_(edit) {}

CFieldHandler::CFieldHandler(CEditPublic* edit, CParaCursor& cursor) : edit_(edit), cursor_(&cursor) {}

// Frees the cursor owned so far before taking the new one, so pointers to the old cursor end here,
// and the cursor already owned must not be passed in again. A null cursor leaves the handler
// without one.
void CFieldHandler::AdoptCursor(CParaCursor* cursor, CursorDeleter deleter) {
    if (ownsCursor_ && cursor_ != nullptr) deleter_(cursor_);
    cursor_ = cursor;
    deleter_ = deleter;
    ownsCursor_ = cursor != nullptr;
}

int32_t CFieldHandler::BeginAtCaret() {
    if (edit_ == nullptr) return 0;
    CTextPos position;
    edit_->GetCaret().CopyPos(position);
    return AttachAt(position);
}

int32_t CFieldHandler::AttachAt(const CTextPos& position) {
    if (edit_ == nullptr) return 0;
    CParaCursor* cursor = new (std::nothrow) CParaCursor(edit_->GetLayoutState());
    if (cursor == nullptr) return 0;
    AdoptCursor(cursor, [](CParaCursor* owned) { delete owned; });
    // A new cursor that cannot reach the position is dropped again, so cursor_ is null after this
    // failure and the next Reach makes another.
    if (SeekTo(position) != 0) return 1;
    AdoptCursor(nullptr, nullptr);
    return 0;
}

int32_t CFieldHandler::SeekTo(const CTextPos& position) {
    if (cursor_ == nullptr || position.CharIndex < 0) return 0;
    // The text has to be selected first, as the character index counts within it.
    if (cursor_->SelectText(position.TextId) == 0) return 0;
    return cursor_->SeekCharIndex(position.CharIndex) >= 0 ? 1 : 0;
}

int32_t CFieldHandler::Reach(const CTextPos& position) {
    return cursor_ == nullptr ? AttachAt(position) : SeekTo(position);
}

int32_t CFieldHandler::LastLineOfBlock(const CTextPos& position) {
    if (Reach(position) == 0 || cursor_->SeekPara(position.Line) != position.Line ||
        cursor_->GetTable().GetParaLine(position.Line) == nullptr) {
        return -1;
    }
    int32_t rowLine = -1;
    int32_t column = -1;
    cursor_->GetLineRange(cursor_->CaretItemAt(position.CharIndex), rowLine, column);
    if (rowLine == -1 && column == -1) return cursor_->GetLastLineIndex();
    return cursor_->LineAtRangeEnd(rowLine, column);
}

// Moves the position to the end of the item before it, or of the last item of the paragraph before
// when it stands in item 0. It needs a cursor attached already, and it leaves the position alone
// where it gives up, as at item 0 of paragraph 0.
int32_t CFieldHandler::StepBackLine(CTextPos& position) {
    if (cursor_ == nullptr || cursor_->SeekPara(position.Line) != position.Line) return -1;
    int32_t item = position.Item - 1;
    if (item < 0) {
        if (position.Line <= 0 || cursor_->SeekPara(position.Line - 1) < 0) return -1;
        item = cursor_->GetLastLine(false);
        if (item < 0) return -1;
    }
    // An item continued from the one before belongs to it, unless a field with an empty result
    // (a key-0 parameter of its item and end mark alone) starts it.
    constexpr int32_t kEmptyParam = 12;
    CTextFieldAccess* fields = FieldsOf(*cursor_);
    const auto startsWithEmptyField = [&](int32_t at) {
        const int32_t field = cursor_->GetPosInLine(at, 0, false);
        return fields != nullptr && field >= 0 && fields->IsFieldAt(field) &&
               fields->GetParamLengthByKey(field, 0) == kEmptyParam;
    };
    while (item > 0 && cursor_->IsLineContinued(item) != 0 && !startsWithEmptyField(item)) --item;
    // Stepping back from item 4 over continued items 3 and 2 lands in item 1; the element is that
    // item's count, which puts the position at its end.
    position.Line = cursor_->GetCurrentPara();
    position.Item = item;
    position.Element = cursor_->GetLineItemCount(item);
    position.CharIndex = cursor_->GetPosInLine(item, position.Element, false);
    return position.CharIndex;
}

bool CFieldHandler::ReachAndCheck(const CTextPos& position, int32_t& refusal) {
    // A false result with refusal 0 means the position could not be reached; with a nonzero
    // refusal, Check turned it down.
    refusal = 0;
    if (Reach(position) == 0) return false;
    refusal = Check();
    return refusal == 0;
}

int32_t CFieldHandler::InsertAsTyped(const CTextPos& position, const std::function<int32_t(CParaCursor&)>& insert) {
    if (SeekTo(position) == 0) return 0;
    // The caret's index is taken before the insertion shifts the text; ReplaceCaretAfterInsert
    // gets this old index along with the inserted length.
    const int32_t caretBefore = CaretIndexIn(*edit_, position);
    const int32_t inserted = insert(*cursor_);
    if (inserted <= 0) return 0;
    RedrawFrom(*cursor_, position.CharIndex, 1);
    ReplaceCaretAfterInsert(*edit_, position.CharIndex, caretBefore, inserted);
    return 1;
}

// Orders by text first, then by character index; line and item take no part, so index 50 of text 2
// comes before index 0 of text 3.
int32_t CFieldHandler::ComparePositions(const CTextPos& a, const CTextPos& b) {
    if (a.TextId != b.TextId) return a.TextId < b.TextId ? -1 : 1;
    if (a.CharIndex != b.CharIndex) return a.CharIndex < b.CharIndex ? -1 : 1;
    return 0;
}

int32_t CFieldHandler::OffsetInResult(const CTextPos& position) {
    CTextFieldAccess* fields = Reach(position) != 0 ? FieldsOf(*cursor_) : nullptr;
    if (fields == nullptr) return 0;
    const std::vector<FieldAround> around = FieldsAround(*fields, position.CharIndex);
    // 0 stands for the start of the result as well as for no result around the position;
    // IsAtResultStart tells the two apart. A result from 12 and a position at 15 give 3.
    return !around.empty() && around.front().inResult ? position.CharIndex - around.front().resultStart : 0;
}

bool CFieldHandler::IsAtResultStart(const CTextPos& position) {
    CTextFieldAccess* fields = Reach(position) != 0 ? FieldsOf(*cursor_) : nullptr;
    if (fields == nullptr) return false;
    const std::vector<FieldAround> around = FieldsAround(*fields, position.CharIndex);
    return !around.empty() && around.front().resultStart == position.CharIndex;
}

bool CFieldHandler::IsAtResultEnd(const CTextPos& position) {
    CTextFieldAccess* fields = Reach(position) != 0 ? FieldsOf(*cursor_) : nullptr;
    if (fields == nullptr) return false;
    const std::vector<FieldAround> around = FieldsAround(*fields, position.CharIndex);
    return !around.empty() && around.front().resultEnd == position.CharIndex;
}

int32_t CFieldHandler::DeleteAt(uint16_t kind, const CTextPos& position) {
    if (Reach(position) == 0) return 0;
    const int32_t start = FieldOfKindAround(*cursor_, position.CharIndex, kind);
    if (start < 0) return 0;
    if (cursor_->StripField(start, true) <= 0) return 0;
    RedrawFrom(*cursor_, start, 1);
    ReplaceCaret(*edit_);
    return 1;
}

int32_t CFieldHandler::CancelKindInSpan(uint16_t kind, int32_t start, int32_t end) {
    CTextFieldAccess* fields = cursor_ != nullptr ? FieldsOf(*cursor_) : nullptr;
    if (fields == nullptr || start < 0) return 0;
    bool removed = false;
    for (int32_t at = start; at < end;) {
        if (fields->GetFieldKind(at) != kind) {
            ++at;
            continue;
        }
        int32_t resultStart = 0, resultEnd = 0;
        const int32_t code = fields->SkipFieldAndParams(at);
        // The result's span has to be read while the field is still there. A failure ends the
        // walk, but the removals made before it are still redrawn below.
        if (code < 0 || !ResultSpan(*fields, at, resultStart, resultEnd)) break;
        const int32_t gone = cursor_->StripField(at, true);
        if (gone <= 0) break;
        removed = true;
        // The text has shrunk, so the end moves with it: a field at 10 with a result of 6 units
        // and 15 units removed brings an end of 50 to 35, and the walk goes on at 16.
        end -= gone;
        at += resultEnd - resultStart;  // behind the text the field leaves
    }
    if (removed) {
        RedrawFrom(*cursor_, start, 1);
        if (edit_ != nullptr) ReplaceCaret(*edit_);
    }
    return removed ? 1 : 0;
}

int32_t CFieldHandler::CancelKindFrom(uint16_t kind, const CTextPos& start, int32_t end) {
    if (start.CharIndex < 0 || end < start.CharIndex || Reach(start) == 0) return 0;
    CTextFieldAccess* fields = FieldsOf(*cursor_);
    if (fields == nullptr) return 0;
    int32_t from = start.CharIndex;
    for (const FieldAround& around : FieldsAround(*fields, start.CharIndex)) {
        // A start inside a field of the kind is taken back to that field's beginning, or the walk
        // would miss it. With start and end both 25 inside a field at 10, the walk covers 10 up
        // to, but not including, 26.
        if (fields->GetFieldKind(around.start) == kind) from = std::min(from, around.start);
    }
    return CancelKindInSpan(kind, from, std::max(end, start.CharIndex + 1));
}

}  // namespace vlk
