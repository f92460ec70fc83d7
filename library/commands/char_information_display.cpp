/*
 * Builds the status bar text for the character at the caret from a font, a size and a style name
 * kept in g_shown. A refresh reads the parts its flags ask for from the document's current
 * character, then shows the caption made from all three, so parts not asked for appear as last
 * read. When the display is switched off or the function mode rules it out, the slot is hidden
 * instead and the kept parts stay as they are.
 */
#include "library/commands/char_information_display.h"

#include <cmath>
#include <string>

#include "common/runtime/value_convert.h"
#include "library/commands/host_calls.h"
#include "library/commands/status_slots.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_input_style.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

constexpr int32_t kNoInputModeFunctionMode = 16;

struct CharInformation {
    std::u16string font;
    double points = 0;
    std::u16string style;
};
CharInformation g_shown;

std::u16string Caption() {
    // Without a font or a positive size the caption is the style name alone. The negated test also
    // turns away a size that is not a number.
    if (g_shown.font.empty() || !(g_shown.points > 0)) return g_shown.style;
    return g_shown.font + u"  " + PointSizeText(g_shown.points) + u"ﾎﾟｲﾝﾄ  " + g_shown.style;
}

void ShowCaption(const std::u16string& caption) {
    const DispatchPtr slot = StatusBarSlot(u"Stringinfo");
    if (!slot) return;
    PutLongMember(*slot, u"BorderStyle", 0);
    PutTextMember(*slot, u"Caption", caption);
    PutBoolMember(*slot, u"Visible", true);
    PutBoolMember(*slot, u"Ambient", true);
}

// The size rounded to one decimal; 0 for a value that is no finite size.
double RoundedPoints(const CMacroValue& size) {
    const double points = kelto::runtime::ConvertToDouble(kelto::Dereferenced(size));
    // 10.46 becomes 104.6, then 105, then 10.5. A size that is not finite becomes 0, which Caption
    // treats as no size.
    const double rounded = std::round(points * 10.0) / 10.0;
    return std::isfinite(rounded) ? rounded : 0;
}

}  // namespace

bool GetDisplayCharInformation() {
    if (!GetGlobalObject(u"Window")) return false;
    const DispatchPtr memo = ObjectOnGlobal(u"Window", u"MEMO");
    return memo && BoolMemberOf(*memo, u"DisplayCharInformation");
}

void DisplayInformationStatusBar(bool font, bool size, bool style) {
    if (!GetGlobalObject(u"Window")) return;
    if (!GetDisplayCharInformation() || WindowFunctionMode() == kNoInputModeFunctionMode) {
        CallProcedure(u"HIDEINFORMATION_STBAR", nullptr);
        return;
    }
    const DispatchPtr document = RequireGlobal(u"Document");
    const DispatchPtr characterStyle =
        RequireObjectProperty(*RequireObjectProperty(*document, u"CurrentCharacter"), u"Style");
    if (font) {
        // The font is assigned anew before the virtual font is added in parentheses, so repeated
        // refreshes do not pile up suffixes.
        g_shown.font = ReadTextMember(*characterStyle, u"FontName");
        const std::u16string virtualFont = ReadTextMember(*characterStyle, u"VirtualFont");
        if (!virtualFont.empty()) g_shown.font += u"(" + virtualFont + u")";
    }
    if (size) {
        CMacroValue charSize;
        ReadMember(*characterStyle, u"CharSize", charSize);
        g_shown.points = RoundedPoints(charSize);
    }
    if (style) g_shown.style = CaretStyleName(*document, *characterStyle);
    ShowCaption(Caption());
}

// Resets the kept parts only; a caption already in the slot stays until the next display or hide.
void ClearCharInformation() { g_shown = CharInformation{}; }

void DisplayInformationStatusBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto flag = [&args](uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)).ToBool(); };
    DisplayInformationStatusBar(flag(0), flag(1), flag(2));
}

void GetDisplayCharInformationProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(GetDisplayCharInformation() ? 1 : 0);
}

}  // namespace klib
