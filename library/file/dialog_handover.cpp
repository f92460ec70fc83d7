#include "library/file/dialog_handover.h"

#include <optional>
#include <string>
#include <utility>

#include "library/frame/macro_text_value.h"
#include "platform/com/unknown.h"

namespace klib {
namespace {

std::optional<std::pair<std::u16string, std::u16string>>& HeldLoadOption() {
    static std::optional<std::pair<std::u16string, std::u16string>> record;
    return record;
}

plat::ComPtr<plat::IUnknown>& HeldDialogObject() {
    static plat::ComPtr<plat::IUnknown> object;
    return object;
}

}  // namespace

void FilerSetLoadDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    HeldLoadOption() = std::make_pair(TextOf(*args.GetItem(0)), TextOf(*args.GetItem(1)));
}

void FilerResetLoadDialogOptionProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HeldLoadOption().reset(); }

void FilerGetLoadDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto& record = HeldLoadOption();
    if (record) {
        SetTextValue(kelto::Dereferenced(*args.GetItemAt(0)), record->first);
        SetTextValue(kelto::Dereferenced(*args.GetItemAt(1)), record->second);
    }
    result.SetBool(record ? 1 : 0);
}

void SetDialogObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    HeldDialogObject() = nullptr;
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    if (value.GetType() == kelto::macro_type::kObject && value.GetObject()) {
        HeldDialogObject() = plat::ComPtr<plat::IUnknown>(value.GetObject());
    }
}

void GetDialogObjectProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(HeldDialogObject().Get(), kelto::macro_ref::kAddRef);
}

void ReleaseDialogObject() { HeldDialogObject() = nullptr; }

}  // namespace klib
