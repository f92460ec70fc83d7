// The caret stops of a line, the walk of a number of items across lines and the display
// columns of items.
#include <algorithm>

#include "control/areas/area_geometry.h"
#include "control/areas/text_area_context.h"
#include "control/editing/caret_columns.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/editing/table_row_stops.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The tab width of the document's settings when none can be read.
constexpr int32_t kDefaultTabColumns = 4;
// A character stretched to this width ratio takes four columns.
constexpr uint8_t kDoubleWidthRatio = 200;

}  // namespace

// An item without elements is a stop for whatever b is passed. Otherwise b may run up to the
// count, which means the place after the last element: with 3 elements, b = 3 asks for that end
// and b = 4 is no stop.
int CParaCursor::IsCaretStop(int32_t a, int32_t b) {
    const int32_t count = GetLineItemCount(a);
    if (count < 1) return 1;
    if (b == count) return IsItemOnlyLine(a) != 0 ? 0 : 1;
    if (b > count) return 0;
    // The start of item a is the end of the item before it: a field laid out as one unit has
    // no stop between its items.
    const CALineItem* before = a > 0 ? table_.GetRow(a - 1, current_, false) : nullptr;
    return before == nullptr || (before->Flags & item_flag::kInFieldUnit) == 0 ? 1 : 0;
}

// Tests n itself first, so a caller that wants an earlier stop passes n - 1. The result is -1 when
// no item down to 0 is a stop.
int32_t CParaCursor::PrevCaretStopLine(int32_t n, int32_t b) {
    if (b < 0) return n;
    for (int32_t i = n; i >= 0; --i) {
        if (IsCaretStop(i, b) != 0) return i;
    }
    return -1;
}

// Returns the item before the next stop, not the stop: from n = 2 with the next stop at 5 it gives
// 4, and callers add 1. From the last item on it gives last, and last + 1 when no later item is a
// stop.
int32_t CParaCursor::NextCaretStopLine(int32_t n, int32_t b) {
    if (n < 0) return n;
    const int32_t last = GetLastLineIndex();
    if (n >= last) return last;
    for (int32_t i = n + 1; i <= last; ++i) {
        if (IsCaretStop(i, b) != 0) return i - 1;
    }
    return last + 1;
}

int32_t CParaCursor::CaretStopLineFrom(int32_t n, int32_t b) {
    return IsCaretStop(n, b) != 0 ? n : NextCaretStopLine(n, b) + 1;
}

// Both ends of the range count, and a range with b below a gives 0.
int32_t CParaCursor::CountSkippedLines(int32_t a, int32_t b) {
    // Items past the line's last are none: they are not counted.
    const int32_t last = std::min(b, GetLastLine(true));
    int32_t skipped = 0;
    for (int32_t i = std::max(a, 0); i <= last; ++i) {
        if (IsLineContinued(i) != 0 || IsItemOnlyLine(i) != 0) ++skipped;
    }
    return skipped;
}

int CParaCursor::IsTextEndLine(int32_t a) {
    if (state_.GetLineQuery().GetMode() != CLineQueryState::kItemMode) return 0;
    const CALineItem* row = table_.GetRow(a, current_, false);
    return row != nullptr && row->Code == layout_code::kEndOfText ? 1 : 0;
}

int CParaCursor::TestLineEnd(int32_t a) {
    const CALineItem* row = table_.GetRow(a, current_, false);
    return row != nullptr && row->Pos >= 0 && (row->Flags & item_flag::kInFieldUnit) == 0 ? 1 : 0;
}

// Walks count items on from the text index and returns the text index reached, with item and line
// naming the place. Continued and item-only items cost no step. When the start is not found, item
// and line stay unwritten; a mode other than 0 or 1 sets them but returns -1.
int32_t CParaCursor::MoveLines(int32_t index, int32_t count, int32_t mode, int32_t& item, int32_t& line) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    const int32_t saved = current_;
    int32_t p = SeekCharIndex(index);
    if (p < 0) {
        current_ = saved;
        return -1;
    }
    const int32_t d = std::max(FindLine(index, false, false), 0);
    int32_t firstCounted = d;
    int32_t lastItem = GetLastLine(true);
    // From here last and t are numbered without the skipped items, so the two can be compared.
    int32_t last = lastItem - CountSkippedLines(d, lastItem);
    // A count past the text's end ends at its end, like any other that runs past it.
    int32_t t = plat::SaturateInt32(int64_t{d} + count);
    while (last >= 0 && t > last) {
        if (table_.GetParaLine(p + 1) == nullptr || SeekPara(p + 1) != p + 1) {
            // Goes back to paragraph p, because its start and length are read below; t = last + 1
            // then selects the branch for the text's end.
            static_cast<void>(SeekPara(p));
            t = last + 1;
            break;
        }
        ++p;
        // Takes off the steps used up in this paragraph: with d = 2, count = 5 and last = 4, t
        // goes from 7 to 2, the third item of the next paragraph.
        t -= last + 1;
        firstCounted = 0;
        lastItem = GetLastLine(true);
        last = lastItem - CountSkippedLines(0, lastItem);
    }
    int32_t result = -1;
    if (t > last) {
        result = GetParaStart() + GetParaLength();
    } else {
        // Turns the step number back into an item index: t = 5 with two skipped items from
        // firstCounted to 5 becomes 7.
        t += CountSkippedLines(firstCounted, t);
        if (mode == 0) {
            result = GetPosInLine(t, 0, false);
        } else if (mode == 1) {
            int32_t atEnd = 0;
            const int32_t element = FirstStopElement(t, atEnd);
            result = GetPosInLine(t, atEnd != 0 ? 0 : element, false);
        }
    }
    item = t;
    line = p;
    // The caller's paragraph comes back; the destination is handed over only through item, line
    // and the result.
    current_ = saved;
    return result;
}

int32_t CParaCursor::ConvertColumnKeepMode(int32_t& value, int32_t line, int32_t mode) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    return ConvertColumn(value, line, mode);
}

// Mode 1 turns a display column into an item, mode 2 an item into its starting column, both in
// place. Returns 1 when converted, 0 for the value 0, which needs no walk, and -1 on failure with
// value unchanged.
int32_t CParaCursor::ConvertColumn(int32_t& value, int32_t line, int32_t mode) {
    if (value < 0 || line < 0) return -1;
    if (value == 0) return 0;
    if (table_.GetParaLine(line) == nullptr || SeekPara(line) != line || area_ == nullptr) return -1;

    int32_t tabWidth = kDefaultTabColumns;
    CALayoutKey key;
    int32_t page = -1;
    if (GetParaKeyOf(line, key, page) != 0) {
        if (AreaContextPtr context = MakeBoxContext(key, page)) {
            int32_t width = 0;
            const int32_t unit = context->GetTabWidth(width);
            if (width > 0 || unit != 0) {
                tabWidth = TabWidthInColumns(width, unit != 0, area_->Lines().GetDoublePitch(line));
            }
        }
    }

    CTextStore* store = area_->Table().TextStore();
    CTextFieldAccess* fields = area_->Table().FieldAccess();
    const int32_t last = GetLastLineIndex();
    int32_t sum = 0;
    int32_t i = 0;
    for (int32_t next = 1; i < last; i = next, next = i + 1) {
        const CALineItem* row = table_.GetRow(i, line, false);
        if (row == nullptr) return -1;
        // One column stands for an item that no branch below measures, such as a cell column that
        // is not a row stop.
        int32_t columns = 1;
        int32_t resultEnd = -1;
        const int32_t fieldColumns =
            (row->Flags & item_flag::kCellColumn) == 0 && row->Pos >= 0 && fields != nullptr
                ? FieldTextColumns(*fields, row->Pos, resultEnd)
                : -1;
        if (IsTableRowStop(*row)) {
            columns = 0;
        } else if (fieldColumns >= 0) {
            // The items of the field's parameters count in its columns: on after them, and never
            // back.
            columns = fieldColumns;
            next = std::min(std::max(FindLine(resultEnd, true, false), i + 1), last);
        } else if ((row->Flags & item_flag::kCellColumn) == 0 && row->Pos >= 0) {
            char16_t unit = layout_code::kEndOfText;
            CTextAttrRecord record{};
            if (store == nullptr || !store->GetCharAndAttr(row->Pos, unit, record)) return -1;
            columns = UnitColumns(unit, record.CharHRatio == kDoubleWidthRatio, sum, tabWidth);
        }
        // A column inside a wide item gives that item: with widths 1, 2, 1, columns 1 and 2 both
        // give item 1.
        if (mode == 1 && value < sum + columns) {
            value = i;
            return 1;
        }
        // Tests with >= because a field can carry i past the wanted item: if i jumps from 3 to 7,
        // item 5 gets the column after the field.
        if (mode == 2 && i >= value) {
            value = sum;
            return 1;
        }
        sum += columns;
    }
    // The walk stops before the last item, so a column beyond the measured ones gives that item,
    // and an item at or past it gives the sum of the columns before it.
    value = mode == 1 ? i : sum;
    return 1;
}

}  // namespace vlk
