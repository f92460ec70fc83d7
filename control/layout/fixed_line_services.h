#pragma once
// Simple implementations of the line-building services over fixed metrics, for areas and tests
// that need no area context, no font measurement and no Japanese breaking rules:
// - CFixedLineContext: one segment over a fixed line length, a fixed character size as the
//   standard height and pitch, and every line fits;
// - CFixedLineMeasure: full-width characters are one character size wide, half-width ones (Latin
//   letters, digits, spaces, half-width katakana) half of it, break codes, in-text item units
//   and marks take no width, a tab runs to the next multiple of four characters;
// - CCutAtLimitRules: an overflowing item is cut at the limit, an overflowing word space is
//   taken into the line.

#include "control/layout/line_building_services.h"

namespace vlk {

class CFixedLineContext : public ILineContextSource {
public:
    CFixedLineContext(int32_t lineLength, int32_t charSize) : lineLength_(lineLength), charSize_(charSize) {}

    // The settings every line gets (the character size fills StdHeight and Pitch).
    CALineSettings& Settings() { return settings_; }

    void PositionAt(int32_t /*pos*/, int32_t /*depth*/) override {}
    void ReadSettings(bool paragraphStart, CALineSettings& out) override;
    [[nodiscard]] int32_t ComputeSegments(CALayoutLine& line, int32_t pass) override;
    [[nodiscard]] int32_t LineFits(CALayoutLine& line, bool& segmentsChanged) override;

private:
    int32_t lineLength_;
    int32_t charSize_;
    CALineSettings settings_;
};

class CFixedLineMeasure : public ILineMeasure {
public:
    static constexpr int32_t kFullWidth = 1024;  // 1024ths of the character size
    static constexpr int32_t kHalfWidth = 512;
    static constexpr int32_t kTabStopChars = 4;

    explicit CFixedLineMeasure(int32_t charSize) : charSize_(charSize) {}

    // The width of a code in 1024ths of the character size.
    static int32_t WidthRatio(uint16_t code);

    int32_t MeasureFillItem(CALineTable& table, int32_t pen) override;
    void ComputeLineMetrics(CALineTable& table, CALayoutLine& line) override;

private:
    int32_t charSize_;
};

class CCutAtLimitRules : public ILineBreakRules {
public:
    int32_t ClassifyBreak(CALineTable& table) override;
    int32_t ApplyForbiddenRule(CALineTable& /*table*/, int32_t /*breakClass*/) override { return 0; }
    int32_t KeepUndividedRun(CALineTable& /*table*/) override { return 0; }
    void BackOffUndividedRun(CALineTable& /*table*/) override {}
    int32_t WrapWord(CALineTable& /*table*/) override { return 0; }
    int32_t BackOffWord(CALineTable& /*table*/) override { return 0; }
    bool IsInTailList(CALineTable& /*table*/, uint16_t /*code*/) override { return false; }
    void StepCandidateBack(CALineTable& table) override;
    bool IsCandidateAtCellStart(CALineTable& /*table*/) override { return false; }
};

}  // namespace vlk
