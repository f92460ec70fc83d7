// IRange's manager of evenly spaced text: the rectangle unit of function mode 13 over the range,
// for a range whose pieces may be evenly spaced.

#include "control/automation/document/range_object.h"
#include "control/automation/edit/mode_object.h"
#include "control/automation/edit/rect_unit.h"
#include "control/automation/edit/rect_unit_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"

namespace vlk {

namespace {

constexpr int32_t kRectangleFunctionMode = 13;

}  // namespace

void CRangeObject::CreateEvenlySpacingManager(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = IsControlLive() ? GetEditRoot(control_) : nullptr;
    if (range_ == nullptr || root == nullptr) return;
    // A range that cannot be evenly spaced gets no manager.
    if (CheckEvenSpacing(*root) != 0) return;
    static_cast<void>(control_.SetFunctionMode(kRectangleFunctionMode));
    CRectUnit* unit = CurrentModeObject<CRectUnit>(*root);
    if (unit == nullptr) return;
    // The mode change may end the caret's range: the unit then tells this object (RangeGone).
    if (range_ == nullptr || unit->StartFromRange(CRectUnit::kRangeEvenSpacing, *range_) == 0) {
        ReturnToNormalMode(*root);
        return;
    }
    const plat::ComPtr<kelto::CDispatchPart> object = MakeRectUnitDispatch(*root);
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
