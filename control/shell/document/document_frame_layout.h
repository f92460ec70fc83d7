#pragma once
// The document's answers to the frame table about where its frames were laid out. The document
// has no page layout yet, so no frame is laid out: a redraw of a frame has nothing to draw.

#include <cstdint>

#include "control/frames/frame_layout.h"

namespace vlk {

class CDocumentFrameLayout final : public IFrameLayout {
public:
    int32_t GetFramePage(int32_t /*frameIndex*/) override { return kNotLaidOut; }
    int32_t PageToPaper(int32_t /*page*/) override { return kNotLaidOut; }
    [[nodiscard]] bool GetFrameObjectRect(int32_t /*frameIndex*/, FrameRect& /*out*/) override { return false; }
    void InvalidatePaperRect(int32_t /*paper*/, const FrameRect& /*rect*/) override {}

private:
    static constexpr int32_t kNotLaidOut = -1;
};

}  // namespace vlk
