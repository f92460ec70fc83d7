/*
 * Reads and writes cells of a worksheet through late-bound calls. CellAt and RangeAt build an R1C1
 * text and pass it to the sheet's Range member, and the block and mark writers work on the range
 * they get back. A missing object comes back as null, and the step that needed it is then skipped.
 * Marking source cells depends on the host, while SetCellPattern itself writes wherever it is
 * called.
 */
#include "library/chart/data_sheet_cells.h"

#include <algorithm>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_element_access.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

SheetPart SheetRange(kelto::CDispatchPart& sheet, const kelto::CMacroString& reference) {
    kelto::CMacroValue range;
    if (!GetPropertyByName(sheet, u"Range", range, kelto::CMacroArgSpec().SetString(reference))) return {};
    return ObjectOf(range);
}

// Row 2, column 3 becomes R2C3; RangeAt joins two of these with a colon, as in R2C3:R6C3.
void AppendCell(kelto::CMacroString& text, int32_t row, int32_t column) {
    text.AppendChar(u'R');
    AppendNumber(text, row);
    text.AppendChar(u'C');
    AppendNumber(text, column);
}

}  // namespace

void AppendNumber(kelto::CMacroString& text, int32_t n) {
    const std::string digits = std::to_string(n);
    for (const char digit : digits) text.AppendChar(static_cast<char16_t>(digit));
}

SheetPart CellAt(kelto::CDispatchPart& sheet, int32_t row, int32_t column) {
    kelto::CMacroString reference;
    AppendCell(reference, row, column);
    return SheetRange(sheet, reference);
}

SheetPart RangeAt(kelto::CDispatchPart& sheet, int32_t row1, int32_t column1, int32_t row2, int32_t column2) {
    kelto::CMacroString reference;
    AppendCell(reference, row1, column1);
    reference.AppendChar(u':');
    AppendCell(reference, row2, column2);
    return SheetRange(sheet, reference);
}

int32_t ArrayItem2(const kelto::CMacroValue& array, int32_t i, int32_t j) {
    kelto::CMacroValue element;
    // The 0 covers a missing element and one that is no number as well as a stored 0, so callers
    // cannot tell them apart.
    if (!GetArrayItem(array, element, kelto::CMacroArgSpec().SetLong(i), kelto::CMacroArgSpec().SetLong(j))) return 0;
    return NumberValue(&element).value_or(0);
}

int32_t ArrayItem3(const kelto::CMacroValue& array, int32_t i, int32_t j, int32_t k) {
    kelto::CMacroValue element;
    if (!GetArrayItem(array, element, kelto::CMacroArgSpec().SetLong(i), kelto::CMacroArgSpec().SetLong(j),
                      kelto::CMacroArgSpec().SetLong(k))) {
        return 0;
    }
    return NumberValue(&element).value_or(0);
}

void WriteColumnValues(kelto::CDispatchPart& sheet, int32_t row1, int32_t column1, int32_t row2, int32_t column2,
                       int32_t index, kelto::CMacroValue& values) {
    // An empty value list arrives with row2 one less than row1, for example 1 and 2. Taking the
    // larger keeps the block at R2C3:R2C3 for column 3, so the old first value is still cleared.
    const SheetPart block = RangeAt(sheet, row1, column1, std::max(row1, row2), column2);
    if (!block) return;
    static_cast<void>(CallMethodByName(*block, u"Clear", nullptr, kelto::CMacroArgSpec().SetLong(2),
                                       kelto::CMacroArgSpec().SetLong(0), kelto::CMacroArgSpec().SetLong(0),
                                       kelto::CMacroArgSpec().SetLong(0)));
    static_cast<void>(PutPropertyByName(*block, u"xvlValue", kelto::CMacroArgSpec().SetLong(index),
                                        kelto::CMacroArgSpec().SetValueRef(&values)));
}

int32_t SetCellPattern(kelto::CDispatchPart& range, int32_t pattern) {
    if (const SheetPart style = ObjectMemberOf(range, u"CellStyle")) PutLongMember(*style, u"PATTERN", pattern);
    return 0;
}

int32_t GetCellPattern(kelto::CDispatchPart& cell) {
    const SheetPart style = ObjectMemberOf(cell, u"CellStyle");
    // 0 also stands for a range without a CellStyle, the same number MarkSourceCells gives an
    // unlinked cell.
    return style ? LongMemberOf(*style, u"PATTERN") : 0;
}

void SetCellPatternIfTavol(kelto::CDispatchPart& range, int32_t pattern) {
    if (IsTavolHost()) static_cast<void>(SetCellPattern(range, pattern));
}

void MarkSourceCells(kelto::CDispatchPart& sheet, int32_t row, int32_t column, const kelto::CMacroValue& sourceNames) {
    if (!IsTavolHost()) return;
    const kelto::CMacroValue& names = kelto::Dereferenced(sourceNames);
    const uint32_t count = kelto::ArrayCount(names);
    for (uint32_t i = 1; i <= count; ++i) {
        const kelto::CMacroValue* element = ArrayElement(names, static_cast<int32_t>(i));
        // An absent element counts as not linked and gets 0, which takes away a mark left from
        // before.
        const bool linked = element != nullptr && !TextOf(*element).empty();
        // Elements count from 1, hence the - 1: with row 2, element 3 belongs to row 4.
        if (const SheetPart cell = CellAt(sheet, row + static_cast<int32_t>(i) - 1, column)) {
            static_cast<void>(SetCellPattern(*cell, linked ? kLinkedCellPattern : 0));
        }
    }
}

void SetColumnsHidden(kelto::CDispatchPart& range, bool hidden) {
    if (const SheetPart columns = ObjectMemberOf(range, u"Columns")) PutBoolMember(*columns, u"Hidden", hidden);
}

}  // namespace klib
