#pragma once
// The Japanese line-breaking rules as the line table's fill loop asks for them
// (ILineBreakRules): each call runs CLineBreakRules over the table's fill state, taking items
// through the table's own AdvanceItem and MeasureItem; the alignment of a loaded segment runs
// CSegmentAligner over the table's item buffer.
//
// The head and tail lists come from the table's area context (the page style's lists); a table
// without a context uses the lists given here. The settings are read per paragraph by whoever
// positions the context (ReadLineBreakSettings) and stored with SetSettings.

#include <string>

#include "control/layout/line_break_settings.h"
#include "control/layout/line_building_services.h"

namespace vlk {

class CJapaneseBreakRules : public ILineBreakRules {
public:
    void SetSettings(const LineBreakSettings& settings) { settings_ = settings; }
    const LineBreakSettings& Settings() const { return settings_; }
    // The lists used while the table has no area context.
    void SetForbiddenLists(std::u16string head, std::u16string tail);

    int32_t ClassifyBreak(CALineTable& table) override;
    int32_t ApplyForbiddenRule(CALineTable& table, int32_t breakClass) override;
    int32_t KeepUndividedRun(CALineTable& table) override;
    void BackOffUndividedRun(CALineTable& table) override;
    int32_t WrapWord(CALineTable& table) override;
    int32_t BackOffWord(CALineTable& table) override;
    bool IsInTailList(CALineTable& table, uint16_t code) override;
    void StepCandidateBack(CALineTable& table) override;
    bool IsCandidateAtCellStart(CALineTable& table) override;
    // Brings the segment's items in the table's item buffer to its width (CSegmentAligner).
    int32_t AlignSegment(CALineTable& table, const CALayoutLine& line, const CALineSegment& segment,
                         int32_t& overflow, int32_t& extra) override;

    // Whether the code may not begin a line, by the table's context or the lists given here.
    bool IsInHeadList(const CALineTable& table, char16_t code) const;
    bool IsInTailListOf(const CALineTable& table, char16_t code) const;

private:
    LineBreakSettings settings_;
    std::u16string headList_;
    std::u16string tailList_;
};

}  // namespace vlk
