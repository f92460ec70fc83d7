#include "control/view/decorations/space_marks.h"

#include <array>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

// The mark code of a space in the edit-mark font, and the markFlags bit that shows it.
constexpr char16_t kSpaceMarkCode = 77;
constexpr uint32_t kMarkSpace = 0x200;
// The character's origin: its left edge on the base line, which lies this many hundredths of
// the height below the top.
constexpr int32_t kBaseLinePercent = 88;

// The mark's points in percent of the character's width and height from its origin, and the
// strokes through them.
constexpr std::array<plat::gfx::Point, 8> kPoints{{
    {10, -22}, {10, 8}, {30, 8}, {40, 8}, {60, 8}, {70, 8}, {90, 8}, {90, -22},
}};
constexpr std::array<std::array<int8_t, 3>, 3> kStrokes{{{2, 1, 0}, {3, 4, -1}, {5, 6, 7}}};

}  // namespace

CSpaceMarkCollector::CSpaceMarkCollector(const CLineDrawContext& context) : context_(context) {}

bool CSpaceMarkCollector::Offer(const CDecoItem& item, const CCharLook& look) {
    if (!look.IsEditMark() || look.code != kSpaceMarkCode || !context_.settings) return false;
    if ((context_.settings->Current().markFlags & kMarkSpace) == 0) return false;
    boxes_.push_back(item.Rect());
    return true;
}

void CSpaceMarkCollector::Draw() {
    CRirCanvas* canvas = context_.canvas;
    if (canvas && !boxes_.empty() && canvas->SelectPen(CRirPen{0, 25, 0x808080, false}, true) != 0) {
        for (const plat::gfx::Rect& box : boxes_) {
            const int64_t w = box.Width(), h = box.Height();
            const int64_t originY = box.top + h * kBaseLinePercent / 100;
            const auto point = [&](int8_t index) {
                const plat::gfx::Point p = kPoints[static_cast<size_t>(index)];
                return ToDevice(context_, {ClampedSum(box.left, w * p.x / 100), ClampedSum(originY, h * p.y / 100)});
            };
            for (const auto& stroke : kStrokes) {
                const plat::gfx::Point first = point(stroke[0]);
                if (canvas->MoveTo(first.x, first.y, true) == 0) continue;
                for (size_t i = 1; i < stroke.size() && stroke[i] >= 0; ++i) {
                    const plat::gfx::Point next = point(stroke[i]);
                    static_cast<void>(canvas->LineTo(next.x, next.y, true));  // drawing reports no errors
                }
            }
        }
        static_cast<void>(canvas->PopPen(true));
    }
    boxes_.clear();
}

}  // namespace vlk
