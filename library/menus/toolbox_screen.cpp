/*
 * Presses and releases toolbox buttons so that they match the display state, which is read by name
 * from the host's global objects. The mode pass walks a fixed series of command ids, each paired
 * with a function that reads its state. The type pass releases a whole table of buttons and then
 * presses at most two, one for the screen type and one for its zoom. Both passes go through
 * HasToolboxControls and ChangeTBXCtrlTable_BmpBtn and remember nothing between calls, so each
 * call works from what the host reports at that moment.
 */
#include "library/menus/toolbox_screen.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// The state comes as a function, not as a bool, so that it is read only once the command is known
// to have controls; a plain argument would cost a late bound read for every button, shown or not.
void SetIfControlled(int32_t commandId, const std::function<bool()>& value) {
    if (HasToolboxControls(commandId)) ChangeTBXCtrlTable_BmpBtn(commandId, value(), nullptr);
}

// Stops at the first member that reads true, so the later ones may not be read at all; an empty
// list gives false.
bool AnyTrue(kelto::CDispatchPart& object, std::initializer_list<const char16_t*> members) {
    for (const char16_t* member : members) {
        if (ReadBoolMember(object, member)) return true;
    }
    return false;
}

// Calls the procedure without arguments. Its answer may be a reference, so it is dereferenced
// before the conversion.
bool ProcedureAnswer(const char16_t* procedure) {
    CMacroValue answer;
    CallProcedure(procedure, &answer);
    return kelto::runtime::ConvertToBool(kelto::Dereferenced(answer));
}

// The setup object of the pane that a row reads, fresh for each row.
bool SetupFlag(kelto::CDispatchPart& pane, const char16_t* setup, const char16_t* member) {
    return ReadBoolMember(*RequireObjectProperty(pane, setup), member);
}

// For members that hold a number instead of a flag: each value other than 0 counts as set,
// negative ones too.
bool SetupLongIsSet(kelto::CDispatchPart& pane, const char16_t* setup, const char16_t* member) {
    return ReadLongMember(*RequireObjectProperty(pane, setup), member) != 0;
}

// The zoom buttons of each screen type: every one is released before the current one is pressed.
constexpr int32_t kScreenTypeButtons[] = {142, 143, 144, 163, 164, 165, 166, 167, 563, 566, 565, 178, 179,
                                          180, 181, 182, 183, 184, 168, 169, 170, 171, 172, 173, 174, 175,
                                          176, 177, 580, 581, 582, 583, 584, 585, 586, 569, 571, 572, 573,
                                          574, 575, 576, 577, 578, 579};
// Values of `ScreenType`. They have to stay consecutive, because ChangeTBX_ScreenType adds 141 to
// get the type's button: 1, 2 and 3 give 142, 143 and 144.
constexpr int32_t kDraftScreen = 1;
constexpr int32_t kImageScreen = 2;
constexpr int32_t kPrintScreen = 3;

// Only these five zooms have a button. With any other, 120 for example, the draft screen ends with
// no zoom button pressed.
std::optional<int32_t> DraftZoomButton(int32_t zoom) {
    switch (zoom) {
        case 50: return 163;
        case 67: return 164;
        case 100: return 165;
        case 150: return 166;
        case 200: return 167;
        default: return std::nullopt;
    }
}

// The special zooms of the image and print screens: 0 and 8 the whole page, 1 to 7 the fitted
// sizes, 100 and up the fixed ones (108 only on the print screen).
std::optional<int32_t> SpecialZoomButton(int32_t zoom, int32_t wholePage, int32_t firstFitted, int32_t fixed,
                                         int32_t lastFixedZoom) {
    if (zoom == 0 || zoom == 8) return wholePage;
    // Counted from 1, so zoom 3 on the image screen gives 178 + 3 - 1 = 180. Zoom 8 never gets
    // here, as the line above has taken it.
    if (zoom >= 1 && zoom <= 7) return firstFitted + zoom - 1;
    // Counted from 100, so zoom 105 on the print screen gives 571 + 105 - 100 = 576. Negative
    // zooms and 9 to 99 match no range and give no button.
    if (zoom >= 100 && zoom <= lastFixedZoom) return fixed + zoom - 100;
    return std::nullopt;
}

// The draft screen keeps its zoom in `Zoom`, the other two in `ZoomSpecial`, each on its own setup
// object. Every id that can come back must also be in kScreenTypeButtons, or the type pass would
// not release that button when the zoom changes.
std::optional<int32_t> ZoomButton(int32_t screenType, kelto::CDispatchPart& pane) {
    switch (screenType) {
        case kDraftScreen:
            return DraftZoomButton(ReadLongMember(*RequireObjectProperty(pane, u"DraftSetup"), u"Zoom"));
        case kImageScreen:
            // Both calls pass 108 as the last fixed zoom, which gives 169 + 8 = 177 here and 571 +
            // 8 = 579 on the print screen.
            return SpecialZoomButton(ReadLongMember(*RequireObjectProperty(pane, u"ImageSetup"), u"ZoomSpecial"), 168,
                                     178, 169, 108);
        case kPrintScreen:
            return SpecialZoomButton(ReadLongMember(*RequireObjectProperty(pane, u"PrintSetup"), u"ZoomSpecial"), 569,
                                     580, 571, 108);
        default: return std::nullopt;
    }
}

}  // namespace

void ChangeTBX_ScreenMode() {
    const Part pane = GetGlobalObject(u"Pane");
    const Part panes = GetGlobalObject(u"Panes");
    const Part window = GetGlobalObject(u"Window");
    const Part document = GetGlobalObject(u"Document");
    // Tested before the first button is touched, so a missing object cannot leave half of the
    // buttons updated. `Panes` only has to be there; none of its members is read in this pass.
    if (!pane || !panes || !window || !document) return;
    kelto::CDispatchPart& p = *pane;
    // The functions capture locals by reference. That holds because SetIfControlled calls them
    // before it returns and does not keep them.
    SetIfControlled(149, [&] { return SetupFlag(p, u"ImageSetup", u"DisplayGrid"); });
    SetIfControlled(150, [&] { return SetupFlag(p, u"ImageSetup", u"DisplayOLEFrame"); });
    SetIfControlled(151, [&] { return SetupFlag(p, u"ImageSetup", u"DisplayAtlasFrame"); });
    SetIfControlled(152, [&] { return SetupFlag(p, u"DraftSetup", u"DisplayPageDivideLine"); });
    SetIfControlled(153, [&] { return SetupFlag(p, u"DraftSetup", u"DisplayCommentLine"); });
    SetIfControlled(154, [] { return ProcedureAnswer(u"GETDISPLAYFUNCTIONKEY"); });
    // One button stands for five marks: it is pressed as soon as one of them is displayed and
    // released only when all five are off.
    SetIfControlled(155, [&] {
        return AnyTrue(p, {u"DisplayReturnMark", u"DisplayPageFeed", u"DisplayColumnBreakMark", u"DisplayXreturnMark",
                           u"DisplayLineBreakMark"});
    });
    SetIfControlled(156, [&] { return AnyTrue(p, {u"DisplayIndentMark", u"DisplayAlignMark"}); });
    SetIfControlled(157, [&] { return SetupFlag(p, u"DraftSetup", u"DisplayLinePitch"); });
    SetIfControlled(158, [] { return ProcedureAnswer(u"GETDISPLAYCHARINFORMATION"); });
    SetIfControlled(159, [&] {
        return AnyTrue(*RequireObjectProperty(p, u"ImageSetup"), {u"DisplayMarginLine", u"DisplayTombo"});
    });
    SetIfControlled(160, [] { return ProcedureAnswer(u"GETDISPLAYFULLSCREEN"); });
    SetIfControlled(161, [&] { return ReadBoolMember(*window, u"DisplayFullScreen"); });
    SetIfControlled(473, [&] { return ReadBoolMember(*document, u"FieldMode"); });
    SetIfControlled(199, [&] { return ReadLongMember(p, u"Zoom") != 0; });
    SetIfControlled(561, [&] { return SetupLongIsSet(p, u"ImageSetup", u"DisplayMarginArea"); });
    SetIfControlled(562, [&] { return SetupLongIsSet(p, u"ImageSetup", u"DisplayBetweenLine"); });
    SetIfControlled(545, [&] { return ReadBoolMember(*document, u"CorrectionMode"); });
    SetIfControlled(668, [&] { return SetupFlag(p, u"ImageSetup", u"ActivateOLEFrame"); });
    // This state comes from `KeltoStatus`, not from the four objects above, so the object is
    // fetched inside the function and only when command 705 has controls.
    SetIfControlled(705, [] {
        CMacroValue queued;
        RequireMember(CallMethodByName(*RequireGlobal(u"KeltoStatus"), u"GetGrayoutQueue", &queued,
                                       kelto::CMacroArgSpec().SetLong(68)));
        return kelto::runtime::ConvertToBool(kelto::Dereferenced(queued));
    });
}

void ChangeTBX_ScreenType() {
    const Part pane = GetGlobalObject(u"Pane");
    const Part panes = GetGlobalObject(u"Panes");
    if (!pane || !panes) return;
    // The former type and zoom are not remembered, so every candidate is released first. Pressing
    // before this loop would be undone by it.
    for (const int32_t button : kScreenTypeButtons) {
        if (HasToolboxControls(button)) ChangeTBXCtrlTable_BmpBtn(button, false, nullptr);
    }
    const int32_t screenType = ReadLongMember(*panes, u"ScreenType");
    // With a type outside 1 to 3 no type button is pressed and ZoomButton gives none either, so
    // the whole table stays released.
    if (screenType >= kDraftScreen && screenType <= kPrintScreen) {
        const int32_t typeButton = 141 + screenType;
        if (HasToolboxControls(typeButton)) ChangeTBXCtrlTable_BmpBtn(typeButton, true, nullptr);
    }
    // The zoom must be read before the test for controls, since it decides which button to ask
    // about.
    if (const auto zoom = ZoomButton(screenType, *pane); zoom && HasToolboxControls(*zoom)) {
        ChangeTBXCtrlTable_BmpBtn(*zoom, true, nullptr);
    }
}

void ChangeScreenModeProcedure(kelto::CMacroArgs&, CMacroValue&) { ChangeTBX_ScreenMode(); }
void ChangeScreenTypeProcedure(kelto::CMacroArgs&, CMacroValue&) { ChangeTBX_ScreenType(); }

}  // namespace klib
