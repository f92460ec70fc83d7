#include "library/commands/window_activation.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/function_mode_events.h"
#include "library/commands/host_calls.h"
#include "library/commands/key_table.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_units.h"
#include "library/commands/selection_mode_switches.h"
#include "library/commands/status_guidance.h"
#include "library/commands/status_slots.h"
#include "library/file/deleted_errors.h"
#include "library/file/function_mode.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/information_display.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/chart_event_hooks.h"
#include "library/startup/function_key_row.h"
#include "library/startup/image_screen.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kActivateStatement = 1349;
constexpr int32_t kToolboxCommandLibrary = 15;
// The status object's InformActivate: what happened to the window.
constexpr int32_t kInformActivation = 2;

// The ruled-line object in use when the window was left: none, the drawing object (with its
// operation) or the line/column object (with its operation and execution mode).
enum class KeisenObjectKind : int32_t { kNone = 0, kMake = 1, kModify = 2 };
struct SavedKeisenState {
    KeisenObjectKind kind = KeisenObjectKind::kNone;
    int32_t operation = 0;
    int32_t execMode = 0;
};

struct ActivationState {
    int32_t savedMode = window_mode::kNone;
    bool hold = false;
    // The cursor's xvlV6Mode kept over the switch (0 to 2).
    int32_t cursorV6Mode = 0;
    // Kept from one deactivation in ruled-line mode to the next: not cleared by an activation.
    SavedKeisenState keisen;
    // The frame selection was switched off by the deactivation (and is to be switched on again).
    bool frameSelectSuspended = false;
};
ActivationState g_activation;

// Clears the hold however the deactivation ends.
class HoldScope {
public:
    explicit HoldScope(bool hold) { g_activation.hold = hold; }
    ~HoldScope() { g_activation.hold = false; }
    HoldScope(const HoldScope&) = delete;
    HoldScope& operator=(const HoldScope&) = delete;
};

bool IsPointingMode(int32_t mode) {
    return (mode >= window_mode::kKeisen && mode <= window_mode::kFrameSelect) || mode == window_mode::kFigure;
}

constexpr int32_t kMostCursorV6Mode = 2;

void SaveCursorV6Mode() {
    const int32_t mode = LongOnGlobal(u"Cursor", u"xvlV6Mode");
    g_activation.cursorV6Mode = mode >= 0 && mode <= kMostCursorV6Mode ? mode : 0;
}

void RestoreCursorV6Mode() { PutOnGlobal(u"Cursor", u"xvlV6Mode", CMacroArgSpec().SetLong(g_activation.cursorV6Mode)); }

int32_t LongOfWindowObject(const char16_t* object, const char16_t* member) {
    const plat::ComPtr<kelto::CDispatchPart> found = ObjectOnGlobal(u"Window", object);
    return found ? LongMemberOf(*found, member) : 0;
}

// The ruled-line object in use; the line/column object wins when both are there.
void SaveKeisenState() {
    SaveCursorV6Mode();
    if (BoolOnGlobal(u"Edit", u"KeisenMakeExist")) {
        g_activation.keisen = {KeisenObjectKind::kMake, LongOfWindowObject(u"KeisenMakeObject", u"Operation"), 0};
    }
    if (BoolOnGlobal(u"Edit", u"KeisenModifyExist")) {
        g_activation.keisen = {KeisenObjectKind::kModify, LongOfWindowObject(u"KeisenModifyObject", u"Operation"),
                               LongOfWindowObject(u"KeisenModifyObject", u"ExecMode")};
    }
}

// The saved object's operation started again. With none saved (no object was in use) the mode
// is not entered again: the window is back in ordinary input.
void ResumeKeisenState() {
    const SavedKeisenState& saved = g_activation.keisen;
    if (saved.kind == KeisenObjectKind::kMake) {
        CallProcedure(u"KEISENDRAW", nullptr, CMacroArgSpec().SetLong(saved.operation));
    } else if (saved.kind == KeisenObjectKind::kModify) {
        const int32_t kind = saved.operation == 1 ? saved.execMode : saved.execMode + 2;
        CallProcedure(u"KEISENLCOPERATION", nullptr, CMacroArgSpec().SetLong(kind));
    }
    RestoreCursorV6Mode();
}

// Function mode 6: the library's frame selection is switched off only while one runs.
void SuspendFrameSelection() {
    g_activation.frameSelectSuspended = SelectionState().parbFunctionMode == parb_mode::kFrameSelection;
    if (g_activation.frameSelectSuspended) SuspendFrameSelectMode();
    SaveCursorV6Mode();
}

// The suspension put the library's mode back to normal editing, so whether to resume is what the
// deactivation found, not the library's mode now.
void ResumeFrameSelection() {
    RestoreCursorV6Mode();
    if (g_activation.frameSelectSuspended) {
        ResumeFrameSelectMode();
    } else {
        EventFunctionIn(window_mode::kInput);
    }
    g_activation.frameSelectSuspended = false;
}

// The frame making under way: the chart feature, when present, keeps which kind it was.
void SaveFrameMaking() {
    if (const auto leave = InstalledChartEventHooks().frameMakeLeft) leave();
    SaveCursorV6Mode();
}

// The frame making the window left: a chart's resumes as a chart's, any other as a layout box.
// A recording is paused meanwhile (the re-entry's settings are no step of the macro) and goes on
// however the re-entry ends.
void ResumeFrameMaking() {
    const bool recording = IsRecording();
    if (recording) CallProcedure(u"CHUSHI", nullptr);
    try {
        const auto resume = InstalledChartEventHooks().frameMakeResumed;
        if (!resume || !resume()) CallProcedure(u"LAYOUTBOXDATASET", nullptr);
    } catch (...) {
        if (recording) CallProcedure(u"KIROKU", nullptr);
        throw;
    }
    if (recording) CallProcedure(u"KIROKU", nullptr);
    RestoreCursorV6Mode();
}

// The status-bar slots of the text's modes, hidden while an embedded chart is active.
constexpr const char16_t* kSlotsHiddenForChart[] = {
    u"RIGHT",    u"RIGHT2",  u"ComHistory", u"Guidance", u"Guidance2", u"Kei_1",   u"Kei_2",   u"Kei_LCO", u"Kei_3",
    u"Kei_4",    u"Kei_5",   u"LINE",       u"PATTERN",  u"FUNC2_COL", u"FUNC2_1", u"FUNC2_2", u"FUNC2_3", u"RANGE"};
constexpr int32_t kRangeGrayoutQueue = 203;
constexpr int32_t kPointGrayoutQueue = 205;

// The window came back with an embedded chart active: a range or point selection the window
// left is let go, and the status bar and keys are those of the chart.
void EnterChartWindowState() {
    const int32_t saved = g_activation.savedMode;
    if (saved == window_mode::kRange || saved == window_mode::kPoint) {
        CallProcedure(u"RESETGRAYOUTMODE", nullptr,
                      CMacroArgSpec().SetLong(saved == window_mode::kRange ? kRangeGrayoutQueue : kPointGrayoutQueue));
        PutRevolve(0);
    }
    g_activation.savedMode = window_mode::kChart;
    HideModeInputMode();
    CallProcedure(u"HIDEINFORMATION_STBAR", nullptr);
    static_cast<void>(SetKeyTableAssign(1));
    HideFunctionKey();
    for (const char16_t* slot : kSlotsHiddenForChart) HideStatusBarSlot(slot);
}

void InformActivate(int32_t active) {
    CallOnGlobal(u"KeltoStatus", u"InformActivate", nullptr, CMacroArgSpec().SetLong(kInformActivation),
                 CMacroArgSpec().SetLong(active), CMacroArgSpec().SetLong(LongOnGlobal(u"Window", u"WindowHandle")));
}

bool IsPresearchActive(int32_t status) { return status == 1 || status == 2; }

int32_t SummarizerStatus() {
    const plat::ComPtr<kelto::CDispatchPart> summarizer = ObjectOnGlobal(u"Document", u"SummarizerInterface");
    CMacroValue status;
    if (!summarizer || !GetPropertyByName(*summarizer, u"Status", status)) return 0;
    return kelto::Dereferenced(status).ToLong();
}

void SummarizePresearch(int32_t first, int32_t second) {
    CallProcedure(u"SUMMARIZEPRESEARCH", nullptr, CMacroArgSpec().SetBool(first), CMacroArgSpec().SetBool(second));
}

void SgmlPresearch(int32_t flag) { CallProcedure(u"SGMLPRESEARCH", nullptr, CMacroArgSpec().SetBool(flag)); }

void RecordActivation() {
    const plat::ComPtr<kelto::CDispatchPart> window = GetGlobalObject(u"Window");
    if (!window) return;
    CMacroValue caption;
    static_cast<void>(GetPropertyByName(*window, u"Caption", caption));
    CMacroValue arguments;
    arguments.MakeArray();
    arguments.GetArray()->Slot(kelto::MacroArray::Key{1}).Copy(kelto::Dereferenced(caption));
    CallProcedure(u"RECORDMACRO", nullptr, CMacroArgSpec().SetLong(kActivateStatement),
                  CMacroArgSpec().SetValueRef(&arguments));
}

void ShowInputState() {
    DisplayModeInputMode();
    ShowCharInformation();
    ShowInputStyleAll();
}

void ReenterSavedMode() {
    switch (g_activation.savedMode) {
        case window_mode::kInput: ShowInputState(); break;
        case window_mode::kKeisen: ResumeKeisenState(); break;
        case window_mode::kFrameSelect: ResumeFrameSelection(); break;
        case window_mode::kRange: ResumeRangeMode(); break;
        case window_mode::kLayoutBox: ResumeFrameMaking(); break;
        case window_mode::kPoint:
            ResumePointMode();
            CallProcedure(u"OBJFRAMEMAKEDATASETUP", nullptr);
            break;
        case window_mode::kFigure: {
            CMacroValue started;
            CallProcedure(u"FigureStartCheck2", &started, CMacroArgSpec().SetBool(1));
            if (kelto::Dereferenced(started).ToBool()) {
                CallProcedure(u"GETREGDATA", nullptr);
            } else {
                EventFunctionIn(window_mode::kInput);
            }
            break;
        }
        default: break;
    }
}

void ShowRangeSlots() {
    const int32_t ranges = LongOnGlobal(u"Ranges", u"Count");
    const bool selecting = LongOnGlobal(u"Cursor", u"AsSelectRange") == 1;
    if (ranges < 1 && !selecting) return;
    const char16_t* word = EditionIndex() == host_edition::kHome ? u"範囲" : u"はんい";
    CallProcedure(u"XVLTLDISPLAYMODE", nullptr, CMacroArgSpec().SetWide(u"Bef_Range1"), CMacroArgSpec().SetWide(word));
    if (!selecting) return;
    const std::u16string unit(RangeUnitText(LongOnGlobal(u"Document", u"UnitRange")));
    CallProcedure(u"XVLTLDISPLAYMODE", nullptr, CMacroArgSpec().SetWide(u"Bef_Range2"),
                  CMacroArgSpec().SetWide(unit.c_str()));
}

// The toolbox and screen buttons brought in line with the window now active.
void RefreshToolbox() {
    RefreshSchoolScreen();
    CallProcedure(u"CHANGETBX_SCREENMODE", nullptr);
    CallProcedure(u"CHANGETBX_SCREENTYPE", nullptr);
    CallProcedure(u"SETTBXCTRLTABLE_PARASTYLE", nullptr);
}

// The toolbox's dialog-like controls are refreshed by a procedure of a command library.
void RunToolboxDialogLikeRefresh() {
    const CMacroArgSpec kind = CMacroArgSpec().SetLong(kToolboxCommandLibrary);
    CallProcedure(u"LOADCOMMANDLIBRARY", nullptr, kind);
    try {
        CallProcedure(u"ChangeTBXlikeDialog", nullptr);
    } catch (...) {
        CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, kind);
        throw;
    }
    CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, kind);
}

// The frame decoration starts from the first value the frame-decoration dialog saved; before the
// dialog has saved any, the document keeps its own.
void SetFrameDecoration() {
    CMacroValue decoration;
    CallProcedure(u"GETFIRSTVALUEOFWKZR", &decoration);
    if (kelto::IsEmptyValue(kelto::Dereferenced(decoration))) return;
    if (const plat::ComPtr<kelto::CDispatchPart> setup = ObjectOnGlobal(u"Document", u"FrameSetup")) {
        static_cast<void>(PutPropertyByName(*setup, u"Decoration", CMacroArgSpec().SetValueRef(&decoration)));
    }
}

}  // namespace

bool DeactivationHold() { return g_activation.hold; }
int32_t SavedFunctionMode() { return g_activation.savedMode; }
void ClearWindowActivationState() { g_activation = ActivationState{}; }

void EventDeactivate() {
    if (!GetGlobalObject(u"Document")) {
        g_activation.savedMode = window_mode::kNone;
        return;
    }
    const int32_t mode = GetFunctionMode();
    InformActivate(0);
    g_activation.savedMode = mode;
    const HoldScope hold(IsPointingMode(mode));
    switch (mode) {
        case window_mode::kKeisen: SaveKeisenState(); break;
        case window_mode::kRange: SuspendRangeMode(); break;
        case window_mode::kPoint: SuspendPointMode(); break;
        case window_mode::kFrameSelect: SuspendFrameSelection(); break;
        case window_mode::kLayoutBox: SaveFrameMaking(); break;
        case window_mode::kFigure: CallProcedure(u"FigureModeEnd", nullptr, CMacroArgSpec().SetBool(0)); break;
        case window_mode::kChart: HideComHistoryEx(); break;
        default: break;
    }
    // The document's structured-text and summary searches are told of the window's change; a
    // failure there does not stop the activation.
    static_cast<void>(RunDeletingErrors([] {
        if (IsPresearchActive(LongOnGlobal(u"Document", u"SGMLMode"))) SgmlPresearch(0);
        if (IsPresearchActive(SummarizerStatus())) SummarizePresearch(0, 1);
    }));
    HideStatusBarSlot(u"Bef_Range1");
    HideStatusBarSlot(u"Bef_Range2");
    if (mode != window_mode::kNone && mode != window_mode::kChart) CancelFunctionMode();
    if (const auto leave = InstalledChartEventHooks().windowDeactivated) leave();
}

void EventActivate() {
    InformActivate(1);
    if (const auto reactivate = InstalledChartEventHooks().windowActivated) reactivate();
    if (IsRecording()) {
        if (!GetGlobalObject(u"Window")) return;
        RecordActivation();
    }
    if (GetFunctionMode() == window_mode::kChart) {
        EnterChartWindowState();
    } else if (g_activation.savedMode == window_mode::kChart) {
        g_activation.savedMode = window_mode::kInput;
        static_cast<void>(SetKeyTableAssign(1));
    }
    ReenterSavedMode();
    const int32_t saved = g_activation.savedMode;
    if (BoolOnGlobal(u"Document", u"FieldMode") &&
        (saved == window_mode::kKeisen || saved == window_mode::kLayoutBox || saved == window_mode::kFigure)) {
        g_activation.hold = false;
        CancelFunctionMode();
    }
    // The document's structured-text and summary searches are told of the window's change; a
    // failure there does not stop the activation.
    static_cast<void>(RunDeletingErrors([] {
        if (IsPresearchActive(LongOnGlobal(u"Document", u"SGMLMode"))) {
            SgmlPresearch(0);
            SgmlPresearch(1);
        }
        if (IsPresearchActive(SummarizerStatus())) {
            SummarizePresearch(0, 0);
            if (GetFunctionMode() != window_mode::kChart) SummarizePresearch(1, 1);
        }
    }));
    g_activation.savedMode = window_mode::kNone;
    RefreshToolbox();
    RunToolboxDialogLikeRefresh();
    ShowRangeSlots();
    SetFrameDecoration();
}

void GetFirstValueOfWkzr(kelto::CMacroValue& result) {
    CMacroValue request, data;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), u"枠飾り");
    CallProcedure(u"GETDIALOGDATA", &data, CMacroArgSpec().SetValueRef(&request));
    result.Clear();
    if (const CMacroValue* kept = ArrayElement(data, 2)) {
        if (const CMacroValue* first = ArrayElement(*kept, 1)) result.Copy(kelto::Dereferenced(*first));
    }
}

void EventDeactivateProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { EventDeactivate(); }
void GetFirstValueOfWkzrProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetFirstValueOfWkzr(result); }
void EventActivateProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { EventActivate(); }

}  // namespace klib
