// IKeisenCorners over the make operation's trace corners.

#include "control/automation/edit/keisen_corners_object.h"

#include "control/automation/edit/keisen_make_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/tablerows/keisen_make_operation.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// False once Detach has run. The members below use make_ without a null check, so they may be
// reached only while this holds.
bool CKeisenCorners::IsControlLive() const { return make_ != nullptr && make_->IsControlLive(); }

void CKeisenCorners::GetApplicationProp(CMacroArgs&, CMacroValue& result) {
    // Without an application object the result is left as it was passed in.
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CKeisenCorners::GetParentProp(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&make_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeisenCorners::GetCountProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(make_->Operation()->GetCornerCount());
}

void CKeisenCorners::CallDeleteLast(CMacroArgs&, CMacroValue& result) {
    // The state is read first, so an idle operation answers false without CancelStep being called;
    // false as its argument asks for one step, not all.
    const bool idle = make_->Operation()->GetState() == keisen_operation_state::kIdle;
    result.SetBool(!idle && make_->CancelStep(false) != 0 ? 1 : 0);
}

}  // namespace vlk
