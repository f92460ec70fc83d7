/*
 * Remembers two objects and one number for the host's file dialogs between calls. Each lives in a
 * function-local static handed out by reference, so setters, getters and the release work on the
 * same variable. The setters of the objects share Hold; ReleaseCurrentDialog empties both objects
 * and leaves the flag alone.
 */
#include "library/file/file_dialog_state.h"

#include <cstdint>

#include "platform/com/unknown.h"

namespace klib {
namespace {

using kelto::CMacroValue;

plat::ComPtr<plat::IUnknown>& HeldCurrentDialog() {
    static plat::ComPtr<plat::IUnknown> object;
    return object;
}

plat::ComPtr<plat::IUnknown>& HeldParentDocumentObject() {
    static plat::ComPtr<plat::IUnknown> object;
    return object;
}

int32_t& MenuBarFlag() {
    static int32_t flag = 0;
    return flag;
}

void Hold(plat::ComPtr<plat::IUnknown>& holder, const CMacroValue& given) {
    // Emptied first, so that each way out without an object leaves nothing held.
    holder = nullptr;
    const CMacroValue& value = kelto::Dereferenced(given);
    // A value of object type can still carry a null pointer; it is treated like a value that is no
    // object.
    if (value.GetType() == kelto::macro_type::kObject && value.GetObject()) {
        holder = plat::ComPtr<plat::IUnknown>(value.GetObject());
    }
}

}  // namespace

void FilerSetCurrentDialogProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    Hold(HeldCurrentDialog(), *args.GetItem(0));
}

void FilerGetCurrentDialogProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // The holder keeps its own reference, hence the added one for the result. Without a dialog the
    // null pointer is passed on.
    result.SetObject(HeldCurrentDialog().Get(), kelto::macro_ref::kAddRef);
}

void FilerSetParentDocumentObjectProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    Hold(HeldParentDocumentObject(), *args.GetItem(0));
}

void FilerGetParentDocumentObjectProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // With nothing held the result is not touched at all.
    if (HeldParentDocumentObject()) result.SetObject(HeldParentDocumentObject().Get(), kelto::macro_ref::kAddRef);
}

void SetFileDialogMenuBarFlagProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    MenuBarFlag() = args.GetItem(0)->ToLong();
}

void GetFileDialogMenuBarFlagProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(MenuBarFlag()); }

void FileDialogScriptPointProcedure(kelto::CMacroArgs&, CMacroValue&) {}

void ReleaseCurrentDialog() {
    HeldCurrentDialog() = nullptr;
    HeldParentDocumentObject() = nullptr;
}

}  // namespace klib
