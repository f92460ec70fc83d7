// The control's automation state: LastError and the automation errors, NeutralMode and the
// help contexts of HelpContextID.

#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr plat::HRESULT kIllegalCall = static_cast<plat::HRESULT>(0x800A0005);
constexpr plat::HRESULT kOutOfMemory = static_cast<plat::HRESULT>(0x800A0007);

}  // namespace

int32_t CVireonControl::TakeLastError() {
    const int32_t value = lastError_;
    lastError_ = 0;
    return value;
}

void CVireonControl::ThrowIllegalCall(int32_t value) {
    lastError_ = value;
    throw plat::COleException(kIllegalCall);
}

void CVireonControl::ThrowOutOfMemory() {
    lastError_ = 0;
    throw plat::COleException(kOutOfMemory);
}

int32_t CVireonControl::PutNeutralMode(int32_t value) {
    neutralMode_ = value;
    if (value == 1) {
        // A second switch to neutral keeps the mode of the first, so that 0 still returns to it.
        if (functionMode_ != 0) functionModeBeforeNeutral_ = functionMode_;
        (void)SetFunctionMode(0);
    } else if (value == 0) {
        (void)SetFunctionMode(functionModeBeforeNeutral_);
    }
    return value;
}

int32_t CVireonControl::HelpContextOf(int32_t helpKey) const {
    for (const HelpContext& pair : helpContexts_) {
        if (pair.key == helpKey) return pair.context;
    }
    return 0;
}

}  // namespace vlk
