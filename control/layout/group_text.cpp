// Inline groups: a code 6, a short run of plain text and an end mark, set in the other writing
// direction inside the line as one item. The walker passes the inner text with the code 6; the
// measurement asks for the item's size; the drawing asks for the inner items laid out.

#include <algorithm>
#include <span>
#include <utility>

#include "control/layout/char_run_cache.h"
#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/layout/ruby_text_layout.h"
#include "control/textstore/text_item_codes.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Whether the end mark 0x1E, 5, 0, 1, 0x1F starts at p.
bool EndMarkAt(const CALineTable& t, int32_t p) {
    return t.CodeAt(p) == item_unit::kEndMarkStart && t.CodeAt(p + 1) == kEndMarkLength && t.CodeAt(p + 2) == 0 &&
           t.CodeAt(p + 3) == 1 && t.CodeAt(p + 4) == item_unit::kItemEnd;
}

// Whether a unit may stand inside a group: no item unit, break or group code.
bool IsGroupTextUnit(uint16_t code) {
    return !IsItemFrameUnit(code) && !layout_code::EndsLine(code) && code != layout_code::kInlineGroup;
}

// The index of the loaded line's n-th group item; -1 when it has fewer.
int32_t FindGroupItem(CALineItemArray& items, int32_t n) {
    int32_t seen = 0;
    for (int32_t i = 0; i < items.ItemCount && seen < items.InlineObjects; ++i) {
        const CALineItem* item = items.GetItem(i);
        if (item == nullptr || item->Code != layout_code::kInlineGroup) continue;
        if (seen++ == n) return i;
    }
    return -1;
}

// Whether pos lies in the plain text that opens a parameter: its end mark closes the parameter,
// not a group.
bool InParameterText(const CALineTable& t, int32_t pos) {
    const int32_t limit = std::max(0, pos - 1 - CALineTable::kMaxGroupUnits);
    for (int32_t p = pos - 1; p >= limit; --p) {
        const uint16_t code = t.CodeAt(p);
        if (code == item_unit::kParamItemEnd) return true;
        if (!IsGroupTextUnit(code)) return false;
    }
    return false;
}

}  // namespace

CALineTable::GroupText CALineTable::FindGroupText(int32_t pos) const {
    if (pos < 0 || pos >= TextEnd() || CodeAt(pos) != layout_code::kInlineGroup) return {};
    if (InParameterText(*this, pos)) return {};
    const int32_t limit = std::min(TextEnd(), pos + 1 + kMaxGroupUnits);
    for (int32_t p = pos + 1; p < limit; ++p) {
        if (EndMarkAt(*this, p)) return p + kEndMarkLength <= TextEnd() ? GroupText{pos + 1, p, p + kEndMarkLength} : GroupText{};
        if (!IsGroupTextUnit(CodeAt(p))) return {};
    }
    return {};
}

int32_t CALineTable::GroupStartBefore(int32_t p) const {
    const int32_t mark = p - kEndMarkLength;
    if (mark < 1 || !EndMarkAt(*this, mark)) return -1;
    const int32_t limit = std::max(0, mark - 1 - kMaxGroupUnits);
    for (int32_t q = mark - 1; q >= limit; --q) {
        const uint16_t code = CodeAt(q);
        if (code == layout_code::kInlineGroup) return FindGroupText(q).End == mark ? q : -1;
        if (!IsGroupTextUnit(code)) return -1;
    }
    return -1;
}

InlineExtent CALineTable::MeasureGroup(int32_t pos) {
    const GroupText group = FindGroupText(pos);
    if (!group.Valid() || measure_ == nullptr || ModeFlags.HalfSize || ModeFlags.OtherDirection) return {};
    if (GetSecondItemArray() == nullptr || InnerItemArray->Capacity() < 3) return {};
    const MeasureStateScope saved(*this);
    const std::pair walkState{DepthChange, EnteredField};
    // The inner items are measured into two records of the second array: each at record 1,
    // then kept at record 0 as the previous item of the next.
    std::swap(ItemArray, InnerItemArray);
    ModeFlags.OtherDirection = 1;
    PitchExtra = 0;
    Fill = CALineFillState{};
    if (CharRunCache) CCharRunCache(*CharRunCache).Clear();
    if (CALineItem* first = ItemArray->RecordOfItem(0)) *first = CALineItem{};
    int32_t height = 0;
    int64_t advance = 0;
    int32_t lastSpaceAfter = 0;
    for (int32_t p = group.Start; p < group.End; ++p) {
        Fill.ItemIndex = 1;
        DepthChange = 0;
        EnteredField = 0;
        advance += MeasureUnitAt(p, 0);
        if (Fill.Item == nullptr) break;
        height = std::max(height, Fill.Item->Height);
        advance += Fill.Item->FullAdvance();
        lastSpaceAfter = Fill.Item->SpaceAfter;
        *(Fill.Item - 1) = *Fill.Item;
    }
    std::swap(ItemArray, InnerItemArray);
    InnerItemArray->ItemCount = 0;
    if (CharRunCache) CCharRunCache(*CharRunCache).Clear();
    std::tie(DepthChange, EnteredField) = walkState;
    const int64_t along = std::clamp<int64_t>(advance - lastSpaceAfter, 0, INT32_MAX);
    return InlineExtent{height, static_cast<int32_t>(along), 0};
}

CALineItemArray* CALineTable::LoadGroupText(int32_t n) {
    CALineItemArray* inner = GetSecondItemArray();
    if (inner == nullptr) return nullptr;
    inner->Clear();
    inner->ItemCount = 0;
    inner->HalfSize = 2;
    if (ItemArray == nullptr || measure_ == nullptr || n < 0) return nullptr;
    const int32_t lineIndex = ItemArray->LoadedLine;
    if (lineIndex < 0 || lineIndex >= LineCount() - 1) return nullptr;
    const CALayoutLine* line = GetLine(lineIndex);
    const int32_t groupIndex = FindGroupItem(*ItemArray, n);
    if (line == nullptr || groupIndex < 0) return nullptr;
    const CALineItem groupItem = *ItemArray->GetItem(groupIndex);
    const GroupText group = FindGroupText(groupItem.Pos);
    if (!group.Valid()) return nullptr;

    int32_t count = 0;
    {
        const MeasureStateScope saved(*this);
        const std::pair walkState{DepthChange, EnteredField};
        std::swap(ItemArray, InnerItemArray);
        ModeFlags.OtherDirection = 1;
        PitchExtra = 0;
        Fill = CALineFillState{};
        if (CharRunCache) CCharRunCache(*CharRunCache).Clear();
        for (int32_t p = group.Start; p < group.End; ++p) {
            Fill.ItemIndex = count;
            if (count >= ItemArray->Capacity() - 3 && !ItemArray->Grow()) break;
            DepthChange = 0;
            EnteredField = 0;
            static_cast<void>(MeasureUnitAt(p, 0));
            if (Fill.Item == nullptr) break;
            Fill.Item->Segment = groupItem.Segment;
            ++count;
        }
        std::swap(ItemArray, InnerItemArray);
        if (CharRunCache) CCharRunCache(*CharRunCache).Clear();
        std::tie(DepthChange, EnteredField) = walkState;
    }
    if (count == 0) return nullptr;

    // In line coordinates, as ruby text: from the group item's X, the reference offset taken
    // from its Top, so that the second array is drawn and hit like a line.
    std::span<CALineItem> items(inner->RecordOfItem(0), static_cast<size_t>(count));
    const int64_t reference = int64_t{groupItem.Top} + GroupReferenceOffset(line->BaselineMode, groupItem.Width);
    PlaceInnerItems(items, groupItem.X, plat::SaturateInt32(reference), *line);
    inner->ItemCount = count;
    inner->TextItemCount = count;
    inner->LoadedLine = lineIndex;
    if (CALineItem* terminator = inner->RecordOfItem(count)) {
        *terminator = CALineItem{};
        terminator->Pos = -1;
    }
    return inner;
}

}  // namespace vlk
