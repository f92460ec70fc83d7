/*
 * Measures how many display columns a code unit or field takes, given the running sum of its line.
 * Tab width is worked out first, since tab units depend on it and on the sum; other units are
 * measured without either.
 */
#include "control/editing/caret_columns.h"

#include <string_view>

#include "control/layout/line_records.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

// The field flag of a field whose first parameter's text stands for its columns.
constexpr uint32_t kColumnsByParamText = 0x10;

}  // namespace

int32_t TabWidthInColumns(int32_t defaultWidth, bool absoluteUnit, int32_t doublePitch) {
    if (!absoluteUnit) return defaultWidth;
    // Rounds the half pitch up: a doublePitch of 15 gives 8, so a width of 64 becomes 8 columns.
    const int32_t halfPitch = (doublePitch + 1) / 2;
    return halfPitch > 0 ? defaultWidth / halfPitch : 0;
}

int32_t TabColumns(int32_t sum, int32_t tabWidth) {
    if (tabWidth < 1) return 1;
    const int32_t into = sum % tabWidth;
    // A negative remainder is wrapped first: with width 8, sum -3 gives 5 and so 3 columns, while
    // sum 8 gives a full 8.
    return tabWidth - (into < 0 ? into + tabWidth : into);
}

int32_t UnitColumns(uint16_t unit, bool marked, int32_t sum, int32_t tabWidth) {
    if (unit == layout_code::kEndOfText) return 1;
    if (marked) return 4;
    if (unit == layout_code::kSoftHyphen) return 1;
    if (unit == layout_code::kTab) return TabColumns(sum, tabWidth);
    if (layout_code::IsBreakCode(unit)) return 2;
    const char16_t text[1] = {static_cast<char16_t>(unit)};
    const auto bytes = plat::Utf16ToCp932(std::u16string_view(text, 1));
    // A unit that cannot be converted counts as one column.
    return bytes && bytes->size() == 2 ? 2 : 1;
}

int32_t FieldTextColumns(CTextFieldAccess& fields, int32_t pos, int32_t& resultEnd) {
    uint32_t flags = 0;
    if (!fields.IsFieldAt(pos) || fields.GetFieldFlags(pos, flags) == 0 || (flags & kColumnsByParamText) == 0) return -1;
    const int32_t param = fields.SkipFieldHeader(pos);
    if (param < 0 || !fields.IsParamItemAt(param)) return -1;
    const int32_t textLength = fields.GetParamLength(param) - kParamFrameLength;
    const int32_t end = fields.SkipFieldAndParams(pos);
    // An end not beyond pos is refused, so a successful result moves the walk forward; resultEnd
    // is set only then.
    if (textLength < 0 || end <= pos) return -1;
    resultEnd = end;
    return textLength;
}

}  // namespace vlk
