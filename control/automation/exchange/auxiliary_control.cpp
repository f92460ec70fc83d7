/*
 * Runs a second control engine for one job: the constructor builds it and sets its function mode,
 * Relayout paginates what was loaded, and the destructor destroys the engine.
 */
#include "control/automation/exchange/auxiliary_control.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/base/exceptions.h"

namespace vlk {

CAuxiliaryControl::CAuxiliaryControl(int32_t mode, CVireonControl& owner) {
    try {
        control_.BuildHelperEngine(mode, &owner);
    } catch (const plat::CMemoryException&) {
        // built_ stays false, so callers must ask Built before using the control.
        return;
    }
    built_ = control_.IsEngineBuilt() && control_.SetFunctionMode(1) == 1;
}

CAuxiliaryControl::~CAuxiliaryControl() { control_.DestroyEngine(); }

int32_t CAuxiliaryControl::Relayout() {
    CALayoutManager* manager = GetLayoutManager(control_);
    if (manager == nullptr) return engine_result::kNoMemory;
    return manager->ResetLayout(0);
}

}  // namespace vlk
