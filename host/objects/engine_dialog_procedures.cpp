/*
 * Two procedures for macros: one counts a text's characters by code point, the other passes a
 * dialog's name to the global Dialogs object.
 */
#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_macros.h"
#include "host/objects/host_value.h"
#include "library/frame/late_bound_call.h"

namespace khost {

void LenC(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    int32_t count = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        // A pair counts once and a lone surrogate counts as one: "A" followed by D83D DE00 is
        // three units but gives 2.
        const bool pairStart = text[k] >= 0xD800 && text[k] <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 &&
                               text[k + 1] <= 0xDFFF;
        if (pairStart) ++k;
        ++count;
    }
    result.SetLong(count);
}

void DialogsAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto dialogs = kelto::LookupGlobalObject(u"Dialogs");
    const std::u16string name = ArgumentText(args, 0);
    // A missing Dialogs object and a failed Add raise the same error.
    if (!dialogs || !klib::CallMethodByName(*dialogs, u"Add", &result, kelto::CMacroArgSpec().SetWide(name.c_str()))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    }
}

}  // namespace khost
