/*
 * Keeps values in function-local statics so that one macro call can leave them and a later one can
 * pick them up. The pair of strings and the two object slots are independent of each other.
 * Getting a value leaves it in place, so it can be fetched repeatedly until it is replaced or
 * cleared. ReleaseDialogObject empties the object slots only, not the strings.
 */
#include "library/file/dialog_handover.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "library/frame/macro_text_value.h"
#include "platform/com/unknown.h"

namespace klib {
namespace {

// The optional tells "nothing set" from a pair of empty strings, which still counts as a held
// record.
std::optional<std::pair<std::u16string, std::u16string>>& HeldLoadOption() {
    static std::optional<std::pair<std::u16string, std::u16string>> record;
    return record;
}

// The objects held for the dialogs: the one of KELTO_SETDIALOGOBJECT and the page-style dialogs'.
enum class HeldSlot { kDialog, kPageStyleDialog, kCount };

// kCount gives the array its size, so a new slot has to be listed before it.
plat::ComPtr<plat::IUnknown>& HeldObject(HeldSlot slot) {
    static plat::ComPtr<plat::IUnknown> objects[static_cast<size_t>(HeldSlot::kCount)];
    return objects[static_cast<size_t>(slot)];
}

// The object held so far is let go; the argument's object (a reference followed) is held.
void HoldArgumentObject(HeldSlot slot, const kelto::CMacroArgs& args) {
    HeldObject(slot) = nullptr;
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    if (value.GetType() == kelto::macro_type::kObject && value.GetObject()) {
        HeldObject(slot) = plat::ComPtr<plat::IUnknown>(value.GetObject());
    }
}

}  // namespace

void FilerSetLoadDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    HeldLoadOption() = std::make_pair(TextOf(*args.GetItem(0)), TextOf(*args.GetItem(1)));
}

void FilerResetLoadDialogOptionProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HeldLoadOption().reset(); }

void FilerGetLoadDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto& record = HeldLoadOption();
    if (record) {
        // The arguments' references are followed so that the text lands in the caller's variables.
        SetTextValue(kelto::Dereferenced(*args.GetItemAt(0)), record->first);
        SetTextValue(kelto::Dereferenced(*args.GetItemAt(1)), record->second);
    }
    result.SetBool(record ? 1 : 0);
}

void SetDialogObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { HoldArgumentObject(HeldSlot::kDialog, args); }

void GetDialogObjectProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The result takes its own reference, so the slot can be emptied or refilled while the macro
    // still uses the object.
    result.SetObject(HeldObject(HeldSlot::kDialog).Get(), kelto::macro_ref::kAddRef);
}

void InitVStyleDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    HoldArgumentObject(HeldSlot::kPageStyleDialog, args);
}

void GetVStyleDialogItemProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    plat::IUnknown* const object = HeldObject(HeldSlot::kPageStyleDialog).Get();
    if (object) result.SetObject(object, kelto::macro_ref::kAddRef);
}

void ReleaseDialogObject() {
    HeldObject(HeldSlot::kDialog) = nullptr;
    HeldObject(HeldSlot::kPageStyleDialog) = nullptr;
}

}  // namespace klib
