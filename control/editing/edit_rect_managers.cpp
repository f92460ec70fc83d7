// IEdit's rectangle-unit managers: function mode 13 and the caret's rectangle unit over the
// evenly spaced run, variable space or typed field the caret stands for.

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

constexpr int32_t kRectangleFunctionMode = 13;
// The managers' kinds of the rectangle unit.
constexpr int32_t kEvenSpacingManager = 2;
constexpr int32_t kVariableSpaceManager = 3;
constexpr int32_t kFieldManager = 4;

void StartManager(CEditPublic& edit, int32_t kind, kelto::CMacroValue& result) {
    result.Clear();
    if (edit.GetControl().SetFunctionMode(kRectangleFunctionMode) == 0) return;
    const plat::ComPtr<kelto::CDispatchPart> object = edit.ControllerSite().MakeRectUnitManager(kind);
    if (object) result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

void CEditPublic::CreateFieldManager(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StartManager(*this, kFieldManager, result);
}

void CEditPublic::CreateVariableSpaceManager(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StartManager(*this, kVariableSpaceManager, result);
}

void CEditPublic::CreateEvenlySpacingManager(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StartManager(*this, kEvenSpacingManager, result);
}

}  // namespace vlk
