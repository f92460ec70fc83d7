// Inline groups: a code 6, a short run of plain text and an end mark, set in the other writing
// direction inside the line as one item. The walker passes the inner text with the code 6; the
// measurement asks for the item's size; the drawing asks for the inner items laid out. An
// upright run of vertical text is such a group inside a field: the code 6 is the whole text of
// the field's first parameter and the run is the text of the parameter behind it (key 1).

#include <algorithm>
#include <span>
#include <utility>

#include "control/layout/char_run_cache.h"
#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/layout/ruby_text_layout.h"
#include "control/textstore/text_field_access.h"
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

// The key of the run parameter of an upright run; the field flag of a field shown as a unit.
constexpr uint16_t kUprightRunKey = 1;
constexpr uint32_t kFieldShownAsUnit = 0x1;

// Whether the parameter item 0x1C, 1, 7, 0, key, flags, 0x1D starts at p.
bool ParamItemAt(const CALineTable& t, int32_t p, uint16_t key) {
    return t.CodeAt(p) == item_unit::kItemStart && t.CodeAt(p + 1) == item_type::kParam &&
           t.CodeAt(p + 2) == kParamItemLength && t.CodeAt(p + 3) == 0 && t.CodeAt(p + 4) == key &&
           t.CodeAt(p + kParamItemLength - 1) == item_unit::kParamItemEnd;
}

}  // namespace

CALineTable::GroupText CALineTable::FindGroupText(int32_t pos) const {
    if (pos < 0 || pos >= TextEnd() || CodeAt(pos) != layout_code::kInlineGroup) return {};
    int32_t start = pos + 1;
    if (InParameterText(*this, pos)) {
        // In a parameter the code 6 opens a group only as the parameter's whole text, the run
        // parameter of an upright run behind it.
        const int32_t run = pos + 1 + kEndMarkLength;
        if (CodeAt(pos - 1) != item_unit::kParamItemEnd || !EndMarkAt(*this, pos + 1) ||
            !ParamItemAt(*this, run, kUprightRunKey)) {
            return {};
        }
        start = run + kParamItemLength;
    }
    const int32_t limit = std::min(TextEnd(), start + kMaxGroupUnits);
    for (int32_t p = start; p < limit; ++p) {
        if (EndMarkAt(*this, p)) return p + kEndMarkLength <= TextEnd() ? GroupText{start, p, p + kEndMarkLength} : GroupText{};
        if (!IsGroupTextUnit(CodeAt(p))) return {};
    }
    return {};
}

int32_t CALineTable::UprightGroupOfField(int32_t field) {
    if (fields_ == nullptr || !fields_->IsFieldAt(field)) return -1;
    FieldHeader header;
    if (!fields_->ReadFieldHeader(field, header) || !(header.flags & kFieldShownAsUnit)) return -1;
    const FieldText text = ReadShownFieldText(field);
    if (text.End - text.Start != 1 || !FindGroupText(text.Start).Valid()) return -1;
    return text.Start;
}

int32_t CALineTable::GroupCodeOfItem(const CALineItem& item) {
    if (CodeAt(item.Pos) == layout_code::kInlineGroup) return item.Pos;
    return UprightGroupOfField(item.Pos);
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
    const GroupText group = FindGroupText(GroupCodeOfItem(groupItem));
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
