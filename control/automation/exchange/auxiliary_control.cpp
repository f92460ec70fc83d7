#include "control/automation/exchange/auxiliary_control.h"

#include "control/layout/pages/layout_manager.h"
#include "control/shell/core/engine_result_codes.h"
#include "control/shell/document/document_engine.h"

namespace vlk {

CAuxiliaryControl::CAuxiliaryControl(int32_t mode, CVireonControl& owner) : mode_(mode), owner_(owner) {
    built_ = CreateEngine(control_, site_) == engine_result::kOk && control_.SetFunctionMode(1) == 1;
}

CAuxiliaryControl::~CAuxiliaryControl() { control_.DestroyEngine(); }

int32_t CAuxiliaryControl::Relayout() {
    CALayoutManager* manager = GetLayoutManager(control_);
    if (manager == nullptr) return engine_result::kNoMemory;
    return manager->ResetLayout(0);
}

}  // namespace vlk
