// The settings of the next frame made (see frame_setup.h).

#include "control/frameobjects/frame_setup.h"

namespace vlk {

void CFrameSetup::FillFrameSpec(CFrameDescriptor& spec) const {
    spec.Type = anchorType_;
    spec.HAlign = hAlign_;
    spec.VAlign = vAlign_;
    spec.TextAlign = static_cast<int16_t>(textAlign_);
    spec.TextMargin = textMargin_;
    spec.PageFrameBasePosition = pageFrameBase_;
}

void CFrameSetup::ResetMake() {
    makeKind_ = kMakeLayoutBox;
    mergeFieldIndex_ = 1;
    layoutBoxDocument_ = true;
}

}  // namespace vlk
