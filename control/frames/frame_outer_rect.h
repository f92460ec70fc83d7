#pragma once
// The outer rectangle of a frame's shape, asked of the ruled-line library ("GetOuttoWkzr" of
// veduru32, loaded on first use): the library reads the request and the rectangle and leaves
// its answer, a 16-byte rectangle, in a memory block whose handle it puts into the request.

#include <cstdint>

#include "platform/modules/module_table.h"
#include "platform/util/global_memory.h"

namespace vlk {

struct FrameRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
static_assert(sizeof(FrameRect) == 16);

struct FramePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// What the frame operations ask the library about: the shape (the library's own data, passed
// through unread) and, after the call, the block with the answer.
struct FrameOuterRectRequest {
    plat::ModuleWord shape = 0;
    plat::GlobalHandle result = 0;
};

// Calls the library with the request, a copy of `in` and the mode; copies its answer to `out`.
// The block the library leaves is freed whatever the outcome and the request's handle cleared.
// Returns 1; 0 (with `out` unchanged) when the library is missing, reports failure, leaves no
// block, or leaves one that is not a live block of at least 16 bytes.
[[nodiscard]] int32_t GetFrameOuterRect(FrameOuterRectRequest& request, const FrameRect& in, FrameRect& out,
                                        int32_t mode);

}  // namespace vlk
