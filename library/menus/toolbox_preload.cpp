/*
 * Does slow first-time work early, in two independent parts. PreloadFonts draws a sample in each
 * listed font on a temporary screen device, and PreloadDialog adds the dialog named in the
 * registry and removes it again. Neither returns a result, and most failures merely leave the
 * preloading undone.
 */
#include "library/menus/toolbox_preload.h"

#include <cstdint>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/required_calls.h"
#include "platform/gfx/devices.h"

namespace klib {
namespace {

namespace gfx = plat::gfx;
using kelto::CMacroValue;

struct PreloadedFont {
    uint8_t charset;
    const char16_t* face;
    const char16_t* sample;
    // The vertical position of the sample; 0, 20 and 40 put the three samples on separate rows of
    // the 64-high surface.
    int32_t top;
};
constexpr uint8_t kShiftJisCharset = 128;
constexpr uint8_t kAnsiCharset = 0;
constexpr uint8_t kSymbolCharset = 2;
constexpr PreloadedFont kPreloadedFonts[] = {
    {kShiftJisCharset, u"ＭＳ 明朝", u"Keltoｨｰｸﾀﾈﾐﾘあおげずぢなひぺもりをァォケスチドパベムヨ", 0},
    {kAnsiCharset, u"Times New Roman", u"8 for Windows95", 20},
    {kSymbolCharset, u"VellEditMark", u"A", 40},
};
constexpr gfx::Size kPreloadSurface = {640, 64};

// The key of the dialog to preload, by edition.
constexpr const char16_t* kPreloadDialogKeys[] = {
    u"\\KELTOHOME\\1.0\\USER\\SYSTEM\\ANYDIALOG_ADD",
    u"\\GLIMT\\1.0\\USER\\USERSL\\SYSTEM\\ANYDIALOG_ADD",
    u"\\GLIMT\\1.0\\USER\\USERSH\\SYSTEM\\ANYDIALOG_ADD",
};

// Editions 1 to 3 pick entries 0 to 2 of the table; any other stored number falls back to the
// first key.
const char16_t* PreloadDialogKey() {
    const int32_t edition = StoredHostEdition();
    return edition >= 1 && edition <= 3 ? kPreloadDialogKeys[edition - 1] : kPreloadDialogKeys[0];
}

}  // namespace

void PreloadFonts() {
    const auto device =
        gfx::CreateScreenDevice({gfx::kScreenDescriptorHasSize, kPreloadSurface, gfx::Rect{}});
    if (!device) return;
    for (const PreloadedFont& preloaded : kPreloadedFonts) {
        gfx::Font font;
        font.face = preloaded.face;
        font.charset = preloaded.charset;
        const gfx::ObjectHandle handle = device->CreateFont(font);
        // A zero handle means no font was made, so there is nothing to select or delete, and the
        // next font is still tried.
        if (handle == 0) continue;
        const gfx::ObjectHandle previous = device->SelectObject(handle);
        // Drawing is what loads the font; where the text lands does not matter.
        static_cast<void>(device->TextOut({0, preloaded.top}, 0, nullptr, gfx::TextRun{preloaded.sample, {}, {}, 0}));
        // The earlier font goes back first, so that the one being deleted is no longer selected in
        // the device.
        static_cast<void>(device->SelectObject(previous));
        static_cast<void>(device->DeleteObject(handle));
    }
}

void PreloadDialog() {
    try {
        CMacroValue name;
        RequireMember(CallMethodByName(*RequireGlobal(u"Registry"), u"VLRegGetString", &name,
                                       kelto::CMacroArgSpec().SetWide(PreloadDialogKey()),
                                       kelto::CMacroArgSpec().SetWide(u"")));
        const std::u16string dialog = TextOf(kelto::Dereferenced(name));
        if (dialog.empty()) return;
        const auto dialogs = RequireGlobal(u"Dialogs");
        // Any dialog already in the collection ends the preload, so the add and remove below run
        // only on an empty collection.
        if (ReadLongMember(*dialogs, u"Count") != 0) return;
        const kelto::CMacroArgSpec named = kelto::CMacroArgSpec().SetWide(dialog.c_str());
        const kelto::CMacroArgSpec omitted;  // six omitted arguments after the name
        RequireMember(CallMethodByName(*dialogs, u"Add", nullptr, named, omitted, omitted, omitted, omitted, omitted,
                                       omitted));
        // Removes by the same name that was added. If the add raises an error, control goes to the
        // handler and this call is not reached.
        RequireMember(CallMethodByName(*dialogs, u"Remove", nullptr, named));
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error is passed on to the caller; any other macro error is cleared, so
        // the timer's work goes on as if the dialog had not been asked for.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
    }
}

}  // namespace klib
