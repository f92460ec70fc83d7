/*
 * Turns mouse clicks reported by dialog macros into popup help, and keeps the flag that lets a
 * later call click the confirming button. A click goes through DialogHelpOnRClickProcedure, which
 * sets or clears the flag by button and, for a right click, asks HelpContextAt which help context
 * to open. DialogDetermineProcedure reads the same flag but does not alter it, so only a right
 * click on a control with a ProgID clears it.
 */
#include "library/format/dialogs/dialog_right_click_help.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;

bool& OptionButtonArmed() {
    static bool armed = false;
    return armed;
}

// The help context of what lies under x: the tab page's for a tab control, else the control's
// own; none when it cannot be read or x lies on no tab.
std::optional<int32_t> HelpContextAt(CDispatchPart& control, const std::u16string& progId, int32_t x) {
    // Stays empty if a host error breaks off the block below, so a failed read looks the same to
    // the caller as a place without help.
    std::optional<int32_t> context;
    RunReportingHostErrors([&] {
        if (progId != u"VL.TabFormCtrl.1") {
            context = ReadLongMember(control, u"HelpContextID");
            return;
        }
        const int32_t tabs = ReadLongMember(control, u"TabCount");
        // The test for tabs avoids a division by zero, and a width smaller than the tab count
        // gives 0, which is refused next. With width 400 and 4 tabs a tab is 100 wide: x = 250
        // gives 250 / 100 + 1 = 3, while x = 400 gives 5 and so no help.
        const int32_t tabWidth = tabs > 0 ? ReadLongMember(control, u"Width") / tabs : 0;
        if (tabWidth <= 0 || x < 0) return;
        const int32_t tab = x / tabWidth + 1;
        if (tab > tabs) return;
        CMacroValue page;
        RequireMember(CallMethodByName(control, u"Controls", &page, CMacroArgSpec().SetLong(tab)));
        context = ReadLongMember(*RequireObject(page), u"HelpContextID");
    });
    return context;
}

}  // namespace

void DialogHelpOnRClickProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<CDispatchPart> control = ObjectOf(*args.GetItem(0));
    if (!control) return;
    CMacroValue progIdValue;
    if (!GetPropertyByName(*control, u"ProgID", progIdValue)) return;
    const std::u16string progId = TextOf(kelto::Dereferenced(progIdValue));
    const int32_t button = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    if (button == kLeftButton) {
        // A left click on another kind of control leaves the flag as it is.
        if (progId == u"VL.OptionButton.1") OptionButtonArmed() = true;
        return;
    }
    if (button != kRightButton) return;
    // Disarming comes before the exclusions below, so a right click on a form or edit control
    // disarms too although it opens no help.
    OptionButtonArmed() = false;
    if (progId == u"VL.FormCtrl.1" || progId == u"VL.EditText.1" || progId == u"VL.EditValue.1") return;
    const int32_t x = kelto::Dereferenced(*args.GetItem(3)).ToLong();
    const std::optional<int32_t> context = HelpContextAt(*control, progId, x);
    if (!context || *context == 0) return;
    // The sixth argument is optional: left out or empty, it is passed on as 0.
    const CMacroValue* extra = args.GetCount() > 5 ? &kelto::Dereferenced(*args.GetItem(5)) : nullptr;
    const int32_t extraNumber = extra && !kelto::IsEmptyValue(*extra) ? extra->ToLong() : 0;
    CallProcedure(u"OPENKELTOPOPUPHELP", nullptr, CMacroArgSpec().SetLong(*context), CMacroArgSpec().SetLong(extraNumber));
}

void DialogDetermineProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Returns before the argument is checked, so a value that is no object raises the type
    // mismatch only while armed.
    if (!OptionButtonArmed()) return;
    const plat::ComPtr<CDispatchPart> control = ObjectOf(*args.GetItem(0));
    if (!control) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    CallPlainMethod(*control, u"Click");
}

}  // namespace klib
