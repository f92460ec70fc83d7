/*
 * Fills the layout copy through the loader when it is first needed; loaded_ is set after the
 * loader returns, so a load that throws is tried again.
 */
#include "control/styles/page_setup_layout_copy.h"

#include "control/styles/page_pitch.h"

namespace vlk {

const CDocPageLayout& CPageSetupLayoutCopy::Layout() {
    if (!loaded_) {
        load_(layout_);
        loaded_ = true;
    }
    return layout_;
}

double CPageSetupLayoutCopy::BlockPitchInMillimetres(int32_t columns) {
    // The floating divisor keeps the hundredths: 375 gives 3.75.
    return BlockCharPitch(Layout(), columns) / 100.0;
}

}  // namespace vlk
