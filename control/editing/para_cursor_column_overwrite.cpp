// The column-keeping overwrite: one unit replaces the element at a position so that the columns
// after it stay where they were. A full-width unit takes two columns of the character grid and a
// half-width unit one: a half-width unit over a full-width character leaves a space behind it,
// a full-width unit over a half-width character takes the next half-width column too.

#include <algorithm>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/editing/para_line_search.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_item_codes.h"
#include "platform/text/char_width_class.h"

namespace vlk {

namespace {

constexpr char16_t kSpace = u' ';
// The most spaces a tab or field overwritten becomes (a line holds no more columns).
constexpr int32_t kMostColumns = 4096;
// Character classes of plain units (ClassifyCode).
constexpr int32_t kClassOrdinary = 0;
constexpr int32_t kClassTab = 2;
constexpr int32_t kClassTextEnd = 4;

}  // namespace

int32_t CParaCursor::ClassifyUnitForOverwrite(char16_t unit) {
    switch (ClassifyCode(unit)) {
        case kClassOrdinary: return plat::IsFullWidthCode(unit) ? kWidthFull : kWidthHalf;
        case kClassTab: return kWidthTab;
        case kClassTextEnd: return kWidthTextEnd;
        default: return kWidthOther;
    }
}

int32_t CParaCursor::ClassifyOverwriteTarget(int32_t pos, int32_t& length) {
    length = 0;
    char16_t unit = 0;
    if (pos < 0 || ReadChars(pos, 1, &unit) != 1) return kWidthOther;
    int32_t cls = 0;
    const int32_t type = ClassifyItemAt(pos, length, cls);
    if (type == item_type::kField) return IsFieldDeletable(pos) != 0 ? kWidthField : kWidthOther;
    if (type >= 0) return kWidthOther;
    return ClassifyUnitForOverwrite(unit);
}

int CParaCursor::OverwriteElement(int32_t pos, char16_t unit, const CTextAttrRecord& record, bool relayout) {
    const int32_t width = ClassifyUnitForOverwrite(unit);
    if (width == kWidthTab) {
        SetError(kErrorFrameKept);
        return 0;
    }
    if (width != kWidthFull && width != kWidthHalf) {
        SetError(kErrorAtTextEnd);
        return 0;
    }
    int32_t length = 0;
    const int32_t target = ClassifyOverwriteTarget(pos, length);
    bool done = false;
    switch (target) {
        case kWidthFull:
            // A half-width unit leaves the second column of the character it replaces as a space.
            done = (width == kWidthFull || InsertCharsWithRecord(pos + 1, 1, &kSpace, record, false) == 1) &&
                   ReplaceUnit(pos, unit, record);
            break;
        case kWidthHalf:
            done = (width == kWidthHalf || TakeNextHalfColumn(pos + 1)) && ReplaceUnit(pos, unit, record);
            break;
        case kWidthTab:
        case kWidthField: done = ReplaceWithSpacesAndUnit(pos, length, width == kWidthFull ? 2 : 1, unit, record); break;
        case kWidthTextEnd: done = InsertCharsWithRecord(pos, 1, &unit, record, false) == 1; break;
        default: SetError(kErrorAtTextEnd); return 0;
    }
    if (!done) return 0;
    if (relayout) static_cast<void>(RelayoutParas(current_, current_));
    return 1;
}

bool CParaCursor::TakeNextHalfColumn(int32_t pos) {
    int32_t length = 0;
    switch (ClassifyOverwriteTarget(pos, length)) {
        case kWidthHalf: return DeleteChars(pos, 1, false) == 1;
        // Its second column stays as a space with the character's record.
        case kWidthFull: return OverwriteChars(pos, 1, &kSpace, false) == 1;
        // A break, the text's end, a tab or an in-text item keeps its place: the full-width unit
        // then widens the line by one column rather than lose what follows.
        default: return true;
    }
}

bool CParaCursor::ReplaceWithSpacesAndUnit(int32_t pos, int32_t length, int32_t used, char16_t unit,
                                           const CTextAttrRecord& record) {
    if (accessor_ == nullptr) return false;
    const int32_t spaces = std::max(std::min(ElementColumns(pos, length), kMostColumns) - used, 0);
    std::vector<char16_t> units(static_cast<size_t>(spaces) + 1, kSpace);
    units.front() = unit;
    const auto count = static_cast<int32_t>(units.size());
    // The new units go in first, so that the named positions on the old element can move onto
    // them before it goes.
    if (InsertCharsWithRecord(pos, count, units.data(), record, false) != count) return false;
    accessor_->GatherMarks(pos + count, length, pos);
    const int32_t lengthBefore = accessor_->GetLength();
    if (DeleteElements(pos + count, length) != 0 && accessor_->GetLength() < lengthBefore) return true;
    static_cast<void>(DeleteUnits(pos, count, false));
    return false;
}

int32_t CParaCursor::ElementColumns(int32_t pos, int32_t length) {
    if (area_ == nullptr || SeekCharIndex(pos) < 0) return 0;
    const int32_t first = FindLine(pos, false, true);
    const CALineItem* firstRow = first >= 0 ? table_.GetRow(first, current_, false) : nullptr;
    // Units that the layout shows as no item take no columns.
    if (firstRow == nullptr || firstRow->Pos < pos || firstRow->Pos >= pos + length) return 0;
    const int32_t start = GetLineStartOffset(table_, first, current_);
    int32_t end = GetLineExtentEnd(first);
    // A field's code may be laid out as several items: the last one that starts inside it ends it.
    for (int32_t item = first + 1;; ++item) {
        const CALineItem* row = table_.GetRow(item, current_, false);
        if (row == nullptr || row->Pos < 0 || row->Pos >= pos + length) break;
        end = GetLineExtentEnd(item);
    }
    const int32_t halfPitch = area_->Lines().GetDoublePitch(current_) / 2;
    return halfPitch >= 1 && end > start ? (end - start) / halfPitch : 0;
}

bool CParaCursor::ReplaceUnit(int32_t pos, char16_t unit, const CTextAttrRecord& record) {
    return OverwriteChars(pos, 1, &unit, false) == 1 && SetCharAttrs(pos, 1, &record, false) == 1;
}

}  // namespace vlk
