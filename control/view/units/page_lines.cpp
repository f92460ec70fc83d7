/*
 * Chooses the margin lines and crop marks of a page by bit arithmetic alone, without shared state.
 * KeptSidesOfSplitPage only ever adds sides to the mask it is given, and PageLineParts translates
 * such a mask into the painter's bits.
 */
#include "control/view/units/page_lines.h"

#include "control/view/decorations/margin_painter.h"
#include "control/view/panes/page_arrangement.h"

namespace vlk {

namespace {

constexpr int32_t kSplitLeftRight = 1;
constexpr int32_t kSplitTopBottom = 2;

}  // namespace

int32_t KeptSidesOfSplitPage(int32_t kept, int32_t split, bool firstPage, bool lastPage) {
    uint32_t sides = static_cast<uint32_t>(kept);
    if (split == kSplitTopBottom) {
        // With kept 1 (top), the first page gets 1 | 8 = 9. A page that is both first and last
        // gains both sides.
        if (firstPage) sides |= kKeepBottom;
        if (lastPage) sides |= kKeepTop;
    } else if (split == kSplitLeftRight) {
        if (firstPage) sides |= kKeepLeft;
        if (lastPage) sides |= kKeepRight;
    }
    return static_cast<int32_t>(sides);
}

int32_t PageLineParts(int32_t kept, bool marginLine, bool cropMarks) {
    struct Side {
        uint32_t kept;
        int32_t margin;
        int32_t arms;
    };
    using namespace margin_part;
    constexpr Side kSides[] = {
        {kKeepTop, kTop, kTopLeftHorizontal | kTopRightHorizontal},
        {kKeepLeft, kLeft, kTopLeftVertical | kBottomLeftVertical},
        {kKeepRight, kRight, kTopRightVertical | kBottomRightVertical},
        {kKeepBottom, kBottom, kBottomRightHorizontal | kBottomLeftHorizontal},
    };
    // Parts stay 0 when neither lines nor marks are wanted, whatever sides are kept.
    int32_t parts = 0;
    for (const Side& side : kSides) {
        if ((static_cast<uint32_t>(kept) & side.kept) == 0) continue;
        if (marginLine) parts |= side.margin;
        if (cropMarks) parts |= side.arms;
    }
    return parts;
}

}  // namespace vlk
