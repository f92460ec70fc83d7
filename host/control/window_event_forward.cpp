/*
 * Passes a short list of control events on to a macro procedure. An event whose name is not on the
 * list, or that comes while no global Window object exists, is dropped without a word. Otherwise
 * its values are copied into a macro array, and the procedure gets the window, the name, the value
 * count and that array. A macro exception ends here.
 */
#include "host/control/window_event_forward.h"

#include <iostream>
#include <string_view>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/procedure_call.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

// The embedded-object events, and the ruled-line operation's progress (the status bar's key hints
// and the function-key captions follow it).
constexpr std::u16string_view kForwarded[] = {u"xvlFrameUIActiveChanged", u"xvlOLEObjectMakeOnSuccess",
                                              u"xvlKeisenStatusChanged", u"xvlKeisenModifyGuidance"};

bool IsForwarded(std::u16string_view name) {
    for (std::u16string_view forwarded : kForwarded) {
        if (name == forwarded) return true;
    }
    return false;
}

}  // namespace

void ForwardWindowEvent(const vlk::ControlEventInfo& event, std::span<kelto::CMacroValue> values) {
    const std::u16string_view name(event.name);
    if (!IsForwarded(name)) return;
    const plat::ComPtr<kelto::CDispatchPart> window = kelto::LookupGlobalObject(u"Window");
    if (!window) return;
    kelto::CMacroValue list;
    list.MakeArray();
    for (size_t i = 0; i < values.size(); ++i) {
        // Keys start at 1, so values[0] goes to slot 1 and the last key equals the count passed
        // below.
        list.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(i + 1)}).Copy(values[i]);
    }
    // An own string gives SetWide a null-terminated name and outlives the try block, so the
    // handler can print it.
    const std::u16string text(name);
    try {
        klib::CallProcedure(u"ONWINDOWSDELEGATE", nullptr, kelto::CMacroArgSpec().SetObject(window.Get()),
                            kelto::CMacroArgSpec().SetWide(text.c_str()),
                            kelto::CMacroArgSpec().SetLong(static_cast<int32_t>(values.size())),
                            kelto::CMacroArgSpec().SetArray(list.GetArray()));
    } catch (const kelto::CMacroException& error) {
        std::cout << "event " << plat::Utf16ToUtf8(text) << " failed (" << static_cast<int>(error.GetError().code) << ")\n";
        kelto::ResetMacroError();
    }
}

}  // namespace khost
