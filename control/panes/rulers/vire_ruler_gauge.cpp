#include "control/panes/rulers/vire_ruler_gauge.h"

namespace vlk {

void CVireRulerGauge::Refresh(int32_t /*hint*/, int32_t /*offset*/, int32_t /*whole*/) {
    InvalidateLogical(nullptr, nullptr, false);
}

}  // namespace vlk
