/*
 * Converts lengths between hundredths of a millimetre, millimetres and points, and computes the
 * line and character grid of a page. ComputePageGrid has MeasurePage reduce paper, margins, text
 * flow and double leaf to an extent and a line length, then derives pitches and counts from them
 * and the body's size and spacing. Its divisions are integer ones, so the order of steps and the
 * added rounding terms are part of the result.
 */
#include "control/automation/document/page_setup_values.h"

#include <algorithm>
#include <cmath>

#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// Lengths across which lines are stacked (extent) and along a line (length). A double leaf of 1
// splits the paper into a left and a right half, one of 2 into a top and a bottom half.
struct PageExtents {
    int64_t lineExtent = 0;
    int64_t lineLength = 0;
    int64_t fullLineLength = 0;  // the line length without the double-leaf split
};

template <class Layout>
PageExtents MeasurePage(const Layout& layout) {
    const int64_t across = int64_t{layout.PaperWidth} - layout.LeftMargin - layout.RightMargin;
    const int64_t down = int64_t{layout.PaperHeight} - layout.TopMargin - layout.BottomMargin;
    // The half leaves out the outer margin on both sides and the centre margin: width 21000, left
    // 2000 and centre 1000 give 8000. The right margin plays no part.
    const int64_t leftHalf = (int64_t{layout.PaperWidth} - 2 * int64_t{layout.LeftMargin} - layout.CenterMargin) / 2;
    const int64_t topHalf = (int64_t{layout.PaperHeight} - 2 * int64_t{layout.TopMargin} - layout.CenterMargin) / 2;
    const int64_t width = layout.DoublePrint == 1 ? leftHalf : across;
    const int64_t height = layout.DoublePrint == 2 ? topHalf : down;
    // With a text flow of 1 lines run down the page and stack across its width, so the two
    // measures swap.
    if (layout.TextFlow == 1) return {width, height, down};
    return {height, width, across};
}

int64_t DivideOrZero(int64_t numerator, int64_t denominator) {
    return denominator > 0 ? numerator / denominator : 0;
}

// The pitch of one block's characters: (W × (spacing + 1024) + 102400) ÷ 204800, W the
// horizontal ratio times the size.
template <class Layout>
int64_t BlockPitch(const Layout& layout, int32_t spacing) {
    // Ratio 100, size 1000 and spacing 0 give 500, half the character size; a spacing of 1024
    // doubles that to 1000.
    const int64_t width = int64_t{layout.Body.CharHRatio} * layout.Body.CharSize;
    return (width * (int64_t{spacing} + 1024) + 102400) / 204800;
}

}  // namespace

double HundredthsToMillimetres(int64_t hundredths) { return static_cast<double>(hundredths) * 0.01; }

double HundredthsToPoints(int64_t hundredths) { return static_cast<double>(hundredths) * 72.0 / 2540.0; }

int32_t MillimetresToHundredths(double millimetres) {
    // NaN and huge values must be caught before the cast to int64_t, which is undefined for them.
    // The result is rounded from whole thousandths: 0.125 gives 13.
    if (std::isnan(millimetres)) return 0;
    const double thousandths = std::trunc(millimetres * 1000.0);
    if (thousandths >= 1e15) return INT32_MAX;
    if (thousandths <= -1e15) return INT32_MIN;
    return plat::SaturateInt32((static_cast<int64_t>(thousandths) + 5) / 10);
}

// Cuts off where MillimetresToHundredths rounds, so 0.125 gives 12. NaN passes through a clamp
// unchanged and has to be refused before the cast.
std::optional<int32_t> MillimetresToHundredthsTruncated(double millimetres) {
    const double hundredths = std::trunc(millimetres * 100.0);
    if (std::isnan(hundredths)) return std::nullopt;
    return static_cast<int32_t>(std::clamp(hundredths, -2147483648.0, 2147483647.0));
}

template <class Layout>
PageGrid ComputePageGrid(const Layout& layout) {
    const auto& body = layout.Body;
    const PageExtents extents = MeasurePage(layout);
    const int64_t size = body.CharSize;
    const int64_t w = int64_t{body.CharHRatio} * size / 100;
    const int64_t h = int64_t{body.CharVRatio} * size / 100;
    const bool absoluteLines = body.LineSpaceMode != 0;
    const bool absoluteChars = body.CharSpaceMode != 0;
    // Pitches come from the character size only for type 1, while counts are the stored ones only
    // for type 0. Another type therefore gets pitches from the stored counts but counts from the
    // size.
    const bool fromSize = body.ColumnType == 1;

    PageGrid grid;
    if (fromSize) {
        // Relative line space is in thousandths of the height: h 1000 with 500 gives 1500.
        grid.linePitch = absoluteLines ? h + body.LineSpace : (h * (int64_t{body.LineSpace} + 1000) + 500) / 1000;
        grid.charPitch =
            absoluteChars ? w / 2 + body.CharSpace : ((int64_t{body.CharSpace} + 1024) * w + 1024) / 2048;
    } else {
        grid.linePitch = layout.LineCount == 1 ? extents.lineExtent : DivideOrZero(extents.lineExtent, layout.LineCount);
        grid.charPitch = body.CharCount == 1
                             ? extents.lineLength
                             : (body.CharCount > 0 ? w / 2 + (extents.lineLength - body.CharCount * w / 2) / body.CharCount : 0);
    }

    if (body.ColumnType == 0) {
        grid.lineCount = layout.LineCount;
        grid.charCount = body.CharCount;
    } else {
        // Unlike grid.linePitch this is not rounded, so the two are not interchangeable: h 333
        // with space 500 gives 499 here and 500 there, and an extent of 24950 holds 50 lines or
        // 49.
        const int64_t linePitch = absoluteLines ? h + body.LineSpace : h * (int64_t{body.LineSpace} + 1000) / 1000;
        grid.lineCount = DivideOrZero(extents.lineExtent, linePitch);
        const int64_t vertical = body.CharVRatio;
        const int64_t charPitch = absoluteChars ? vertical * size / 200 + body.CharSpace
                                                : ((vertical * (int64_t{body.CharSpace} + 1024) * size + 100) / 200 + 512) / 1024;
        grid.charCount = DivideOrZero(extents.lineLength, charPitch);
    }

    // Both values must be set, as kNoBlocks is a marker and not a length. Blocks share the line
    // without the double-leaf split: 17000 with a gap of 1000 leaves 8000 each, or 16 characters
    // at pitch 500.
    if (layout.Block2CharPitch != kNoBlocks && layout.Block2CharGap != kNoBlocks) {
        grid.block2CharPitch = BlockPitch(layout, layout.Block2CharPitch);
        grid.block2CharCount = DivideOrZero((extents.fullLineLength - layout.Block2CharGap) / 2, grid.block2CharPitch);
    }
    if (layout.Block3CharPitch != kNoBlocks && layout.Block3CharGap != kNoBlocks) {
        grid.block3CharPitch = BlockPitch(layout, layout.Block3CharPitch);
        grid.block3CharCount =
            DivideOrZero((extents.fullLineLength - 2 * int64_t{layout.Block3CharGap}) / 3, grid.block3CharPitch);
    }
    return grid;
}

// The template's body is in this source, so a further layout type needs its own instantiation
// here.
template PageGrid ComputePageGrid(const CDocPageLayout& layout);
template PageGrid ComputePageGrid(const CPageLayoutStyle& layout);

}  // namespace vlk
