#include "control/window/sheets/vire_ruler_gauge.h"

#include "platform/win/windows.h"

namespace vlk {

void CVireRulerGauge::Refresh(int32_t /*hint*/, int32_t /*offset*/, int32_t /*whole*/) {
    InvalidateLogical(nullptr, nullptr, false);
}

// The drag images themselves come with the marker drags; the ruler is brought up to date first
// so that its own paint does not run over them later.
void CVireRulerGauge::HideDragImages() {
    if (IsDragging()) (void)plat::win::UpdateWindow(GetHandle());
}

void CVireRulerGauge::RedrawDragImages() {}

}  // namespace vlk
