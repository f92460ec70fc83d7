// The line-building services over the real measurement and breaking rules.

#include "control/layout/line_services.h"

#include <algorithm>
#include <span>

#include "control/layout/item_measure.h"
#include "control/layout/line_break_rules.h"
#include "control/layout/line_metrics.h"
#include "control/layout/line_table.h"
#include "control/layout/segment_alignment.h"

namespace vlk {

namespace {

// The fill loop's steps as the breaking rules take them: over the table being filled, with the
// context's lists and the measurement's hyphen. Lines of ruled tables are not filled here, so
// the cell steps answer as for a plain segment.
class CTableFillSteps : public ILineFillSteps {
public:
    explicit CTableFillSteps(CALineTable& table) : table_(table) {}

    bool AdvanceItem() override { return table_.AdvanceItem(0) != 0; }
    void MeasureItem() override { table_.MeasureItem(); }
    // Makes room before the fill index reaches the last three records: with a capacity of 64,
    // index 60 passes and index 61 grows the array. False means there is no array or it could not
    // grow.
    bool EnsureItemRoom() override {
        CALineItemArray* items = table_.ItemArray.get();
        if (items == nullptr) return false;
        if (table_.Fill.ItemIndex < items->Capacity() - 3) return true;
        if (!items->Grow()) return false;
        // Growing may move the records, so the current item pointer is taken again from the index.
        table_.Fill.Item = table_.CurrentItem();
        return true;
    }
    CALineItem* ItemAt(int32_t index) override {
        // The item being filled is still in reach; an index past it gives null, even where the
        // array has capacity there.
        if (index < 0 || index > table_.Fill.ItemIndex || !table_.ItemArray) return nullptr;
        return table_.ItemArray->RecordOfItem(index);
    }
    bool MoveCandidateCellPos(int32_t /*pos*/) override { return false; }
    bool IsCandidateAtCellStart() override { return false; }
    int32_t HyphenWidthAt(int32_t pos) override {
        return table_.Measure() ? table_.Measure()->HyphenWidthAt(table_, pos) : 0;
    }
    // Without a context a code counts as being in neither list.
    bool IsInHeadList(char16_t code) override { return table_.Context() && table_.Context()->IsInHeadList(code); }
    bool IsInTailList(char16_t code) override { return table_.Context() && table_.Context()->IsInTailList(code); }

private:
    CALineTable& table_;
};

}  // namespace

int32_t CMeasuringService::MeasureFillItem(CALineTable& table, int32_t pen) {
    // The qualifier is needed: inside the class the plain name finds this two-argument member, not
    // the free function.
    return vlk::MeasureFillItem(table, context_, devices_, pen);
}

void CMeasuringService::ComputeLineMetrics(CALineTable& table, CALayoutLine& line) {
    if (!table.ItemArray) return;
    // Items start at record 1, so a fill index of 5 passes records 1 to 5; the upper bound keeps
    // the last one at Capacity() - 1.
    const int32_t measured = std::clamp(table.Fill.ItemIndex, 0, table.ItemArray->Capacity() - 1);
    const std::span<const CALineItem> items(table.ItemArray->Records.data() + 1, static_cast<size_t>(measured));
    vlk::ComputeLineMetrics(line, items, &context_);
}

// The ratio is in 1024ths of the character size: size 240 with ratio 512 gives 120. The product is
// formed in 64 bits so that it cannot overflow, and without an active format the width is 0.
int32_t CMeasuringService::HyphenWidthAt(CALineTable& table, int32_t /*pos*/) {
    const int32_t ratio = GlyphWidthRatio(table, context_, devices_, u'-');
    const int32_t size = table.ActiveFormat ? table.ActiveFormat->Size : 0;
    return static_cast<int32_t>(static_cast<int64_t>(size) * ratio / 1024);
}

void CMeasuringService::PlaceItemAcross(const CALayoutLine& line, CALineItem& item) {
    // The baseline comes first because the top is computed from it.
    item.Baseline = GetItemBaseline(item, line);
    item.Top = GetItemTop(item, line, item.Baseline);
}

int32_t CBreakingService::AlignSegment(CALineTable& table, const CALayoutLine& line, const CALineSegment& segment,
                                       int32_t& overflow, int32_t& extra) {
    if (!table.ItemArray) return -1;
    // Unlike the metrics, the aligner gets every record after record 0, filled or not, and may
    // write to them.
    const std::span<CALineItem> items(table.ItemArray->Records.data() + 1,
                                      static_cast<size_t>(table.ItemArray->Capacity() - 1));
    CSegmentAligner aligner(table, items, settings_, false);
    return aligner.AlignSegment(line, segment, overflow, extra);
}

OverflowAction CBreakingService::ResolveOverflow(CALineTable& table) {
    // Declared before the rules that use it, so it outlives them; the fill state itself stays in
    // the table between calls.
    CTableFillSteps steps(table);
    CLineBreakRules rules(table, steps, settings_);
    return rules.ResolveOverflow();
}

}  // namespace vlk
