/*
 * Holds the open dialogs and hands them out by name or position. Add, Remove and the name lookup
 * of Item go through Find, which asks each dialog for its Name instead of keeping a key. Message
 * dialogs bypass the list, so Find, the count and the enumeration do not see them.
 */
#include "host/objects/dialogs_object.h"

#include <algorithm>

#include "common/dispatch/part_list_enumerator.h"
#include "common/runtime/macro_error.h"
#include "host/objects/dialog_control_object.h"
#include "host/objects/host_value.h"
#include "host/objects/message_dialog_object.h"
#include "host/objects/recording_dialog_object.h"
#include "host/objects/stored_macros_object.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace khost {

CDialogsObject::CDialogsObject() : macros_(kelto::AdoptDispatch(new CStoredMacrosObject)) {}

// The pointer is borrowed from dialogs_ and holds no reference of its own. The first match wins,
// and a dialog whose Name cannot be read is skipped.
kelto::CDispatchPart* CDialogsObject::Find(std::u16string_view name) const {
    for (const auto& dialog : dialogs_) {
        kelto::CMacroValue shown;
        if (klib::GetPropertyByName(*dialog, u"Name", shown) && klib::TextOf(shown) == name) return dialog.Get();
    }
    return nullptr;
}

void CDialogsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* const found =
        NamedOrNumberedItem(args, dialogs_, [this](std::u16string_view name) { return Find(name); });
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CDialogsObject::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CPartListEnumerator::StoreNew(dialogs_, result);
}

void CDialogsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(dialogs_.size()));
}

void CDialogsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    if (name.empty()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    if (CMessageDialogObject::IsMessageDialogName(name)) {
        // Arguments not passed count as 0: with three arguments, at(2) reads the third and at(3)
        // to at(5) give 0. Index 1 is not read.
        const auto at = [&args](uint32_t k) { return k < args.GetCount() ? kelto::Dereferenced(*args.GetItem(k)).ToLong() : 0; };
        const plat::ComPtr<kelto::CDispatchPart> message =
            kelto::AdoptDispatch(new CMessageDialogObject(name, at(2), at(3), at(4), at(5)));
        // The local pointer drops its reference on return, so the one added here keeps the dialog
        // alive for the macro.
        result.SetObject(message.Get(), kelto::macro_ref::kAddRef);
        return;
    }
    // Adding a name that is already open gives back the open dialog, so the list gains no second
    // entry.
    kelto::CDispatchPart* dialog = Find(name);
    if (!dialog) {
        dialogs_.push_back(name == kRecordingDialogName
                               ? kelto::AdoptDispatch(new CRecordingDialogObject)
                               : kelto::AdoptDispatch(new CDialogControlObject(u"Dialog", name)));
        dialog = dialogs_.back().Get();
    }
    result.SetObject(dialog, kelto::macro_ref::kAddRef);
}

void CDialogsObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CDispatchPart* const dialog = Find(ArgumentText(args, 0));
    if (!dialog) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // Compares addresses only, so the pointer is not followed once the list has let go of the
    // dialog.
    std::erase_if(dialogs_, [dialog](const auto& held) { return held.Get() == dialog; });
}

void CDialogsObject::GetCheckHcmdDlg(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // -1 is the true value of Automation booleans.
    result.SetBool(checkHcmdDlg_ ? -1 : 0);
}

void CDialogsObject::PutCheckHcmdDlg(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    checkHcmdDlg_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

void CDialogsObject::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost
