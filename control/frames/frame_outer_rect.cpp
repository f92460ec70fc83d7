#include "control/frames/frame_outer_rect.h"

#include <cstring>

#include "control/core/runtime/runtime_library_entries.h"

namespace vlk {

int32_t GetFrameOuterRect(FrameOuterRectRequest& request, const FrameRect& in, FrameRect& out, int32_t mode) {
    FrameRect copy = in;
    // A handle left in the request before the call is not this call's answer.
    request.result = 0;
    const plat::ModuleWord succeeded = rtlib::GetOuttoWkzr(&request, &copy, mode);
    const plat::GlobalHandle block = request.result;
    request.result = 0;
    if (block == 0) return 0;
    int32_t copied = 0;
    if (succeeded != 0 && plat::GlobalSize(block) >= sizeof(FrameRect)) {
        if (const void* bytes = plat::GlobalLock(block); bytes != nullptr) {
            std::memcpy(&out, bytes, sizeof(FrameRect));
            copied = 1;
            static_cast<void>(plat::GlobalUnlock(block));  // locked just above
        }
    }
    // The block is the caller's once the library has handed it over; a handle that is not a
    // live block is refused here and nothing is freed.
    static_cast<void>(plat::GlobalFree(block));
    return copied;
}

}  // namespace vlk
