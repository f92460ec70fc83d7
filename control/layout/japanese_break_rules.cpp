/*
 * Runs Japanese line-breaking steps on a line table by wrapping it, for the length of one call, in
 * an adapter and a CLineBreakRules object. Progress between steps is kept in the table, so
 * successive calls continue from its fill state and break candidate; the rules object itself holds
 * just the settings and the fallback lists. Control passes from a public method through RunRules
 * into CLineBreakRules, which calls back through the adapter to advance, measure and look up
 * items. Segment alignment takes a separate path and works directly on the table's item records.
 */
#include "control/layout/japanese_break_rules.h"

#include <span>
#include <utility>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/layout/line_break_rules.h"
#include "control/layout/line_table.h"
#include "control/layout/segment_alignment.h"

namespace vlk {

namespace {

// The fill loop's steps over a line table, for the rules.
class TableFillSteps : public ILineFillSteps {
public:
    TableFillSteps(CALineTable& table, const CJapaneseBreakRules& owner) : table_(table), owner_(owner) {}

    bool AdvanceItem() override { return table_.AdvanceItem(0) != 0; }
    void MeasureItem() override { table_.MeasureItem(); }
    bool EnsureItemRoom() override {
        CALineItemArray* items = table_.ItemArray.get();
        if (items == nullptr) {
            return false;
        }
        // Grows once fewer than four indexes remain: with a capacity of 100, index 96 still passes
        // and index 97 calls Grow().
        if (table_.Fill.ItemIndex < items->Capacity() - 3) {
            return true;
        }
        if (items->Grow() == 0) {
            return false;
        }
        // Growing can move the records, so both cached pointers are fetched again from their
        // indexes; without this they could point into released storage.
        table_.Fill.Item = items->RecordOfItem(table_.Fill.ItemIndex);
        table_.Candidate.Item = items->RecordOfItem(table_.Candidate.ItemIndex);
        return true;
    }
    CALineItem* ItemAt(int32_t index) override {
        return table_.ItemArray != nullptr ? table_.ItemArray->RecordOfItem(index) : nullptr;
    }
    // The cell flow keeps its pair until the ruled-table cells move it themselves.
    bool MoveCandidateCellPos(int32_t /*pos*/) override { return true; }
    bool IsCandidateAtCellStart() override { return false; }
    int32_t HyphenWidthAt(int32_t /*pos*/) override {
        const LineBreakSettings& settings = owner_.Settings();
        // A hyphen advance of zero or less falls back to half the character size, so a CharSize of
        // 100 gives 50.
        return settings.HyphenAdvance > 0 ? settings.HyphenAdvance : settings.CharSize / 2;
    }
    bool IsInHeadList(char16_t code) override { return owner_.IsInHeadList(table_, code); }
    bool IsInTailList(char16_t code) override { return owner_.IsInTailListOf(table_, code); }

private:
    CALineTable& table_;
    const CJapaneseBreakRules& owner_;
};

// Runs one rule step over the table.
template <typename Step>
auto RunRules(CALineTable& table, const CJapaneseBreakRules& owner, Step step) {
    // The adapter and the rules object live on this stack frame, so a step must not return
    // anything that refers to them. The settings are read anew on each call, so a SetSettings
    // between two steps takes effect at the next one.
    TableFillSteps steps(table, owner);
    CLineBreakRules rules(table, steps, owner.Settings());
    return step(rules);
}

}  // namespace

void CJapaneseBreakRules::SetForbiddenLists(std::u16string head, std::u16string tail) {
    headList_ = std::move(head);
    tailList_ = std::move(tail);
}

bool CJapaneseBreakRules::IsInHeadList(const CALineTable& table, char16_t code) const {
    // Code 0 is answered here, before the context or the list is asked, so it never counts as
    // forbidden.
    if (code == 0) {
        return false;
    }
    // The context's answer is final: a code it does not list is not looked up in headList_ as
    // well.
    if (table.AreaContext != nullptr) {
        return table.AreaContext->IsHeadForbiddenChar(code) != 0;
    }
    return headList_.find(code) != std::u16string::npos;
}

bool CJapaneseBreakRules::IsInTailListOf(const CALineTable& table, char16_t code) const {
    if (code == 0) {
        return false;
    }
    // As with the head list, tailList_ is consulted only when the table has no context.
    if (table.AreaContext != nullptr) {
        return table.AreaContext->IsTailForbiddenChar(code) != 0;
    }
    return tailList_.find(code) != std::u16string::npos;
}

int32_t CJapaneseBreakRules::ClassifyBreak(CALineTable& table) {
    return RunRules(table, *this, [](CLineBreakRules& rules) { return rules.ClassifyBreak(); });
}

int32_t CJapaneseBreakRules::ApplyForbiddenRule(CALineTable& table, int32_t breakClass) {
    return RunRules(table, *this, [breakClass](CLineBreakRules& rules) { return rules.ApplyForbiddenRule(breakClass); });
}

int32_t CJapaneseBreakRules::KeepUndividedRun(CALineTable& table) {
    return RunRules(table, *this, [](CLineBreakRules& rules) { return rules.KeepUndividedRun(); });
}

void CJapaneseBreakRules::BackOffUndividedRun(CALineTable& table) {
    RunRules(table, *this, [](CLineBreakRules& rules) { return rules.BackOffUndividedRun(); });
}

int32_t CJapaneseBreakRules::WrapWord(CALineTable& table) {
    return RunRules(table, *this, [](CLineBreakRules& rules) { return rules.WrapWord(); });
}

int32_t CJapaneseBreakRules::BackOffWord(CALineTable& table) {
    return RunRules(table, *this, [](CLineBreakRules& rules) { return rules.BackOffWord(); });
}

bool CJapaneseBreakRules::IsInTailList(CALineTable& table, uint16_t code) {
    return IsInTailListOf(table, static_cast<char16_t>(code));
}

void CJapaneseBreakRules::StepCandidateBack(CALineTable& table) {
    RunRules(table, *this, [](CLineBreakRules& rules) { return rules.StepCandidateBack(); });
}

bool CJapaneseBreakRules::IsCandidateAtCellStart(CALineTable& table) {
    return RunRules(table, *this, [](CLineBreakRules& rules) { return rules.IsCandidateAtCellStart(); });
}

int32_t CJapaneseBreakRules::AlignSegment(CALineTable& table, const CALayoutLine& line, const CALineSegment& segment,
                                          int32_t& overflow, int32_t& extra) {
    // Without records the call returns -1 and leaves overflow and extra as the caller set them.
    // The check also keeps the size() - 1 below from wrapping around.
    if (!table.ItemArray || table.ItemArray->Records.empty()) {
        return -1;
    }
    std::vector<CALineItem>& records = table.ItemArray->Records;
    // The span leaves out record 0, so its index 0 is Records[1]; five records give four items,
    // and a single record gives an empty span. It points into the vector, so the records must not
    // be reallocated while the aligner uses it.
    const std::span<CALineItem> items(records.data() + 1, records.size() - 1);
    CSegmentAligner aligner(table, items, settings_, false);
    return aligner.AlignSegment(line, segment, overflow, extra);
}

}  // namespace vlk
