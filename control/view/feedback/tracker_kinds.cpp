/*
 * Turns a kind number into a new tracker of the matching class, handed to the caller as an owned
 * base pointer. The pane manager, window identifier and kind go unchanged to the constructor.
 */
#include "control/view/feedback/tracker_kinds.h"

#include <new>

#include "control/view/feedback/band_tracker.h"
#include "control/view/feedback/frame_tracker.h"
#include "control/view/feedback/grid_tracker.h"
#include "control/view/feedback/segment_chain_tracker.h"
#include "control/view/feedback/stroke_tracker.h"
#include "control/view/feedback/zoom_tracker.h"

namespace vlk {

namespace {

template <class Kind>
std::unique_ptr<CATracker> Make(CPaneManager* paneManager, int32_t windowId, int32_t kind) {
    // The non-throwing new gives null when memory runs out, so callers must test the result.
    return std::unique_ptr<CATracker>(new (std::nothrow) Kind(paneManager, windowId, kind));
}

}  // namespace

std::unique_ptr<CATracker> MakeTrackerOfKind(CPaneManager* paneManager, int32_t windowId, int32_t kind) {
    switch (kind) {
        case kLineStrokeMark: return Make<CALineStrokeTracker>(paneManager, windowId, kind);
        case kCrossStrokeMark: return Make<CACrossStrokeTracker>(paneManager, windowId, kind);
        case kBandMark: return Make<CABandTracker>(paneManager, windowId, kind);
        case kGridMark: return Make<CAGridTracker>(paneManager, windowId, kind);
        case kSegmentChainMark: return Make<CASegmentChainTracker>(paneManager, windowId, kind);
        case kFrameMark: return Make<CAFrameTracker>(paneManager, windowId, kind);
        case kWideBandMark: return Make<CAWideBandTracker>(paneManager, windowId, kind);
        case kZoomMark: return Make<CAZoomTracker>(paneManager, windowId, kind);
        // An unknown kind also gives null, which the caller cannot tell from a failed allocation.
        // A new kind needs its own case above.
        default: return nullptr;
    }
}

}  // namespace vlk
