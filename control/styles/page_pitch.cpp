/*
 * Works out character pitches, line pitches and text dimensions from the stored fields of a page
 * layout. The body pitches rest on TextLength and TextDepth, which choose between TextWidth and
 * TextHeight by writing direction; the column functions take the paper less its margins directly,
 * without halving a split sheet. Sums run in Wide, and Narrow brings each returned value back to
 * 32 bits.
 */
#include "control/styles/page_pitch.h"

#include <algorithm>
#include <limits>

namespace vlk {
namespace {

inline constexpr int32_t kUnsetValue = 0x7FFFFFFF;

// Stored values come from files and the registry: the arithmetic runs wide enough for any of
// them, and a result that does not fit is cut to the 32-bit range.
using Wide = __int128;

int32_t Narrow(Wide value) {
    // Clamping comes before the cast, which alone would keep just the low 32 bits.
    constexpr Wide low = std::numeric_limits<int32_t>::min();
    constexpr Wide high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, low, high));
}

Wide Quotient(Wide numerator, Wide denominator) { return denominator == 0 ? 0 : numerator / denominator; }

// A column count other than 3 reads the two-column value.
int32_t PitchValue(const CDocPageLayout& layout, int32_t columns) {
    return columns == 3 ? layout.Block3CharPitch : layout.Block2CharPitch;
}

// The paper less its margins across (width) and down (height), split sheets halved.
Wide TextWidth(const CDocPageLayout& layout) {
    // Both halves take the left margin, and RightMargin plays no part: paper 42000, left margin
    // 2000 and centre gap 2000 give (42000 - 4000 - 2000) / 2 = 18000.
    if (layout.DoublePrint == 1) {
        return (Wide{layout.PaperWidth} - 2 * Wide{layout.LeftMargin} - layout.CenterMargin) / 2;
    }
    return Wide{layout.PaperWidth} - layout.LeftMargin - layout.RightMargin;
}

Wide TextHeight(const CDocPageLayout& layout) {
    if (layout.DoublePrint == 2) {
        return (Wide{layout.PaperHeight} - 2 * Wide{layout.TopMargin} - layout.CenterMargin) / 2;
    }
    return Wide{layout.PaperHeight} - layout.TopMargin - layout.BottomMargin;
}

bool Vertical(const CDocPageLayout& layout) { return layout.TextFlow == 1; }

}  // namespace
}  // namespace vlk

namespace vlk {

int32_t BlockCharPitch(const CDocPageLayout& layout, int32_t columns) {
    const int32_t value = PitchValue(layout, columns);
    // Tested before the arithmetic, which would otherwise scale the marker as a huge spacing.
    if (value == kUnsetValue) return 0;
    // Adding 102400, half the divisor, rounds a positive result to the nearest unit. Ratio 100,
    // size 1000 and value 1024 give 204800000 + 102400, and so a pitch of 1000.
    const Wide scaled = Wide{layout.Body.CharHRatio} * layout.Body.CharSize * (Wide{value} + 1024);
    return Narrow((scaled + 102400) / 204800);
}

int32_t BlockCharsPerColumn(const CDocPageLayout& layout, int32_t columns) {
    if (PitchValue(layout, columns) == kUnsetValue) return 0;
    const Wide width = Vertical(layout)
                           ? Wide{layout.PaperHeight} - layout.TopMargin - layout.BottomMargin
                           : Wide{layout.PaperWidth} - layout.LeftMargin - layout.RightMargin;
    const Wide column =
        columns == 3 ? (width - 2 * Wide{layout.Block3CharGap}) / 3 : (width - layout.Block2CharGap) / 2;
    return Narrow(Quotient(column, BlockCharPitch(layout, columns)));
}

int32_t TextLength(const CDocPageLayout& layout) {
    return Narrow(Vertical(layout) ? TextHeight(layout)
                                                                         : TextWidth(layout));
}

int32_t TextDepth(const CDocPageLayout& layout) {
    return Narrow(Vertical(layout) ? TextWidth(layout)
                                                                         : TextHeight(layout));
}

int32_t BodyCharPitch(const CDocPageLayout& layout) {
    const CDocBodyFormat& body = layout.Body;
    const Wide h = Wide{body.CharHRatio} * body.CharSize;
    if (body.ColumnType == 1) {
        if (body.CharSpaceMode != 0) return Narrow(h / 200 + body.CharSpace);
        // The spacing scales the character here instead of being added to its half width: h =
        // 100000 and spacing 0 give (1000 x 1024 + 1024) / 2048 = 500.
        return Narrow((h / 100 * (Wide{body.CharSpace} + 1024) + 1024) / 2048);
    }
    const Wide length = TextLength(layout);
    const Wide count = body.CharCount;
    if (count == 1) return Narrow(length);
    // Starts from half the character width and shares out what the line has left over or lacks.
    // Length 15000, count 40 and h = 100000 give 500 + (15000 - 20000) / 40 = 375.
    return Narrow(count == 0 ? 0 : h / 200 + Quotient(length - h / 100 * count / 2, count));
}

int32_t BodyLinePitch(const CDocPageLayout& layout) {
    const CDocBodyFormat& body = layout.Body;
    if (body.ColumnType == 1) {
        const Wide v = Wide{body.CharVRatio} * body.CharSize / 100;
        if (body.LineSpaceMode != 0) return Narrow(v + body.LineSpace);
        // LineSpace counts in thousandths of the character height on top of one full height: v =
        // 1000 and spacing 600 give 1600.
        return Narrow((v * (Wide{body.LineSpace} + 1000) + 500) / 1000);
    }
    return Narrow(Quotient(TextDepth(layout), layout.LineCount));
}

}  // namespace vlk
