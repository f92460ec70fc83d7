#pragma once
// The kinds of feedback mark the list makes: 1 line stroke, 2 stroke with a cross, 3 band, 4
// table outline, 5 segment chain, 7 frame selection, 8 wide band, 9 zoom rectangle. Kind 6,
// the range highlight, is made by the window layer and handed to the list (Adopt).

#include <cstdint>
#include <memory>

#include "control/view/feedback/tracker.h"

namespace vlk {

inline constexpr int32_t kLineStrokeMark = 1;
inline constexpr int32_t kCrossStrokeMark = 2;
inline constexpr int32_t kBandMark = 3;
inline constexpr int32_t kGridMark = 4;
inline constexpr int32_t kSegmentChainMark = 5;
inline constexpr int32_t kRangeMark = 6;
inline constexpr int32_t kFrameMark = 7;
inline constexpr int32_t kWideBandMark = 8;
inline constexpr int32_t kZoomMark = 9;

// A new mark of the kind; null for kind 6, a kind outside 1-9, or when memory runs out.
std::unique_ptr<CATracker> MakeTrackerOfKind(CPaneManager* paneManager, int32_t windowId, int32_t kind);

}  // namespace vlk
