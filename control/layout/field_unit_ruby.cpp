// A ruby field in the line: its base text laid out as one unit, at least as wide as its ruby
// text (set at half size); a wider ruby spreads the base by the field's layout flags.

#include <algorithm>
#include <span>

#include "control/layout/char_run_cache.h"
#include "control/layout/field_unit_width.h"
#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int32_t kRubySummaryPair = 4;

// Whether the unit is plain text of a field's parameter (an item or mark ends the text).
bool IsParamTextUnit(uint16_t code) {
    return code < layout_code::kItemStart || code > layout_code::kItemEnd;
}

}  // namespace

CALineTable::FieldText CALineTable::ReadFieldText(int32_t field, int32_t key) {
    return fields_ != nullptr ? ReadParamText(fields_->FindParamByKey(field, key)) : FieldText{};
}

CALineTable::FieldText CALineTable::ReadParamText(int32_t param, bool nested) {
    FieldText text;
    if (fields_ == nullptr) return text;
    const int32_t start = param > 0 ? fields_->SkipParamHeader(param) : -1;
    const int32_t next = param > 0 ? fields_->NextParam(param) : -1;
    if (start < 0 || next <= start) return text;
    uint16_t flags = 0;
    if (fields_->GetParamFlags(param, flags)) text.LayoutFlags = flags;
    text.Start = start;
    text.End = start;
    const int32_t end = std::min(next, TextEnd());
    while (text.End < end) {
        if (IsParamTextUnit(CodeAt(text.End))) {
            ++text.End;
            continue;
        }
        const int32_t after = nested ? SkipNestedField(text.End, end) : text.End;
        if (after <= text.End) break;
        text.End = after;
    }
    return text;
}

int32_t CALineTable::SkipNestedField(int32_t pos, int32_t end) {
    if (fields_ == nullptr || CodeAt(pos) != layout_code::kItemStart || CodeAt(pos + 1) != 0) return pos;
    const int32_t after = fields_->SkipFieldAndParams(pos);
    return after > pos + 1 && after <= end ? after : pos;
}

int32_t CALineTable::MeasureUnitAt(int32_t pos, int32_t pen) {
    CALineItem* item = CurrentItem();
    Fill.Item = item;
    if (item == nullptr) return 0;
    *item = CALineItem{};
    Fill.Pos = pos;
    item->Pos = pos;
    item->Code = ModeFlags.Generated ? GeneratedCode : CodeAt(pos);
    item->RunSum = Fill.Depth;
    item->Segment = FillSegmentIndex;
    item->X = pen;
    return measure_->MeasureFillItem(*this, pen);
}

CALineTable::MeasureStateScope::MeasureStateScope(CALineTable& table)
    : table_(table), fill_(table.Fill), prevMeasure_(table.PrevMeasure), prevClass_(table.PrevClass),
      prevClassSize_(table.PrevClassSize), pendingClassSpace_(table.PendingClassSpace),
      compress_(table.CompressTotals), pitchExtra_(table.PitchExtra), spread_(table.SpreadAccumulator),
      summary_(table.ContentSummary), modes_(table.ModeFlags) {}

CALineTable::MeasureStateScope::~MeasureStateScope() {
    table_.Fill = fill_;
    table_.PrevMeasure = prevMeasure_;
    table_.PrevClass = prevClass_;
    table_.PrevClassSize = prevClassSize_;
    table_.PendingClassSpace = pendingClassSpace_;
    table_.CompressTotals = compress_;
    table_.PitchExtra = pitchExtra_;
    table_.SpreadAccumulator = spread_;
    table_.ContentSummary = summary_;
    table_.ModeFlags = modes_;
}

int32_t CALineTable::MeasureRubyText(const FieldText& ruby, int32_t cap) {
    if (ItemArray == nullptr || ruby.Start >= ruby.End) return 0;
    // The ruby is measured into the two records from the fill's current one; the previous item
    // of each is the ruby item before it.
    while (Fill.ItemIndex + 2 >= ItemArray->Capacity() - 1) {
        if (!ItemArray->Grow()) return 0;
    }
    const MeasureStateScope saved(*this);
    ModeFlags.HalfSize = 1;
    PitchExtra = 0;
    const int32_t scratch = Fill.ItemIndex;
    if (CALineItem* first = CurrentItem()) *first = CALineItem{};
    Fill.ItemIndex = scratch + 1;
    int64_t sum = 0;
    for (int32_t p = ruby.Start; p < ruby.End; ++p) {
        const int32_t adjustment = MeasureUnitAt(p, 0);
        if (Fill.Item == nullptr) break;
        sum += int64_t{adjustment} + Fill.Item->FullAdvance();
        *(Fill.Item - 1) = *Fill.Item;
        if (sum > cap) break;
    }
    if (CharRunCache) CCharRunCache(*CharRunCache).Clear();
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kUnlimitedFieldWidth));
}

int32_t CALineTable::LayoutRubyBase(int32_t field, int32_t limit) {
    const FieldText base = ReadFieldText(field, ruby_field::kBaseKey);
    const int32_t fieldEnd = fields_->SkipFieldAndParams(field);
    if (base.Start >= base.End || fieldEnd <= base.End) return -1;

    const int32_t pen = Fill.Pen;
    // No ruby is shown wider than its segment: its measure stops there.
    const int32_t segmentWidth = FillSegment != nullptr ? std::max(FillSegment->Right - FillSegment->Left, 0) : kUnlimitedFieldWidth;
    const int32_t rubyWidth =
        std::min({MeasureRubyText(ReadFieldText(field, ruby_field::kRubyKey), segmentWidth), segmentWidth, limit});

    const int32_t first = Fill.ItemIndex;
    const int32_t depth = Fill.Depth;
    const std::span<CALineItem> items = LayoutFieldText(base, pen, limit, 0);
    if (items.empty()) return -1;
    const int32_t advance = FieldAdvance(items);
    if (advance < rubyWidth) DistributeFieldWidth(items, rubyWidth - advance, base.LayoutFlags);
    items.front().Flags |= item_flag::kRubyBase;
    // A unit measured again after the breaking rules backed off is counted once.
    int32_t rubies = 0;
    for (int32_t i = 0; i <= first; ++i) {
        if (ItemArray->RecordOfItem(i)->Flags & item_flag::kRubyBase) ++rubies;
    }
    ItemArray->RubyCount = rubies;
    ContentSummary.Lower(kRubySummaryPair, field);
    return CloseFieldUnit(items, first, field, fieldEnd, pen, depth);
}

}  // namespace vlk
