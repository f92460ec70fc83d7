// The members of a dialog control that its right-click help reads, and its clicks.
#include <algorithm>

#include "common/runtime/macro_error.h"
#include "host/objects/dialog_control_object.h"

namespace khost {
namespace {

// Dereferenced first, so that a variable passed by reference counts by its content.
int32_t PutLong(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetItem(0)).ToLong(); }

}  // namespace

void CDialogControlObject::GetHelpContextId(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(helpContextId_);
}
void CDialogControlObject::PutHelpContextId(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    helpContextId_ = PutLong(args);
}

void CDialogControlObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(width_); }
void CDialogControlObject::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) { width_ = PutLong(args); }

void CDialogControlObject::GetTabCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(tabPages_.size()));
}

void CDialogControlObject::PutTabCount(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t count = PutLong(args);
    // Tested before the cast below, where -1 would become a huge size_t. 0 and 64 are both
    // accepted, 65 is not.
    if (count < 0 || count > kMaxDialogTabs) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The minimum lets this step shrink the list but never grow it, since growing by resize would
    // add null pages. Going from 5 pages to 3 drops the last two; going from 5 to 8 changes
    // nothing here, and the loop then makes three.
    tabPages_.resize(std::min(tabPages_.size(), static_cast<size_t>(count)));
    while (static_cast<int32_t>(tabPages_.size()) < count) {
        // Each new page is a control with no name, and pages already there keep their state.
        tabPages_.push_back(kelto::AdoptDispatch(new CDialogControlObject(u"VL.FormCtrl.1", u"")));
    }
}

void CDialogControlObject::Click(kelto::CMacroArgs&, kelto::CMacroValue&) { ++clicks_; }
void CDialogControlObject::GetClickCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(clicks_); }

}  // namespace khost
