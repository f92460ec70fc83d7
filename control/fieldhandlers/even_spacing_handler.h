#pragma once
// The handler of evenly spaced runs (kind 7): a run of text spread evenly over a set width. The
// run is the text of the field's key-0 parameter (value 3); the width word holds the width in
// tenths of the character pitch (attribute value 0x20D) or, with bit 0x10, in layout units
// (0x21D). The handler tests a range, spreads the runs of its pieces over a rectangle unit's
// width, sets the width of the run at a position, measures it, and cancels runs; it also makes
// the empty run the table calculation leaves in a cell whose result the cell cannot show.

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace vlk {

class CParaCursor;
class CRangeUnit;

namespace even_spacing {
inline constexpr uint16_t kKind = 7;
inline constexpr uint32_t kPitchWidthValue = 0x20D;
inline constexpr uint32_t kAbsoluteWidthValue = 0x21D;
inline constexpr uint16_t kRunValue = 3;
inline constexpr int32_t kMostWidth = 0xFFFF;
// The refusals of the range test.
inline constexpr int32_t kOneParagraphGroupTwice = 0x0101122A;
inline constexpr int32_t kNothingToSpread = 0x01011195;
inline constexpr int32_t kEndsOnBreak = 0x01010FDC;
inline constexpr int32_t kFlaggedLine = 0x01010FDE;
}  // namespace even_spacing

class CEvenSpacingHandler final : public CFieldHandler {
public:
    static constexpr uint16_t kFieldKind = even_spacing::kKind;
    // The attribute value of the empty run: neither shown as a unit nor holding parameters.
    static constexpr uint32_t kEmptyRunValue = 2;

    // At the caret (InsertEmptyRun), over a range, or at a position.
    explicit CEvenSpacingHandler(CEditPublic& edit) : CFieldHandler(&edit) {}
    CEvenSpacingHandler(CEditPublic& edit, const CRangeUnit& range) : CFieldHandler(&edit), range_(&range) {}
    CEvenSpacingHandler(CEditPublic& edit, const CTextPos& position)
        : CFieldHandler(&edit), position_(position), hasPosition_(true) {}

    // An empty run at the position: the field item alone, with attribute value kEmptyRunValue,
    // width word 0 and no data. The paragraph is not laid out again: the caller does it. 1 when
    // it went in, else 0 with the text unchanged.
    [[nodiscard]] int32_t InsertEmptyRun(const CTextPos& position);

    // Whether the bound range's pieces may become evenly spaced runs: 0; else the first piece's
    // refusal, kOneParagraphGroupTwice for two pieces in one paragraph, kNothingToSpread when no
    // piece holds anything to spread.
    int32_t Check() override;
    // Every piece of the bound range that passes its test becomes one run of the widths (the
    // absolute one, capped, when the pitch width is -1), its tabs first replaced by spaces up to
    // their tab stops; the caret is placed again. 1 when any piece was spread.
    [[nodiscard]] int32_t ApplyToRange(const CRectWidths& widths);
    // The run at the bound position takes the widths (WriteWidthSetting; an absolute width above
    // 0xFFFF becomes 0xFFFF): 1, or 0.
    [[nodiscard]] int32_t ApplyRectWidth(const CRectWidths& widths);
    // The runs of the bound range give way to their text, or the run at the bound position does.
    // 1 when any went.
    [[nodiscard]] int32_t Cancel();
    // The widths of the run the position stands for (ReadWidthSetting): the run's start, or -1
    // with both widths -1 when there is none.
    [[nodiscard]] int32_t GetWidth(const CTextPos& position, CRectWidths& widths);
    // The laid-out width of the run the position stands for (its items on the position's
    // line); -1 when the position stands for none.
    int32_t GetRunWidth(const CTextPos& position);
    // The width word of the run the position stands for; -1 when there is none.
    int32_t GetWidthAt(const CTextPos& position) override;

    // The tabs among the `length` units from `at` of the cursor's text become as many half-width
    // spaces as reach their next tab stop (at least one); added gets the units the run grew by.
    // 1, or 0 when a tab could not be replaced.
    [[nodiscard]] static int32_t ExpandTabs(CParaCursor& cursor, int32_t at, int32_t length, int32_t& added);

private:
    // A piece's run [start, start + length) and the paragraph group it lies in.
    struct PieceRun {
        int32_t start = 0;
        int32_t length = 0;
        int32_t group = -1;
    };
    // The test of a piece: 0 with its run, -1 for a piece to pass over, -100 for a marker
    // paragraph (seen, not tested), else the refusal. `full` adds the tests of the range test to
    // those of the apply.
    int32_t TestPiece(const CTextPos& start, const CTextPos& end, bool full, PieceRun& run);

    const CRangeUnit* range_ = nullptr;
    CTextPos position_;
    bool hasPosition_ = false;
};

}  // namespace vlk
