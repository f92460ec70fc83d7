/*
 * Makes a window of the global "Windows" collection the current one and answers it as an object.
 * ActivateDocumentProcedure reads the caption; ActivateDocument looks the window up by it, or
 * takes the collection's Current for an empty caption, and then sets it as Current. A window that
 * is not found, or a macro error on the way, gives a null object, except that kNotImplemented is
 * passed on to the caller.
 */
#include "library/startup/activate_document.h"

#include <string>

#include "common/dispatch/macro_enum.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The first window of "Windows", in the collection's order, whose caption equals `caption`.
DispatchPtr FindWindowByCaption(kelto::CDispatchPart& windows, const std::u16string& caption) {
    const plat::ComPtr<kelto::IMacroEnumVariant> enumerator = kelto::NewEnumerator(windows);
    CMacroValue element;
    while (enumerator->Next(1, &element, nullptr) == plat::S_OK) {
        const CMacroValue& held = kelto::Dereferenced(element);
        // Elements that hold no object, or whose Caption cannot be read, are passed over without
        // ending the search.
        if (held.GetType() == kelto::macro_type::kObject && held.GetObject()) {
            DispatchPtr window = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(held.GetObject()));
            CMacroValue shown;
            if (window && GetPropertyByName(*window, u"Caption", shown)) {
                const kelto::CMacroString text = kelto::CMacroString::ConstructFromWide(TextOf(shown).c_str());
                if (text.Compare(caption.c_str(), 0) == 0) return window;
            }
        }
        // Next writes into the same variable again, so the value it holds is let go first.
        element.Clear();
    }
    return nullptr;
}

DispatchPtr ActivateDocument(const std::u16string& caption) {
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    if (!windows) return nullptr;
    DispatchPtr window;
    if (caption.empty()) {
        CMacroValue current;
        if (!GetPropertyByName(*windows, u"Current", current)) return nullptr;
        const CMacroValue& held = kelto::Dereferenced(current);
        if (held.GetType() != kelto::macro_type::kObject || !held.GetObject()) return nullptr;
        window = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(held.GetObject()));
    } else {
        window = FindWindowByCaption(*windows, caption);
    }
    // This also runs for an empty caption, setting the current window once more. The returned
    // status is dropped, so the window is answered even when that status reports a failure.
    if (window) static_cast<void>(PutRefPropertyByName(*windows, u"Current", CMacroArgSpec().SetObject(window.Get())));
    return window;
}

}  // namespace

void ActivateDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string caption = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    DispatchPtr window;
    try {
        window = ActivateDocument(caption);
    } catch (const kelto::CMacroException& error) {
        // Tested before the reset, so that the error state is left alone when the exception goes
        // on.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        window = nullptr;
    }
    // The result takes a reference of its own, because `window` gives up its reference when the
    // procedure returns.
    result.SetObject(window.Get(), window ? kelto::macro_ref::kAddRef : 0);
}

}  // namespace klib
