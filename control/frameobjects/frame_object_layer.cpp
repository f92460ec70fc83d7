/*
 * Keeps the pointer it is given, null included, and returns 1.
 */
#include "control/frameobjects/frame_object_layer.h"

namespace vlk {

int32_t CFrameObjectLayer::Init(CVireonControl* control) {
    control_ = control;
    return 1;
}

}  // namespace vlk
