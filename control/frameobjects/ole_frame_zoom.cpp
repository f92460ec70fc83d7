// IOleObject's zoom members (see frame_items.h): the frame scaled by percentages of its object's
// natural extent, or fitted into a rectangle.

#include <cstdint>

#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_items.h"
#include "control/frameobjects/frame_lengths.h"

namespace vlk {

// The result is 0 on every path, because what ZoomFrameToRect returns is dropped. The four
// arguments are converted in order, and the first one that ToUnits refuses ends the call; without
// a live controller none of them is read.
void COleFrame::CallZoomArea(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(0);
    CFrameController* controller = LiveController();
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (controller == nullptr || !frame_length::ToUnits(args.GetItem(0)->ToDouble(), left) ||
        !frame_length::ToUnits(args.GetItem(1)->ToDouble(), top) ||
        !frame_length::ToUnits(args.GetItem(2)->ToDouble(), width) ||
        !frame_length::ToUnits(args.GetItem(3)->ToDouble(), height)) {
        return;
    }
    // The far edges are summed in 64 bits, since two valid 32-bit lengths can pass the 32-bit
    // range: 2000000000 + 2000000000 gives 4000000000, which the check below turns away before the
    // narrowing casts.
    const int64_t right = int64_t{left} + width;
    const int64_t bottom = int64_t{top} + height;
    if (right > INT32_MAX || bottom > INT32_MAX || right < INT32_MIN || bottom < INT32_MIN) return;
    CALayoutRect rect{left, top, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
    static_cast<void>(controller->ZoomFrameToRect(GetSlot(), rect));
}

// Writes no result, so a call without a live controller simply does nothing.
void COleFrame::CallZoom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CFrameController* controller = LiveController()) {
        static_cast<void>(controller->ZoomFrame(GetSlot(), args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong()));
    }
}

}  // namespace vlk
