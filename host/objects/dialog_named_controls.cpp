// A dialog's controls by name, and the dialog shown modally.
#include <iostream>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/dialog_control_object.h"
#include "host/objects/dialog_scripts.h"
#include "host/objects/host_value.h"
#include "library/frame/macro_text_value.h"
#include "host/objects/scripted_prompts.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

// The only answer DoModal turns into true; every other number gives false.
constexpr int32_t kDialogConfirmed = 0;
constexpr int32_t kDialogCancelled = 1;

}  // namespace

// The argument's kind picks the result: empty gives the collection, text a named control, and
// anything else is read as a tab number. Empty must be tested first, or it would be converted to a
// number.
void CDialogControlObject::Controls(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(0)))) {
        // Each call makes a new collection object over the same list, so a control added through
        // it is later found by name here. The result takes its own reference before the local one
        // is released.
        const auto controls = kelto::AdoptDispatch(new CDialogControlsObject(namedControls_));
        result.SetObject(controls.Get(), kelto::macro_ref::kAddRef);
        return;
    }
    // Text is a name even when it looks like a number, and NamedControl makes the control if it is
    // not there yet.
    if (klib::IsTextValue(kelto::Dereferenced(*args.GetItem(0)))) return NamedControl(klib::TextOf(*args.GetItem(0)), result);
    const int32_t tab = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Tabs count from 1: with three pages, 3 gives tabPages_[2], while 0 and 4 give a null object
    // instead of an error.
    const bool inside = tab >= 1 && tab <= static_cast<int32_t>(tabPages_.size());
    result.SetObject(inside ? tabPages_[static_cast<size_t>(tab - 1)].Get() : nullptr, kelto::macro_ref::kAddRef);
}

void CDialogControlObject::DoModal(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The queued script runs before the answer is taken, so whatever it sets is in place by then.
    RunQueuedDialogScript(name_);
    const int32_t answer = TakeDialogAnswer(name_, kDialogCancelled);
    std::cout << "dialog " << plat::Utf16ToUtf8(name_) << " -> " << answer << '\n';
    result.SetBool(answer == kDialogConfirmed ? -1 : 0);
}

void CDialogControlsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue key;
    // Resolved first so that the type test below sees the string itself and not a reference to it.
    args.GetItemResolved(&key, 0, kelto::macro_tag::kResolveAll);
    const NamedDialogControl* found = nullptr;
    if (key.GetType() == kelto::macro_type::kString) {
        const std::u16string name(key.GetStringBuffer()->View());
        // Names are compared exactly and the first match wins. Unlike NamedControl, a miss creates
        // nothing and ends in the error below.
        for (const NamedDialogControl& control : *controls_) {
            if (control.name == name) {
                found = &control;
                break;
            }
        }
    } else {
        const int64_t position = key.ToLong();
        // Positions count from 1 in the order the controls were added.
        if (position >= 1 && position <= static_cast<int64_t>(controls_->size())) found = &(*controls_)[position - 1];
    }
    if (found == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(found->control.Get(), kelto::macro_ref::kAddRef);
}

void CDialogControlsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string progId = ArgumentText(args, 0);
    const std::u16string name = ArgumentText(args, 1);
    if (name.empty()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // A name already in the list returns its existing control, and the progId given this time is
    // ignored.
    for (const NamedDialogControl& control : *controls_) {
        if (control.name == name) {
            result.SetObject(control.control.Get(), kelto::macro_ref::kAddRef);
            return;
        }
    }
    controls_->push_back({name, kelto::AdoptDispatch(new CDialogControlObject(progId, name))});
    result.SetObject(controls_->back().control.Get(), kelto::macro_ref::kAddRef);
}

void CDialogControlsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(controls_->size()));
}

}  // namespace khost
