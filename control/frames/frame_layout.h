#pragma once
// What the frame table asks of the page layout and the editing engine, which lie above it:
// where a frame was laid out, and the invalidation of a rectangle on a paper. The document
// answers through this interface; it is given to the frame table when both exist.

#include <cstdint>

#include "control/frames/frame_outer_rect.h"

namespace vlk {

class IFrameLayout {
public:
    // The page the frame at frameIndex lies on; -1 when it is not laid out.
    virtual int32_t GetFramePage(int32_t frameIndex) = 0;
    // The paper that holds the page; negative when none does.
    virtual int32_t PageToPaper(int32_t page) = 0;
    // The absolute rectangle of the frame's layout object; false when it has none.
    [[nodiscard]] virtual bool GetFrameObjectRect(int32_t frameIndex, FrameRect& out) = 0;
    // Lets the panes that show the paper draw the rectangle again.
    virtual void InvalidatePaperRect(int32_t paper, const FrameRect& rect) = 0;

protected:
    ~IFrameLayout() = default;
};

}  // namespace vlk
