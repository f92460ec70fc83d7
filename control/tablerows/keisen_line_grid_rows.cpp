// Text edits of whole rows: new rows before the grid's row, the removal of a row's table
// marking, and the frame anchors of a line that is about to become a table row.

#include <algorithm>

#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr uint16_t kAnchorFieldKind = 48;
constexpr int32_t kAnchorLength = 27;
constexpr char16_t kParagraphMark = 10;

}  // namespace

// Each round puts one settings block and one paragraph mark at the row's start, pushing the
// earlier ones down. A row that has no start in the table gives 1 with nothing inserted.
int CKeisenLineGrid::InsertRows(bool relayout, int32_t count, int32_t firstPara, bool everyRow) {
    if (count < 0 || firstPara < 0) return 0;
    CTextAccessor* text = cursor_ != nullptr ? cursor_->GetTextAccessor() : nullptr;
    if (text == nullptr || row_ < 0) {
        error_ = kErrorSpan;
        return 0;
    }
    CParaTable& table = cursor_->GetTable();
    const int32_t rowStart = table.GetParaStart(row_);
    if (rowStart < 0) return 1;
    if (cursor_->SeekPara(firstPara) != firstPara) {
        error_ = kErrorSpan;
        return 0;
    }
    // The cursor stands on firstPara here, so this is the start of that paragraph's group; after
    // the seek back, the same call below answers for row_. Swapping the two would copy the wrong
    // settings.
    int32_t settings = table.GetParaStart(cursor_->GetGroupFirstPara());
    if (settings < 0 || cursor_->SeekPara(row_) != row_) {
        error_ = kErrorSpan;
        return 0;
    }
    // One more line is made when row_ is not the first paragraph of its group: count 2 then gives
    // 3.
    const int32_t rows = count + (cursor_->GetGroupFirstPara() != row_ ? 1 : 0);
    // The settings' source moves along with every insertion at or before it.
    const auto insertedAt = [&](int32_t pos, int32_t n) {
        cursor_->NoteInserted(pos, row_, n);
        // A source at 120 moves to 125 when 5 characters go in at 120.
        if (settings >= pos) settings += n;
    };
    const auto copySettings = [&](int32_t target) {
        int32_t copied = 0;
        if (text->CopyAttrBlock(settings, target, copied, target > settings, false) == 0) return -1;
        if (copied > 0) insertedAt(target, copied);
        return copied;
    };
    const auto insertMark = [&](int32_t pos) {
        if (text->InsertChars(pos, 1, &kParagraphMark) != 1) return false;
        insertedAt(pos, 1);
        return true;
    };
    // With the block first, each new line owns its settings. Otherwise the mark goes first and the
    // block behind it: two rounds leave mark, block, mark, block, then the old row, whose start
    // thus gets a block while the first new line has none.
    const bool settingsFirst = everyRow || rowStart == settings;
    for (int32_t i = 0; i < rows; ++i) {
        bool done = false;
        if (settingsFirst) {
            const int32_t copied = copySettings(rowStart);
            done = copied >= 0 && insertMark(rowStart + copied);
        } else {
            done = insertMark(rowStart) && copySettings(rowStart + 1) >= 0;
        }
        if (!done) {
            error_ = kErrorText;
            return 0;
        }
    }
    if (relayout) static_cast<void>(cursor_->RelayoutTo(row_));
    return 1;
}

int CKeisenLineGrid::RemoveTableMarking() {
    CKeisenRowCells cells;
    if (LoadRowCells(cells) == 0) return 0;
    CCode48Item items(RowStore());
    // The cell items go, last first, their texts staying; then the grid item.
    for (int32_t i = cells.GetCount() - 1; i >= 0; --i) {
        // Working from the end keeps the stored positions of the earlier cells valid.
        const int32_t pos = cells.GetCell(i)->ItemPos;
        const int32_t removed = items.Delete(pos);
        if (removed <= 1) {
            error_ = kErrorSpan;
            return 0;
        }
        cursor_->NoteInserted(pos, row_, -removed);
    }
    if (RemoveItem() == 0) {
        error_ = kErrorSpan;
        return 0;
    }
    return 1;
}

// position and end are updated for the caller's walk. From position 100 and end 180, a frame of
// type 0 stays and the walk goes on at 127; another frame leaves, the text behind it slides to
// 100, and end becomes 153.
int CKeisenLineGrid::MoveAnchorDown(int32_t& position, int32_t& end, int32_t nextParaStart) {
    const int32_t frame = cursor_ != nullptr ? cursor_->AnchoredFrameAt(position) : -1;
    const CDocFrameTable* frames = cursor_ != nullptr ? cursor_->GetState().GetLayoutManager().GetFrameTable() : nullptr;
    if (frame < 0 || frames == nullptr) {
        error_ = kErrorText;
        return 0;
    }
    if (frames->GetFrameType(frame) == 0) {
        position += kAnchorLength;
        return 1;
    }
    // The new anchor lies after this one: its insertion moves nothing before it.
    if (cursor_->InsertFrameAnchor(nextParaStart, frame, false, false) <= 0 || cursor_->RemoveFrameAnchor(position, false) <= 0) {
        error_ = kErrorText;
        return 0;
    }
    anchorsMoved_ = true;
    end -= kAnchorLength;
    return 1;
}

int CKeisenLineGrid::MoveAnchorsDown() {
    if (cursor_ == nullptr || row_ < 0 || cursor_->SeekPara(row_) != row_) {
        error_ = kErrorSpan;
        return 0;
    }
    if (cursor_->IsKeisenPara() != 0) return 1;
    CTextFieldAccess* fields = cursor_->GetTextAccessor() != nullptr ? cursor_->GetTextAccessor()->GetFieldAccess() : nullptr;
    if (fields == nullptr) {
        error_ = kErrorSpan;
        return 0;
    }
    int32_t pos = cursor_->GetPosInLine(0, 0, false);
    if (pos < 0) pos = GetCellsStart();
    // Taken once and still right after each move: an anchor inserted at 200 slides to 173 when its
    // old copy leaves the row, so 200 then lies just behind it and the next anchor follows in
    // order.
    const int32_t next = RowEnd();
    int32_t last = RowLastChar();
    while (pos >= 0 && pos < last && fields->NextFieldAt(pos, last) != 0) {
        if (fields->GetFieldKind(pos) == kAnchorFieldKind) {
            // No step is added here, since MoveAnchorDown has already set pos for the next search.
            if (MoveAnchorDown(pos, last, next) == 0) return 0;
            continue;
        }
        const int32_t length = fields->GetFieldCodeLength(pos);
        if (length < 1) break;  // an item that cannot be measured ends the walk
        pos += length;
    }
    return 1;
}

}  // namespace vlk
