#pragma once
// Simple implementations of the line-building services over fixed metrics, for areas and tests
// that need no area context, no font measurement and no Japanese breaking rules:
// - CFixedLineContext: one segment over a fixed line length, a fixed character size as the
//   standard height and pitch, and every line fits;
// - CFixedLineMeasure: full-width characters are one character size wide, half-width ones (Latin
//   letters, digits, spaces, half-width katakana) half of it, break codes, in-text item units
//   and marks take no width, a tab runs to the next multiple of four characters;
// - CCutAtLimitRules: an overflowing item is cut at the limit; an overflowing tab is taken when
//   a character pitch was left, an overflowing word space when the item before is none.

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
    bool IsInHeadList(char16_t /*code*/) override { return false; }
    bool IsInTailList(char16_t /*code*/) override { return false; }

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
    int32_t HyphenWidthAt(CALineTable& /*table*/, int32_t /*pos*/) override { return charSize_ / 2; }
    // Every item sits on the line's base line, its ascent above.
    void PlaceItemAcross(const CALayoutLine& line, CALineItem& item) override;

private:
    int32_t charSize_;
};

class CCutAtLimitRules : public ILineBreakRules {
public:
    OverflowAction ResolveOverflow(CALineTable& table) override;
    // No squeezing or stretching: the segment keeps its measured width.
    int32_t AlignSegment(CALineTable& /*table*/, const CALayoutLine& /*line*/, const CALineSegment& /*segment*/,
                         int32_t& /*overflow*/, int32_t& /*extra*/) override {
        return -1;
    }
};

}  // namespace vlk
