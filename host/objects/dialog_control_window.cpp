/*
 * Finds or makes a dialog's named controls and answers its window members without a real window.
 * NamedControl adds a control when the name is new, so a repeated name yields the same object.
 * Showing and closing only print a line to standard output, and the position members answer 0.
 */
#include <iostream>

#include "common/runtime/macro_error.h"
#include "host/objects/dialog_control_object.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CDialogControlObject::NamedControl(const std::u16string& name, kelto::CMacroValue& result) {
    for (const NamedDialogControl& control : *namedControls_) {
        if (control.name == name) {
            result.SetObject(control.control.Get(), kelto::macro_ref::kAddRef);
            return;
        }
    }
    // Checked after the search, so a full list still returns the names it holds and only a new one
    // raises.
    if (namedControls_->size() >= kMaxNamedControls) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    namedControls_->push_back({name, kelto::AdoptDispatch(new CDialogControlObject(u"Control", name))});
    result.SetObject(namedControls_->back().control.Get(), kelto::macro_ref::kAddRef);
}

void CDialogControlObject::DispResult(kelto::CMacroArgs&, kelto::CMacroValue&) {
    std::cout << "dialog " << plat::Utf16ToUtf8(name_) << " shown\n";
}

void CDialogControlObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) {
    std::cout << "dialog " << plat::Utf16ToUtf8(name_) << " closed\n";
}

void CDialogControlObject::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CDialogControlObject::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CDialogControlObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

}  // namespace khost
