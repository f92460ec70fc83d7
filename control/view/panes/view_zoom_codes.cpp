/*
 * Maps draft and image zooms between registry codes, document values and the steps of old-format
 * documents by searching small constant tables. The functions keep no state and can be called in
 * any order.
 */
#include "control/view/panes/view_zoom_codes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace vlk {
namespace {

constexpr int32_t kFirstRegistryZoomCode = 100;
// A code is 100 plus the index here. The 66 entry shifts the later codes against the image table:
// 102 means 66 for draft but 75 for image.
constexpr std::array<int32_t, 10> kDraftRegistryZooms = {25, 50, 66, 75, 100, 150, 200, 300, 400, 800};
constexpr std::array<int32_t, 9> kImageRegistryZooms = {25, 50, 75, 100, 150, 200, 300, 400, 800};

struct LoadedZoomCode {
    int32_t zoom;
    int32_t code;
    int32_t shownZoom;
};
// The codes agree with the draft registry table, but not all its zooms are listed: 75 has registry
// code 103, yet a loaded 75 gets code 0.
constexpr LoadedZoomCode kLoadedDraftZoomCodes[] = {{50, 101, 50},   {66, 102, 66},   {67, 102, 66},
                                                   {100, 104, 100}, {150, 105, 150}, {200, 106, 200}};

// A zoom below `below` is written as `written`; a zoom at or above the last bound is written 200.
struct OldFormatStep {
    int32_t below;
    int32_t written;
};
// The first bound above the zoom wins, so the bounds must ascend. 66 is written as 67, which
// loading shows as 66 again; 83 is already written as 100.
constexpr OldFormatStep kOldFormatSteps[] = {{58, 50}, {83, 67}, {125, 100}, {175, 150}};
constexpr int32_t kOldFormatTopStep = 200;

template <size_t N>
std::optional<int32_t> ZoomOfCode(const std::array<int32_t, N>& zooms, int32_t code) {
    // Testing the lower bound first keeps the subtraction from overflowing and the index from
    // going negative.
    if (code < kFirstRegistryZoomCode || code - kFirstRegistryZoomCode >= static_cast<int32_t>(N)) return std::nullopt;
    return zooms[static_cast<size_t>(code - kFirstRegistryZoomCode)];
}

}  // namespace

int32_t SaneZoom(int32_t zoom) {
    if (zoom <= 0) return kDefaultZoom;
    return std::clamp(zoom, kSmallestZoom, kMaxZoom);
}

std::optional<int32_t> DraftRegistryZoom(int32_t code) { return ZoomOfCode(kDraftRegistryZooms, code); }

std::optional<int32_t> ImageRegistryZoom(int32_t code) { return ZoomOfCode(kImageRegistryZooms, code); }

LoadedDraftZoom DraftZoomAfterLoad(int32_t zoom) {
    for (const LoadedZoomCode& entry : kLoadedDraftZoomCodes) {
        if (entry.zoom == zoom) return {entry.code, entry.shownZoom};
    }
    return {0, zoom};
}

int32_t OldFormatDraftZoom(int32_t zoom) {
    for (const OldFormatStep& step : kOldFormatSteps) {
        if (zoom < step.below) return step.written;
    }
    return kOldFormatTopStep;
}

}  // namespace vlk
