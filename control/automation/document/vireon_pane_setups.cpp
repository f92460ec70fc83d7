// The pane object's draft, image and print setup objects: each made on its first read for the
// pane's tile and kept while the pane lives; the pane going tells them (Parent answers nothing
// from then on).

#include <new>

#include "common/dispatch/automation_object.h"
#include "control/automation/document/draft_setup.h"
#include "control/automation/document/image_setup.h"
#include "control/automation/document/vireon_pane.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

// Hands out the setup `held` (made by `make` on the first read and kept through `ref`); the
// result stays empty when it cannot be made.
template <class Setup, class Make>
void HandOutSetup(Setup*& held, plat::ComPtr<kelto::CDispatchPart>& ref, kelto::CMacroValue& result, Make make) {
    if (held == nullptr) {
        Setup* made = make();
        if (made == nullptr) return;
        ref = kelto::AdoptDispatch(made);
        held = made;
    }
    result.SetObject(&held->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace

CVireonPane::~CVireonPane() {
    if (draftSetup_ != nullptr) draftSetup_->DetachParent();
    if (imageSetup_ != nullptr) imageSetup_->DetachParent();
    if (printSetup_ != nullptr) printSetup_->DetachParent();
}

void CVireonPane::GetDraftSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CTileChild& tile = RequireTile();
    HandOutSetup(draftSetup_, draftSetupRef_, result,
                 [&] { return new (std::nothrow) CDraftSetup(control_, &DispatchPart(), &tile); });
}

void CVireonPane::GetImageSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CTileChild& tile = RequireTile();
    HandOutSetup(imageSetup_, imageSetupRef_, result,
                 [&] { return new (std::nothrow) CImageSetup(control_, &DispatchPart(), &tile, kTargetImage); });
}

void CVireonPane::GetPrintSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CTileChild& tile = RequireTile();
    HandOutSetup(printSetup_, printSetupRef_, result,
                 [&] { return new (std::nothrow) CImageSetup(control_, &DispatchPart(), &tile, kTargetPrint); });
}

}  // namespace vlk
