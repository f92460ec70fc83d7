// The range object's upright runs in vertical text: SetCross and CancelCross run a cross
// handler over the range as one undo step, and every listed range follows what they changed.

#include "control/automation/document/range_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/cross_handler.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

template <class Operation>
void CRangeObject::RunCrossOperation(CMacroValue& result, Operation&& operation) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    int32_t done = 0;
    int32_t refusal = 0;
    const bool followed = RunRangeEdit(*root, true, [&] {
        CCrossHandler handler(*root, *range_);
        done = operation(handler);
        refusal = handler.GetRefusal();
    });
    if (refusal != 0) control_.SetLastError(refusal);
    result.SetBool(done != 0 && followed ? 1 : 0);
}

void CRangeObject::SetCross(CMacroArgs& args, CMacroValue& result) {
    const CCrossArgs cross = CCrossArgs::Read(args);
    RunCrossOperation(result, [&](CCrossHandler& handler) { return handler.SetCross(cross); });
}

void CRangeObject::CancelCross(CMacroArgs&, CMacroValue& result) {
    RunCrossOperation(result, [](CCrossHandler& handler) { return handler.Cancel(); });
}

int32_t CRangeObject::CheckCross(CEditPublic& root) {
    CCrossHandler handler(root, *range_);
    return handler.Check();
}

}  // namespace vlk
