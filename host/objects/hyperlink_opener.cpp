/*
 * Supplies the callback through which the hyperlink library opens a target document. OpenTarget
 * converts the path, opens it with a procedure called by name, then fetches the current window to
 * pass on the browse context and finally moves the cursor to the mark. Failure to open or to find
 * a window answers false; later steps do not affect the answer.
 */
#include "host/objects/hyperlink_opener.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "platform/modules/hyperlink_library.h"
#include "platform/text/code_page_932.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kOpenByName = 2;

// Path and mark arrive as code page 932 bytes. Invalid bytes are replaced, and a conversion that
// yields nothing becomes the empty string.
std::u16string Text(std::string_view bytes) {
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

// Null when "Windows" is not registered or its Current property cannot be read.
plat::ComPtr<kelto::CDispatchPart> CurrentWindow() {
    const auto windows = klib::GetGlobalObject(u"Windows");
    CMacroValue current;
    if (!windows || !klib::GetPropertyByName(*windows, u"Current", current)) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(kelto::Dereferenced(current).GetObject()));
}

bool OpenTarget(uint32_t context, std::string_view path, std::string_view mark) {
    const std::u16string file = Text(path);
    CMacroValue opened;
    try {
        klib::CallProcedure(u"KELTOFILENEWOPEN", &opened, CMacroArgSpec().SetLong(kOpenByName),
                            CMacroArgSpec().SetLong(0), CMacroArgSpec().SetWide(file.c_str()));
    } catch (const kelto::CMacroException&) {
        // The exception ends here as a plain false, so the recorded macro error is cleared with
        // it.
        kelto::ResetMacroError();
        return false;
    }
    // The procedure can also fail without raising: a result other than 0 counts as not opened.
    if (kelto::Dereferenced(opened).ToLong() != 0) return false;
    const auto window = CurrentWindow();
    if (!window) return false;
    // The context keeps its 32 bits but travels as a signed number, so 0xFFFFFFFF is passed as -1.
    const CMacroArgSpec joined = CMacroArgSpec().SetLong(static_cast<int32_t>(context));
    static_cast<void>(klib::PutPropertyByName(*window, u"xvlBrowseContext", joined));
    // The document is already open at this point, so a missing Cursor object or a failed jump
    // still leaves the answer true.
    if (!mark.empty()) {
        const std::u16string name = Text(mark);
        if (const auto cursor = klib::GetGlobalObject(u"Cursor")) {
            const CMacroArgSpec target = CMacroArgSpec().SetWide(name.c_str());
            static_cast<void>(klib::CallMethodByName(*cursor, u"JumpMark", nullptr, target));
        }
    }
    return true;
}

}  // namespace

void InstallHyperlinkOpener() { plat::SetHyperlinkTargetOpener(&OpenTarget); }

void RemoveHyperlinkOpener() { plat::SetHyperlinkTargetOpener(nullptr); }

}  // namespace khost
