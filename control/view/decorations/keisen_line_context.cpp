/*
 * Turns the layout coordinates of a table row's line into the coordinates its ruled lines are
 * drawn in. ForLine reads the line's y values once; drawing then goes through Convert, which uses
 * the full conversion on a page and the turn alone elsewhere. The context keeps a bare pointer to
 * the layout, which must outlive its use.
 */
#include "control/view/decorations/keisen_line_context.h"

#include <algorithm>

#include "control/layout/pages/layout_interface.h"
#include "control/view/decorations/keisen_row.h"

namespace vlk {

CKeisenLineContext CKeisenLineContext::ForLine(CALayoutCommonInterface& layout) {
    CKeisenLineContext line;
    line.layout = &layout;
    // A failed cast gives kOther; the draft kind is not chosen here.
    line.kind = dynamic_cast<CALayoutInterface*>(&layout) != nullptr ? Interface::kPage : Interface::kOther;
    const KeisenRowLines values = ReadKeisenRowLines(layout);
    line.upperY = values.upperY;
    line.splitY = values.splitY;
    line.lowerY = values.lowerY;
    return line;
}

bool CKeisenLineContext::IsVertical(int32_t flag) const {
    const bool vertical = layout != nullptr && layout->IsVertical() != 0;
    return flag != 1 && turn != 0 ? !vertical : vertical;
}

plat::gfx::Point CKeisenLineContext::ToDevice(plat::gfx::Point p, int32_t op) const {
    const auto convert = [this](plat::gfx::Point q) -> plat::gfx::Point {
        if (layout == nullptr) return q;
        const CALayoutPoint c = layout->TransformPoint(q.x, q.y);
        return {c.X, c.Y};
    };
    const bool turned = turn != 0 && op != 1;
    if (draft == 0) return convert(p);
    if (kind == Interface::kDraft) {
        if (draftMapping != 0) {
            // The y shift goes in before the layout converts, the spacing and extent after it.
            const plat::gfx::Point q = convert({p.x, p.y + yOffset - draftBaseOffset});
            return turned ? plat::gfx::Point{extent - q.y, q.x + halfSpacing}
                          : plat::gfx::Point{q.x - xOffset, q.y - halfSpacing};
        }
        // The layout is not asked here. With extent 1000 and half spacing 10, a turned (30, 200)
        // becomes (800, 40).
        return turned ? plat::gfx::Point{extent - p.y, p.x + halfSpacing}
                      : plat::gfx::Point{p.x + xOffset, p.y + halfSpacing};
    }
    // Here the turn comes before the layout's conversion, not after it.
    if (turned) {
        p = layout != nullptr && layout->IsVertical() != 0 ? plat::gfx::Point{p.y + xOffset, secondExtent - p.x}
                                                          : plat::gfx::Point{extent - p.y, p.x + halfSpacing};
    }
    return convert(p);
}

plat::gfx::Point CKeisenLineContext::Turn(plat::gfx::Point p) const {
    if (turn == 0 || draft == 0 || kind == Interface::kPage) return p;
    return {extent - halfSpacing - p.y, xOffset + p.x + halfSpacing};
}

plat::gfx::Point CKeisenLineContext::Convert(plat::gfx::Point p) const {
    return kind == Interface::kPage ? ToDevice(p, 0) : Turn(p);
}

int32_t CKeisenLineContext::MapFlowedY(int32_t y) const {
    if (sourcePositions == nullptr || targetPositions == nullptr || positionCount <= 0) return y;
    const int32_t* end = sourcePositions + positionCount;
    const int32_t* beyond = std::upper_bound(sourcePositions, end, y);
    if (beyond == end || beyond == sourcePositions) return y;
    const int64_t previous = beyond - sourcePositions - 1;
    // Every y within one source interval lands on the same value. With sources 0, 100, 200 and
    // targets 0, 50, 90, a y of 120 gives (200 - 100) / 2 + 50 = 100.
    return static_cast<int32_t>((int64_t{*beyond} - sourcePositions[previous]) / 2 + targetPositions[previous]);
}

}  // namespace vlk
