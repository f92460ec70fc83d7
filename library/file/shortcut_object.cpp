/*
 * Creates the object on the first request and keeps it in one static slot, which the getter, the
 * release and the macro procedure share.
 */
#include "library/file/shortcut_object.h"

#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"

namespace klib {
namespace {

// Kept in storage that is never destroyed: the library object's end releases it.
plat::ComPtr<kelto::CDispatchPart>& HeldShortcut() {
    static auto* held = new plat::ComPtr<kelto::CDispatchPart>;
    return *held;
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> GetShortcutObject() {
    if (!HeldShortcut()) {
        try {
            HeldShortcut() = CreateThroughMacroEngine(u"VL.ShortBCut.1");
        } catch (const kelto::CMacroException&) {
            // A failed creation clears the macro error and leaves the slot null, so callers get
            // null instead of an exception.
            kelto::ResetMacroError();
        }
    }
    return HeldShortcut();
}

void ReleaseShortcutObject() { HeldShortcut() = nullptr; }

void GetShortcutObjectProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> shortcut = GetShortcutObject();
    // Without an object the result is left as it came in.
    if (shortcut) result.SetObject(shortcut.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib
