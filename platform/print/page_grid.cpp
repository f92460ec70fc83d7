/*
 * Turns paper size, margins and split into text lengths, and character settings into pitches,
 * column units and character counts. The functions share no state; a caller divides the lengths by
 * the pitches. Products are formed in 128 bits and results clamped to 32, so extreme settings
 * saturate instead of wrapping.
 */
#include "platform/print/page_grid.h"

#include <limits>

namespace plat {
namespace {

// Wide enough for the product of three 32-bit values.
__extension__ typedef __int128 Wide;

int32_t SaturateWide(Wide value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

PageGridLengths ComputePageGridLengths(const PageGridGeometry& g) {
    // A half counts the left (or top) margin twice and ignores the opposite one: paper 21000, left
    // 3000, gap 1000 give (21000 - 6000 - 1000) / 2 = 7000.
    const Wide splitWidth = (Wide{g.paperWidth} - 2 * Wide{g.left} - g.gap) / 2;
    const Wide splitHeight = (Wide{g.paperHeight} - 2 * Wide{g.top} - g.gap) / 2;
    const Wide fullWidth = Wide{g.paperWidth} - g.left - g.right;
    const Wide fullHeight = Wide{g.paperHeight} - g.top - g.bottom;
    PageGridLengths lengths;
    lengths.width = SaturateWide(g.splitMode == 1 ? splitWidth : fullWidth);
    lengths.height = SaturateWide(g.splitMode == 2 ? splitHeight : fullHeight);
    lengths.line = g.vertical ? lengths.height : lengths.width;
    lengths.cross = g.vertical ? lengths.width : lengths.height;
    if (g.vertical) {
        lengths.pitch = SaturateWide(g.splitMode == 1 ? splitHeight : fullHeight);
    } else {
        lengths.pitch = SaturateWide(g.splitMode == 2 ? splitWidth : fullWidth);
    }
    lengths.plain = SaturateWide(g.vertical ? fullHeight : fullWidth);
    return lengths;
}

int32_t CountingCharPitch(const PageGridChars& c) {
    if (c.charSpacingAbsolute) return SaturateWide(Wide{c.size} * c.ratio / 200 + c.charSpacing);
    // Rounds at both divisions, by adding half the divisor first; size 1000, ratio 100 and spacing
    // 0 give 512000, then 500.
    const Wide scaled = (Wide{c.size} * (Wide{c.charSpacing} + 1024) * c.ratio + 100) / 200;
    return SaturateWide((scaled + 512) / 1024);
}

int32_t GridCharPitch(const PageGridChars& c) {
    if (c.charSpacingAbsolute) return SaturateWide(Wide{c.width} * c.ratio / 200 + c.charSpacing);
    // The percentage is truncated before the spacing applies, so regrouping the factors can change
    // the result.
    return SaturateWide(Wide{c.width} * c.ratio / 100 * (Wide{c.charSpacing} + 1024) / 2048);
}

int32_t GridLinePitch(const PageGridChars& c) {
    const Wide height = Wide{c.size} * c.ratio / 100;
    if (c.lineSpacingAbsolute) return SaturateWide(height + c.lineSpacing);
    return SaturateWide(height * (Wide{c.lineSpacing} + 1000) / 1000);
}

int32_t ColumnFormUnit(const PageGridChars& c, int32_t spacing) {
    // Must come first, as the marker would otherwise count as a huge spacing.
    if (spacing == kColumnFormUnset) return 0;
    return SaturateWide((Wide{c.width} * c.ratio * (Wide{spacing} + 1024) + 102400) / 204800);
}

int32_t ColumnFormCount(int32_t plainLength, int32_t gap, int32_t columns, int32_t unit) {
    if (columns <= 0) return 0;
    // Gaps lie only between columns: length 15000, gap 1000 and 2 columns leave 7000 each, or 14
    // characters of unit 500.
    const Wide columnLength = (Wide{plainLength} - Wide{columns - 1} * gap) / columns;
    return DivideOrZero(columnLength, unit);
}

}  // namespace plat
