/*
 * Turns presses of the drawing toolbox's buttons into drawing commands, and marks the controls as
 * switches or cascades when they are set up. The named procedures at the end only supply an
 * element name, a cascade kind or a command name to a shared helper; the stacking-order press
 * alone does its own checks. A cascade or line press tests the control's status and the
 * customising state first, then loads the drawing library, asks whether the figure may start, and
 * only after that changes the buttons. What is pressed lives in the controls' `Value`, not in this
 * code.
 */
#include "library/menus/drawing_buttons.h"

#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/menus/drawing_button_group.h"
#include "library/menus/drawing_control_calls.h"
#include "library/menus/drawing_variant_menus.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_control_setup.h"
#include "library/menus/toolbox_press_requests.h"
#include "platform/util/message_beep.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kDrawingButtonEnabled = 1;
// `Value` as a cascade press finds it: 1 opens the variant menu, anything else starts the command
// of the icon.
constexpr int32_t kArrowPressed = 1;

struct IconCommand {
    std::u16string_view icon;
    std::u16string_view command;
};

// `icons` lists only the icons with a command of their own; slots a row does not fill have an
// empty icon. `otherwise` serves every other icon, and `group` names the command whose controls
// are held down together with the variant's.
struct CascadeSpec {
    CascadeButton button;
    const char16_t* menu;
    IconCommand icons[3];
    std::u16string_view otherwise;
    std::u16string_view group;
};

constexpr CascadeSpec kCascadeSpecs[] = {
    {CascadeButton::kRect, kRectVariantMenu, {{u"APO", u"長方形(角あり)"}}, u"長方形(角丸め)", u"長方形"},
    {CascadeButton::kCircle, kCircleVariantMenu, {{u"APV", u"円(1/2円)"}, {u"APW", u"円(1/4円)"}}, u"円(正円)", u"円"},
    {CascadeButton::kOval,
     kOvalVariantMenu,
     {{u"AQC", u"楕円(上下1/2楕円)"}, {u"AQD", u"楕円(左右1/2楕円)"}, {u"AQE", u"楕円(1/4楕円)"}},
     u"楕円(正楕円)",
     u"楕円"},
    {CascadeButton::kFigureSelect, kFigureSelectMenu, {{u"AQT", u"図形指定(ﾎﾞｯｸｽ囲)"}}, u"図形指定(ﾎﾞｯｸｽ掛)", u"図形指定"},
};

// Each CascadeButton enumerator has a row, so the first row is returned only for a value outside
// the enumeration, which keeps the reference valid.
const CascadeSpec& SpecOf(CascadeButton button) {
    for (const CascadeSpec& spec : kCascadeSpecs) {
        if (spec.button == button) return spec;
    }
    return kCascadeSpecs[0];
}

void RunDrawingCommand(std::u16string_view command) {
    // The view is copied into a string because c_str() needs a terminating null, which a
    // string_view does not promise.
    CommandSetRun(kelto::CMacroString::ConstructFromWide(std::u16string(command).c_str()), command_name_kind::kWritten);
}

std::u16string ToolHintOf(std::u16string_view command) {
    const std::u16string name(command);
    CMacroValue hint;
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetToolHint", &hint, CMacroArgSpec().SetWide(name.c_str())));
    return TextOf(kelto::Dereferenced(hint));
}

// Runs a press and answers `CancelPush` True: the host leaves the button as the press set it.
// A press that fails still answers it, as well as the host lets it, before the failure goes on.
template <typename Press>
void AnswerDrawingPress(kelto::CDispatchPart& button, Press&& press) {
    try {
        press();
    } catch (...) {
        // The result is dropped so that a refused property does not take the place of the failure
        // being rethrown.
        static_cast<void>(PutPropertyByName(button, u"CancelPush", CMacroArgSpec().SetBool(1)));
        throw;
    }
    // A `return` inside the press leaves only the lambda, so a beep or a customising toolbox ends
    // in this answer too.
    PutBoolProperty(button, u"CancelPush", true);
}

// The button itself, not its arrow: the command its icon shows, then its group pressed.
void StartCascadeCommand(kelto::CDispatchPart& button, const CascadeSpec& spec, std::u16string_view icon) {
    UseDrawingLibrary();
    if (!FigureMayStart()) return;
    const std::u16string_view command = CascadeCommandOfIcon(spec.button, icon);
    const bool figureSelect = spec.button == CascadeButton::kFigureSelect;
    // The figure selection's hint follows the variant, so it is renewed here for the command about
    // to run; the shape buttons keep the hint from their set-up.
    if (figureSelect) PutTextProperty(button, u"HintText", ToolHintOf(command));
    RunDrawingCommand(command);
    ReleaseDrawingButtons();
    if (!figureSelect) SetGroupButton(command, &button);
    // SetGroupButton leaves the given button at 0, so `Value` 1 has to come last. With icon APV on
    // the circle button, 円(1/2円) runs, all drawing buttons are released, the controls of 円(1/2円)
    // and then of 円 are held down, the button drops to 0 each time, and the last line presses it
    // again. The figure selection holds down its group only.
    SetGroupButton(spec.group, &button);
    PutLongProperty(button, u"Value", 1);
}

void PressCascadeButton(kelto::CMacroArgs& args, CascadeButton which) {
    const auto button = ObjectOf(*args.GetItem(0));
    if (!button) return;
    AnswerDrawingPress(*button, [&] {
        // Only status 1 goes on. The 2 of no opinion beeps like a greyed control, while
        // DrawingListMayOpen accepts it.
        if (DrawingControlStatus(*button) != kDrawingButtonEnabled) {
            plat::MessageBeep();
            return;
        }
        const std::u16string icon = ReadTextMember(*button, u"IconName");
        const int32_t value = ReadLongMember(*button, u"Value");
        if (ToolboxCustomising()) return;
        const CascadeSpec& spec = SpecOf(which);
        if (value == kArrowPressed) {
            ShowDrawingVariantMenu(spec.menu);
        } else {
            StartCascadeCommand(*button, spec, icon);
        }
    });
}

// A line button not pressed yet is shown pressed, with its group, before its command runs.
void PressLineButton(kelto::CMacroArgs& args, std::u16string_view command) {
    // The command name serves twice, to run the command and to find the controls that are held
    // down with it, so it must be one GetCommandIdOfCommandName can look up.
    const auto button = ObjectOf(*args.GetItem(0));
    if (!button) return;
    AnswerDrawingPress(*button, [&] {
        if (DrawingControlStatus(*button) != kDrawingButtonEnabled) {
            plat::MessageBeep();
            return;
        }
        // A line button that is already down is left as it is: its command is not started again,
        // and `CancelPush` still goes out.
        if (ToolboxCustomising() || ReadLongMember(*button, u"Value") != 0) return;
        UseDrawingLibrary();
        if (!FigureMayStart()) return;
        // The release comes before the group is pressed, or it would undo it; the button's own 1
        // follows SetGroupButton, which sets it to 0.
        ReleaseDrawingButtons();
        SetGroupButton(command, button.Get());
        PutLongProperty(*button, u"Value", 1);
        RunDrawingCommand(command);
    });
}

// Arguments 0 and 1 are the toolbox name and the control. The two properties are only ever turned
// on: a false flag leaves the control's property untouched rather than clearing it.
void SetUpDrawingButton(kelto::CMacroArgs& args, const char16_t* element, bool isSwitch, bool cascade) {
    const auto button = SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), element);
    if (!button) return;
    if (isSwitch) PutBoolProperty(*button, u"Switch", true);
    if (cascade) PutBoolProperty(*button, u"Cascade", true);
}

}  // namespace

// For kOval the icon AQD gives 楕円(左右1/2楕円), while an icon that is not in its row gives 楕円(正楕円).
// The view returned points into the constant table and stays valid.
std::u16string_view CascadeCommandOfIcon(CascadeButton button, std::u16string_view icon) {
    const CascadeSpec& spec = SpecOf(button);
    for (const IconCommand& entry : spec.icons) {
        // Without the test for an empty entry, a control with no icon name would match an unfilled
        // slot and get that slot's empty command instead of `otherwise`.
        if (!entry.icon.empty() && entry.icon == icon) return entry.command;
    }
    return spec.otherwise;
}

void AddRectButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpDrawingButton(args, u"Csrct", true, true); }
void AddCircleButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpDrawingButton(args, u"Csen", true, true); }
void AddOvalButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpDrawingButton(args, u"Csden", true, true); }
void AddFigureSelectButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetUpDrawingButton(args, u"Fgrsv", true, true);
}
void AddStackingOrderButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetUpDrawingButton(args, u"Csupd", false, false);
}
void AddStraightLineButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetUpDrawingButton(args, u"Strln", true, false);
}
void AddLocusLineButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpDrawingButton(args, u"Lcsln", true, false); }
void AddContinuousLineButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetUpDrawingButton(args, u"Cntln", true, false);
}

void RectButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) { PressCascadeButton(args, CascadeButton::kRect); }
void CircleButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) { PressCascadeButton(args, CascadeButton::kCircle); }
void OvalButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) { PressCascadeButton(args, CascadeButton::kOval); }
void FigureSelectButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    PressCascadeButton(args, CascadeButton::kFigureSelect);
}
void StraightLineButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) { PressLineButton(args, u"直線"); }
void LocusLineButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) { PressLineButton(args, u"作図軌跡"); }
void ContinuousLineButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) { PressLineButton(args, u"連続直線"); }

void StackingOrderButtonProcedure(kelto::CMacroArgs&, CMacroValue&) {
    UseDrawingLibrary();
    // RangeCountCheck is asked only after the figure check has passed, and a refusal by either one
    // ends the press without a beep.
    if (FigureMayStart() && CallBoolProcedure(u"RangeCountCheck")) ShowDrawingVariantMenu(kStackingOrderMenu);
}

}  // namespace klib
