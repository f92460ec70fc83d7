#pragma once
// What line building asks of its surroundings, each behind a small interface so that the
// measurement, the breaking rules and the area's geometry can be supplied by their own code:
// ILineContextSource (the settings a line takes from its area context, its segments and
// whether it fits where it stands), ILineMeasure (the measurement of one item and the line's
// height terms) and ILineBreakRules (the rule steps the fill loop calls when an item overflows).
// fixed_line_services.h has simple implementations over fixed metrics.

#include <cstdint>

#include "control/layout/line_records.h"

namespace vlk {

class CALineTable;

// The values a line takes from its area context at the start of a layout.
struct CALineSettings {
    int32_t Height = 0;       // 0: the standard height
    int32_t Leading = 0;
    int32_t SpaceBefore = 0;  // recorded on a paragraph's first line only
    int32_t SpaceAfter = 0;   // recorded on a line that ends a paragraph only
    int32_t StdHeight = 0;
    uint16_t BaselineMode = 0;
    uint16_t SpacingMode = 0;
    int32_t SpacingValue = 0;
    uint8_t StretchMode = 0;
    uint8_t ContextSetting2 = 0;
    uint8_t ContextSetting3 = 0;
    int32_t PitchBase = 1;
    int32_t PitchExtra = 0;
    int32_t Pitch = 0;                 // the character pitch
    uint32_t LineFlags = 0;            // of line_flag::kNoHeight, kKeepWithNext, kDraftHidden
    uint16_t ParagraphValue = kNone16;
    uint16_t Alignment = 0;            // the paragraph's alignment
    int32_t MiddlePunctuation = 0;     // 0 squeeze as needed, 1 half, 2 full width, 3 first
    int32_t EndPunctuation = 0;
    int32_t SuppressProtrusion = 0;    // non-zero: no item protrudes past the limit
};

class ILineContextSource {
public:
    virtual ~ILineContextSource() = default;
    // Makes the text position current inside depth levels of fields.
    virtual void PositionAt(int32_t pos, int32_t depth) = 0;
    // The settings at the current position; paragraphStart: the line begins a paragraph.
    virtual void ReadSettings(bool paragraphStart, CALineSettings& out) = 0;
    // Divides the line's width into segments (Left, Right, FrameLeft, FrameWidth, flags 0x40
    // for obstacles), keeping the first segment's StartPos: 0 done, -1 no room, below -1 failure.
    [[nodiscard]] virtual int32_t ComputeSegments(CALayoutLine& line, int32_t pass) = 0;
    // 1 when the line's height fits where it stands, else 0; segmentsChanged: the height
    // changed the segments, which must be computed again.
    [[nodiscard]] virtual int32_t LineFits(CALayoutLine& line, bool& segmentsChanged) = 0;
    // Whether the code at the position draws something in the hidden-text mode in force (the
    // walker asks only while the line table's hidden-text mode is on); a context that hides
    // nothing draws every code.
    virtual bool IsVisibleCode(int32_t /*pos*/) { return true; }
};

class ILineMeasure {
public:
    virtual ~ILineMeasure() = default;
    // Measures the table's current fill item (its Pos and Code are set) at the pen: Width,
    // Height, spacing, squeeze and flags. Returns the punctuation adjustment added to the pen.
    virtual int32_t MeasureFillItem(CALineTable& table, int32_t pen) = 0;
    // The line's height terms from the items measured for it (items 0 .. LineEndIndex).
    virtual void ComputeLineMetrics(CALineTable& table, CALayoutLine& line) = 0;
};

// The rule steps of an overflow. Classes that ClassifyBreak answers: 2 an undivided run,
// 3 a Latin word, 4 a word space, 16 and 17 the head and tail lists; anything else cuts.
class ILineBreakRules {
public:
    virtual ~ILineBreakRules() = default;
    virtual int32_t ClassifyBreak(CALineTable& table) = 0;
    // 1: items were taken, the fill loop re-tests its new current item; 0: cut at the candidate.
    virtual int32_t ApplyForbiddenRule(CALineTable& table, int32_t breakClass) = 0;
    // Non-zero: the run was taken; 0: BackOffUndividedRun moves the candidate before the run.
    virtual int32_t KeepUndividedRun(CALineTable& table) = 0;
    virtual void BackOffUndividedRun(CALineTable& table) = 0;
    // 1: the word was taken; otherwise BackOffWord: 2 the word was hyphenated, else the
    // candidate stands before the word.
    virtual int32_t WrapWord(CALineTable& table) = 0;
    virtual int32_t BackOffWord(CALineTable& table) = 0;
    // Whether the code may not end a line.
    virtual bool IsInTailList(CALineTable& table, uint16_t code) = 0;
    // Moves the break candidate back by one item.
    virtual void StepCandidateBack(CALineTable& table) = 0;
    virtual bool IsCandidateAtCellStart(CALineTable& table) = 0;
    // Brings a loaded segment's measured items to its width (squeeze, stretch, distribution):
    // overflow is the width used less the room, written back; extra grows by a hanging mark.
    // 1 justified, 0 not stretched, -1 nothing done (the segment keeps its measured width).
    virtual int32_t AlignSegment(CALineTable& /*table*/, const CALayoutLine& /*line*/, const CALineSegment& /*segment*/,
                                 int32_t& /*overflow*/, int32_t& /*extra*/) {
        return -1;
    }
};

}  // namespace vlk
