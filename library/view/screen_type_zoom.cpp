/*
 * Applies changes of screen type, zoom and pages side by side by setting properties on the view
 * objects, then records the matching statement while a macro is recorded. The screen type goes to
 * "Panes", the zoom to the setup object of the current pane. The type and zoom kind procedures run
 * their steps inside RunShowingControlError; the two dialog procedures work directly, with the
 * window redraw off around their changes. When function mode 12 is on, the two zoom procedures
 * first wait for the host and record only if it answers 1.
 */
#include "library/view/screen_type_zoom.h"

#include <string>

#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/format/control_error_display.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/view/view_objects.h"
#include "library/view/zoom_codes.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kScreenTypeStatement = 336;
constexpr int32_t kImagePagesStatement = 321;
constexpr int32_t kPrintPagesStatement = 282;
constexpr int32_t kFigureMode = 10;
constexpr int32_t kRevolvingMode = 12;
constexpr int32_t kZoomCommandMode = 402;
constexpr int32_t kFootnoteText = 20;
constexpr int32_t kOpenedFootnoteArea = 33;
constexpr int32_t kFitPagesToWindow = 7;

int32_t LongArgument(kelto::CMacroArgs& args, int32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToLong();
}

void BringToolboxInStep() {
    CallProcedure(u"ChangeTBX_ScreenMode", nullptr);
    CallProcedure(u"ChangeTBX_ScreenType", nullptr);
}

// The host's wait with the library's command function mode at 402; its answer.
int32_t RevolveInZoomMode() {
    // The mode stays at 402 when the wait returns; a caller that needs the earlier value must read
    // it first and put it back, as ChangeMagnificationSteps does.
    CallProcedure(u"SETPARBFUNCTIONMODE", nullptr, CMacroArgSpec().SetLong(kZoomCommandMode));
    StartWaitBudget();
    return ReadRevolve();
}

// The recorded statement numbers the first two types the other way round: draft 1 is recorded as 2
// and print image 2 as 1, while 3 stays 3. Any other type is recorded as 0.
int32_t MacroScreenType(int32_t screenType) {
    switch (screenType) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 3;
        default: return 0;
    }
}

bool ShowsPrintViewScrollBars(int32_t zoomSpecial) {
    return (zoomSpecial >= 1 && zoomSpecial <= 7) || zoomSpecial == 9 || (zoomSpecial >= 100 && zoomSpecial <= 108);
}

// Reads the zoom back from the setup object, so it must run after the new kind is set. For
// example, print view kind 9 at 900 percent records statement 262 with code 17 and zoom 800.
void RecordZoom(int32_t screenType, kelto::CDispatchPart& setup) {
    const int32_t statement = ZoomStatementOf(screenType);
    const int32_t zoom = ViewLong(setup, u"Zoom");
    // A screen type without a view of its own records the percentage as it stands.
    const RecordedZoom recorded = statement == 0 ? RecordedZoomOf(screenType, 0, zoom)
                                                 : RecordedZoomOf(screenType, ViewLong(setup, u"ZoomSpecial"), zoom);
    RecordLongs(statement, {recorded.code, 0, recorded.zoom});
}

void SwitchScreenTypeSteps(int32_t screenType) {
    CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
    const ViewObject cursor = ViewGlobal(u"Cursor");
    const ViewObject panes = ViewGlobal(u"Panes");
    // The cursor's text kind is read before the type changes, because the footnote step further
    // down needs the place the user came from. It stays 0 for types other than draft, which skip
    // that step.
    int32_t textKind = 0;
    if (screenType == 1) {
        CMacroValue kind;
        RequireMember(CallMethodByName(*cursor, u"GetText", &kind));
        textKind = kelto::Dereferenced(kind).ToLong();
    }
    if (LongProcedureResult(u"GETFUNCTIONMODE") == kFigureMode) {
        // The figure mode is ended and cancelled before the type is set and checked for a new
        // start afterwards, so the switch itself happens outside that mode.
        CallProcedure(u"FigureModeEnd", nullptr, CMacroArgSpec().SetBool(1));
        CallProcedure(u"CancelFunctionMode", nullptr);
        SetViewLong(*panes, u"ScreenType", screenType);
        CallProcedure(u"FigureStartCheck2", nullptr, CMacroArgSpec().SetBool(1));
    } else {
        SetWindowRedraw(false);
        SetViewLong(*panes, u"ScreenType", screenType);
        SetWindowRedraw(true);
    }
    RecordWhenRecording(kScreenTypeStatement, {MacroScreenType(screenType)});
    if (screenType == 1 && textKind == kFootnoteText) {
        const ViewObject pane = CurrentPaneObject();
        // Only a closed area (0) is opened; one that already has a value keeps it. The area comes
        // before the jump, which moves the cursor into the footnote text.
        if (ViewLong(*pane, u"FootnoteArea") == 0) SetViewLong(*pane, u"FootnoteArea", kOpenedFootnoteArea);
        RequireMember(CallMethodByName(*cursor, u"JumpText", nullptr, CMacroArgSpec().SetLong(kFootnoteText)));
    }
    RecomputeSelection();
    BringToolboxInStep();
    CallProcedure(u"HideWaitGuidance", nullptr);
}

void ChangeMagnificationSteps(const std::u16string& name, int32_t screenType, int32_t zoomSpecial) {
    AdjustPrintViewScrollBars(screenType, zoomSpecial);
    ShowCommandHistory(name);
    const ViewObject setup = SetupOfScreenType(screenType);
    if (ViewLong(*setup, u"ZoomSpecial") != zoomSpecial) {
        // The property is written with an index argument of 2 ahead of the value, although it is
        // read without one.
        RequireMember(PutPropertyByName(*setup, u"ZOOMSPECIAL", CMacroArgSpec().SetLong(2),
                                        CMacroArgSpec().SetLong(zoomSpecial)));
    }
    // Starts at 1 so that a change made outside the revolving mode, where no wait takes place, is
    // still recorded.
    int32_t answer = 1;
    if (LongProcedureResult(u"GETFUNCTIONMODE") == kRevolvingMode) {
        // Kept because RevolveInZoomMode overwrites this mode with 402; it is restored whatever
        // the wait answers.
        const int32_t kept = LongProcedureResult(u"GETPARBFUNCTIONMODE");
        answer = RevolveInZoomMode();
        CallProcedure(u"SETPARBFUNCTIONMODE", nullptr, CMacroArgSpec().SetLong(kept));
    } else {
        CallProcedure(u"HideComHistory", nullptr);
    }
    BringToolboxInStep();
    if (answer == 1 && IsRecording()) RecordZoom(screenType, *setup);
}

}  // namespace

void AdjustPrintViewScrollBars(int32_t screenType, int32_t zoomSpecial) {
    if (screenType != 3) return;
    const bool shown = ShowsPrintViewScrollBars(zoomSpecial);
    const ViewObject pane = CurrentPaneObject();
    for (const char16_t* bar : {u"DISPLAYVSCROLLBAR", u"DISPLAYHSCROLLBAR"}) {
        // A bar that is already in the wanted state is not written again.
        if (ReadBoolMember(*pane, bar) != shown) SetViewBool(*pane, bar, shown);
    }
}

// The second callable hides the wait guidance, which the steps themselves hide only on reaching
// their last line.
void SwitchScreenType(int32_t screenType) {
    (void)RunShowingControlError([screenType] { SwitchScreenTypeSteps(screenType); },
                                 [] { CallProcedure(u"HideWaitGuidance", nullptr); });
}

void SwitchScreenTypeProcedure(kelto::CMacroArgs& args, CMacroValue&) { SwitchScreenType(LongArgument(args, 0)); }

void ChangeScreenMagnificationProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t screenType = LongArgument(args, 1);
    const int32_t zoomSpecial = LongArgument(args, 2);
    (void)RunShowingControlError([&] { ChangeMagnificationSteps(name, screenType, zoomSpecial); });
}

void ExecuteImageZoomSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DialogValues values(*args.GetItem(0));
    SetWindowRedraw(false);
    const int32_t screenType = ViewLong(*ViewGlobal(u"Panes"), u"ScreenType");
    const ViewObject setup = SetupOfScreenType(screenType);
    const int32_t zoom = values.Long(1);
    // The kind is cleared first because "Zoom" applies only while "ZoomSpecial" is 0.
    SetViewLong(*setup, u"ZoomSpecial", 0);
    SetViewLong(*setup, u"Zoom", zoom);
    bool record = true;
    if (LongProcedureResult(u"GETFUNCTIONMODE") == kRevolvingMode) record = RevolveInZoomMode() == 1;
    if (record && IsRecording()) {
        // Only the recorded number is capped: an entry of 900 sets the view to 900 but records
        // 800.
        RecordLongs(ZoomStatementOf(screenType), {kZoomCodePercentage, 0, RecordedZoomOf(screenType, 0, zoom).zoom});
    }
    SetWindowRedraw(true);
}

void ExecuteMultiPageSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DialogValues values(*args.GetItem(0));
    SetWindowRedraw(false);
    const ViewObject panes = ViewGlobal(u"Panes");
    const bool printView = ViewLong(*panes, u"ScreenType") == 3;
    // Any type other than the print view, draft included, works on the print-image setup and
    // records statement 321.
    const ViewObject setup = SetupOfScreenType(printView ? 3 : 2);
    const int32_t pages = values.Long(1);
    // The old count comes from the setup object and is read before the new one goes to "Panes", so
    // the comparison below cannot see the new count.
    const int32_t before = ViewLong(*setup, u"MultiPageNumber");
    SetViewLong(*panes, u"MultiPageNumber", pages);
    if (pages != before) {
        RequireMember(CallMethodByName(*ViewGlobal(u"Cursor"), u"Appear", nullptr, CMacroArgSpec().SetLong(1)));
    }
    const bool fit = values.IsOne(2);
    if (fit) {
        SetViewLong(*setup, u"ZoomSpecial", kFitPagesToWindow);
    } else if (ViewLong(*setup, u"ZoomSpecial") == kFitPagesToWindow) {
        // Clearing the fit option returns to the plain percentage only if the pages were fitted;
        // any other zoom kind is left alone.
        SetViewLong(*setup, u"ZoomSpecial", 0);
    }
    if (IsRecording()) {
        RecordLongs(printView ? kPrintPagesStatement : kImagePagesStatement, {pages});
        // 16 is the code of page kind 7 in the zoom code table, a kind recorded with a fixed 100
        // in place of its zoom.
        if (fit) RecordLongs(ZoomStatementOf(printView ? 3 : 2), {16, 0, 100});
    }
    SetWindowRedraw(true);
}

}  // namespace klib
