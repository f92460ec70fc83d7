#include "control/frames/doc_frame.h"

#include "control/frames/doc_frame_table.h"

namespace vlk {

int32_t CDocFrame::GetFreeRect(FrameRect& /*out*/, const FrameRect& /*in*/, int32_t /*side*/) const { return 0; }

int32_t CDocFrame::GetOutline(FrameOutlineInfo& out) const {
    if (!outline_) return 0;
    for (int i = 0; i < 3; ++i) out.Parts[i] = outline_->Parts[i];
    out.Kind = FrameOutlineInfo::kWrapOutline;
    return 1;
}

bool CDocFrame::IntersectWrap(const FrameRect& other, FrameRect& out) const {
    const FrameRect& region = outline_ && wrapKind_ == 1 ? outline_->Bounds : rect_;
    return IntersectFrameRects(region, other, out);
}

}  // namespace vlk
