#pragma once
// The document's frame-object layer: the automation side of the document's frames. Created by
// the document model when it is opened and initialised with the control.

#include <cstdint>

#include "control/core/shell/vireon_control.h"

namespace vlk {

class CFrameObjectLayer {
public:
    CFrameObjectLayer() = default;
    CFrameObjectLayer(const CFrameObjectLayer&) = delete;
    CFrameObjectLayer& operator=(const CFrameObjectLayer&) = delete;

    // Binds the layer to the control; 1 on success.
    int32_t Init(CVireonControl* control);
    CVireonControl* GetControl() const { return control_; }

private:
    CVireonControl* control_ = nullptr;
};

}  // namespace vlk
