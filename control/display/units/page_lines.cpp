/*
 * Computes, as bit sets, which margin lines and crop mark arms a page gets from the sides it
 * keeps.
 */
#include "control/display/units/page_lines.h"

#include "control/display/decorations/margin_painter.h"

namespace vlk {

namespace {

constexpr int32_t kKeptTop = 1;
constexpr int32_t kKeptLeft = 2;
constexpr int32_t kKeptRight = 4;
constexpr int32_t kKeptBottom = 8;
constexpr int32_t kSplitLeftRight = 1;
constexpr int32_t kSplitTopBottom = 2;

}  // namespace

// Only adds bits to kept. The two page tests are independent, so a page that is both first and
// last gains both sides: kept 0 with split 2 becomes 9. Other split values return kept unchanged.
int32_t KeptSidesOfSplitPage(int32_t kept, int32_t split, bool firstPage, bool lastPage) {
    if (split == kSplitTopBottom) {
        if (firstPage) kept |= kKeptBottom;
        if (lastPage) kept |= kKeptTop;
    } else if (split == kSplitLeftRight) {
        if (firstPage) kept |= kKeptLeft;
        if (lastPage) kept |= kKeptRight;
    }
    return kept;
}

int32_t PageLineParts(int32_t kept, bool marginLine, bool cropMarks) {
    struct Side {
        int32_t kept;
        int32_t margin;
        int32_t arms;
    };
    using namespace margin_part;
    // Each side owns the two arms in its row, so a corner has both arms only when both its sides
    // are kept. Kept 3, top and left, completes the top left corner and gives the top right and
    // bottom left one arm each.
    constexpr Side kSides[] = {
        {kKeptTop, kTop, kTopLeftHorizontal | kTopRightHorizontal},
        {kKeptLeft, kLeft, kTopLeftVertical | kBottomLeftVertical},
        {kKeptRight, kRight, kTopRightVertical | kBottomRightVertical},
        {kKeptBottom, kBottom, kBottomRightHorizontal | kBottomLeftHorizontal},
    };
    int32_t parts = 0;
    for (const Side& side : kSides) {
        if ((kept & side.kept) == 0) continue;
        if (marginLine) parts |= side.margin;
        if (cropMarks) parts |= side.arms;
    }
    return parts;
}

}  // namespace vlk
