// The drawing parts a parts library handed over, put on the figure editor's layer at a point
// (see frame_controller.h).

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <vector>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "platform/modules/figures/drawing_parts.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int64_t kPartsLibraryOrigin = 16384;

}  // namespace

int CFrameController::InsertPartsAt(int32_t page, const CALayoutPoint& point) {
    std::vector<std::vector<uint8_t>> parts;
    std::vector<int32_t> numbers;
    try {
        parts = plat::TakeDrawingParts();
        numbers.reserve(parts.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    CFigureManager* figures = Figures();
    if (figures == nullptr || page != editor_.GetPage()) return 0;
    // The parts' common region (library units); a part that is no figure goes nowhere.
    int64_t left = std::numeric_limits<int64_t>::max(), top = left;
    int64_t right = std::numeric_limits<int64_t>::min(), bottom = right;
    for (const std::vector<uint8_t>& part : parts) {
        const bool withArray = plat::FigureType(part) == plat::kFigureTypeWithArray;
        if (withArray && part.size() < plat::kFigureWithArraySize) continue;
        if (!plat::IsWellFormedFigure(withArray ? std::span(part).first(plat::kFigureWithArraySize) : std::span(part))) continue;
        const plat::FigureRegion region = plat::ReadFigureRegion(part);
        left = std::min<int64_t>(left, std::min(region.left, region.right));
        top = std::min<int64_t>(top, std::min(region.top, region.bottom));
        right = std::max<int64_t>(right, std::max(region.left, region.right));
        bottom = std::max<int64_t>(bottom, std::max(region.top, region.bottom));
    }
    if (left > right) return 0;
    // Their top-left corner goes to the point.
    const int64_t fromX = (left + kPartsLibraryOrigin) * 5 / 2;
    const int64_t fromY = (top + kPartsLibraryOrigin) * 5 / 2;
    const FigurePoint offset{plat::SaturateInt32(point.X - fromX), plat::SaturateInt32(point.Y - fromY)};
    for (const std::vector<uint8_t>& part : parts) {
        const int32_t number = figures->AppendFigure(part, offset);
        if (number >= 0) numbers.push_back(number);
    }
    if (numbers.empty()) return 0;
    const CALayoutRect rect{point.X, point.Y, plat::SaturateInt32(point.X + (right - left + 1) * 5 / 2),
                            plat::SaturateInt32(point.Y + (bottom - top + 1) * 5 / 2)};
    if (InsertFigures(numbers, {}, rect) == 0) return 0;
    // Parts that missed the layer went back out of the page: nothing stands there then.
    return figures->FindFigureByNumber(numbers.back()) >= 0 ? 1 : 0;
}

}  // namespace vlk
