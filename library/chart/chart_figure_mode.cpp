/*
 * Runs figure drawing inside the active chart, from the start of the mode through the choice of
 * shape and attributes to its end. The drawing commands first call `StartChartFigureMode`, which
 * does nothing when the chart is already in figure mode and otherwise obtains the drawing object
 * and restores its saved attributes. They then set the edit mode and keep toolbox buttons, status
 * texts and the saved mode in step with it. The saved mode and attributes outlive the drawing
 * object, so a later start resumes where the last one ended. `EndChartFigureMode` saves the
 * attributes before it lets the object go.
 */
#include "library/chart/chart_figure_mode.h"

#include <string>

#include "common/macro_string.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_drawing_object.h"
#include "library/chart/chart_figure_memory.h"
#include "library/chart/chart_figure_records.h"
#include "library/chart/chart_figure_setters.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_state_procedures.h"
#include "library/commands/host_calls.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/status_guidance.h"
#include "library/drawing/drawing_guidance.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_combos.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_display.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kLineMode = 1;
constexpr int32_t kRectangleMode = 2;
constexpr int32_t kCircleMode = 3;
constexpr int32_t kEllipseMode = 4;
constexpr int32_t kLinesMode = 5;
// Upper bound of the edit modes tested in `CheckChartFigureSelected`; 6 itself has no row in the
// mode table.
constexpr int32_t kLastShapeEditMode = 6;
constexpr int32_t kBringToFrontMode = 7;

constexpr int32_t kFigureModeButton = 790;
constexpr int32_t kArrowSideList = 796;
// Buttons of which one at a time is shown pressed. 790 is left out because it stays pressed for as
// long as figure mode lasts, and 796 because it is the arrow side list.
constexpr int32_t kChartModeButtons[] = {791, 792, 793, 794, 795, 798, 799};
constexpr int32_t kNoFigureSelected = 0x03061D7E;
constexpr int32_t kLastErrorButtons = 100;
constexpr int32_t kFirstCodedMessage = 0x10000;
constexpr int32_t kFirstSchoolEdition = 2;
constexpr int32_t kSecondSchoolEdition = 3;
constexpr int32_t kLastArrowSideChoice = 3;
constexpr int32_t kArrowDialogChoice = 4;

struct ChartFigureModeRow {
    int32_t mode;
    std::u16string_view command;
    std::u16string_view statusName;
    // 0 when the mode has no button of its own.
    int32_t button;
    const char16_t* setup;  // the `EditSetup` member the option goes to; null for none
};

constexpr ChartFigureModeRow kChartFigureModes[] = {
    {kLineMode, u"ｸﾞﾗﾌ簡易作図直線", u"直線", 791, nullptr},
    {kRectangleMode, u"ｸﾞﾗﾌ簡易作図長方形", u"長方形", 792, u"RoundCorners"},
    {kCircleMode, u"ｸﾞﾗﾌ簡易作図円", u"円", 793, u"CircleShape"},
    {kEllipseMode, u"ｸﾞﾗﾌ簡易作図楕円", u"楕円", 794, u"EllipseShape"},
    {kLinesMode, u"ｸﾞﾗﾌ簡易作図連続直線", u"連続直線", 795, nullptr},
    {kBringToFrontMode, u"ｸﾞﾗﾌ簡易作図図形上下", u"", 0, nullptr},
    {kChartFigureSelectMode, u"ｸﾞﾗﾌ簡易作図図形指定", u"ﾎﾞｯｸｽ掛", 798, u"SelectMethod"},
};

// Null for a mode without a row, such as 0 when no mode was ever saved. Callers that dereference
// the result directly must pass a mode that is in the table.
const ChartFigureModeRow* ChartFigureModeOf(int32_t mode) {
    for (const ChartFigureModeRow& row : kChartFigureModes) {
        if (row.mode == mode) return &row;
    }
    return nullptr;
}

void RunChartCommand(std::u16string_view name) {
    CommandSetRun(kelto::CMacroString::ConstructFromWide(std::u16string(name).c_str()), command_name_kind::kWritten);
}

void RunSavedModeCommand() {
    const std::u16string_view command = ChartFigureCommandName(SavedChartFigureMode());
    // A saved mode without a row gives an empty name, and then no command is run.
    if (!command.empty()) RunChartCommand(command);
}

void PressChartButton(int32_t button) {
    if (HasToolboxControls(button)) ChangeTBXCtrlTable_BmpBtn(button, true, nullptr);
}

// The keyboard focus back to the document window, when the host has both objects.
void ReturnChartFocus() {
    const plat::ComPtr<kelto::CDispatchPart> window = GetGlobalObject(u"Window");
    const plat::ComPtr<kelto::CDispatchPart> status = GetGlobalObject(u"KeltoStatus");
    if (!window || !status) return;
    static_cast<void>(CallMethodByName(*status, u"SetFocus", nullptr,
                                       CMacroArgSpec().SetLong(LongMemberOf(*window, u"WindowHandle"))));
}

// The window's last error, shown when it is a message code.
void ShowChartLastError() {
    const int32_t code = LongOnGlobal(u"Window", u"LastError");
    // Codes below 0x10000 (65536) are passed over silently, 0 among them.
    if (code >= kFirstCodedMessage) static_cast<void>(ShowErrorByCode(code, nullptr, kLastErrorButtons, 0));
}

void ShowChartFigureGuidance(int32_t mode) {
    if (mode == kBringToFrontMode || mode == kChartFigureSelectMode) {
        DisplayGuidance(u"図形を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)");
        DisplayMode_Right(u"Ctrl:連続");
        return;
    }
    const int32_t edition = EditionIndex();
    const bool school = edition == kFirstSchoolEdition || edition == kSecondSchoolEdition;
    DisplayGuidance(school ? u"始点をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)" : u"始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)");
    DisplayMode_Right(u"Ctrl:同始点");
}

void ShowChartFigureModeName(int32_t mode) {
    HideDrawingModeTexts();
    const ChartFigureModeRow* row = ChartFigureModeOf(mode);
    xvlTLDisplayMode(u"Func2_1", row ? row->statusName : std::u16string_view());
}

void EnterChartEditMode(kelto::CDispatchPart& drawing, int32_t mode) {
    static_cast<void>(CallMethodByName(drawing, u"EnterEditMode", nullptr, CMacroArgSpec().SetLong(mode)));
}

void ShowNoFigureSelected() {
    CallProcedure(u"TVL_GUIDANCEMSGBOX", nullptr, CMacroArgSpec().SetLong(kNoFigureSelected), CMacroArgSpec().SetObject(nullptr));
}

bool ChartFiguresSelected(kelto::CDispatchPart& drawing) { return HasSelectedFigures(*SelectedFigures(drawing)); }

// The saved mode's name shown and, with nothing selected, its edit mode entered.
void ResumeChartFigureMode(kelto::CDispatchPart& drawing) {
    // Only the saved mode is resumed, and an existing selection suppresses `EnterEditMode`, so the
    // selected figures are not disturbed by a change of mode.
    const int32_t mode = SavedChartFigureMode();
    ShowChartFigureModeName(mode);
    if (!ChartFiguresSelected(drawing)) EnterChartEditMode(drawing, mode);
}

// The selection cleared; false, the window's last error shown, when the chart refuses.
bool ClearChartFigureSelection(kelto::CDispatchPart& drawing) {
    // `ClearSelect` reports success with a non-zero value, the reverse of `OpenChartDialog`, where
    // 0 means accepted.
    if (CallDrawingMethod(*SelectedFigures(drawing), u"ClearSelect") != 0) return true;
    ShowChartLastError();
    return false;
}

void StartChartLineMode(int32_t mode) {
    if (GetActiveChartObject() == nullptr) return;
    StartChartFigureMode();
    ShowChartFigureModeName(mode);
    kelto::CDispatchPart& drawing = RequiredChartDrawingObject();
    // The new mode is stored and its button pressed only once the selection could be cleared; when
    // the chart refuses, the saved mode and the buttons stay as they were. The focus goes back to
    // the document either way.
    if (ClearChartFigureSelection(drawing)) {
        EnterChartEditMode(drawing, mode);
        StoreChartFigureMode(mode);
        ShowChartFigureGuidance(mode);
        ResetChartFigureButtons();
        PressChartButton(ChartFigureModeOf(mode)->button);
    }
    ReturnChartFocus();
}

// `option` has two meanings. For a mode with a `setup` member it is the value put there and the
// button comes from the row: option 1 with mode 3 sets `CircleShape` to 1 and presses 793. For the
// other modes it is the button number itself, so option 791 with mode 1 presses 791.
void ChartFigureMain(int32_t option, int32_t mode) {
    kelto::CDispatchPart& drawing = RequiredChartDrawingObject();
    // Select mode keeps the figures already selected; every other mode starts with none, and
    // nothing is changed or stored when the chart refuses to clear them.
    if (mode != kChartFigureSelectMode && !ClearChartFigureSelection(drawing)) return;
    const ChartFigureModeRow* row = ChartFigureModeOf(mode);
    int32_t button = option;
    if (row != nullptr && row->setup != nullptr) {
        PutDrawingLong(*DrawingPart(drawing, u"EditSetup"), row->setup, option);
        button = row->button;
    }
    EnterChartEditMode(drawing, mode);
    ShowChartFigureModeName(mode);
    StoreChartFigureMode(mode);
    // With button 0 the mode is entered and stored, but the buttons keep their present state.
    if (button == 0) return;
    ResetChartFigureButtons();
    PressChartButton(button);
}

void StartChartShapeMode(int32_t option, int32_t mode) {
    if (GetActiveChartObject() == nullptr) return;
    StartChartFigureMode();
    ChartFigureMain(option, mode);
    ShowChartFigureGuidance(mode);
    ReturnChartFocus();
}

// True when figures are selected. Otherwise the user is told so and, from edit modes 1 to 6 or
// select mode, the select command is started so that a figure can be picked next.
bool CheckChartFigureSelected(kelto::CDispatchPart& drawing) {
    ShowChartFigureModeName(SavedChartFigureMode());
    ResumeChartFigureMode(drawing);
    if (ChartFiguresSelected(drawing)) return true;
    ShowNoFigureSelected();
    const int32_t editMode = CallDrawingMethod(drawing, u"GetEditMode");
    if ((editMode >= kLineMode && editMode <= kLastShapeEditMode) || editMode == kChartFigureSelectMode) {
        RunChartCommand(ChartFigureCommandName(kChartFigureSelectMode));
    }
    return false;
}

// Decides whether an attribute may be changed now. Edit mode 0 counts as a failure and shows the
// window's last error; select mode needs a selected figure; a shape mode passes without one.
bool CheckChartEditMode(kelto::CDispatchPart& drawing) {
    const int32_t editMode = CallDrawingMethod(drawing, u"GetEditMode");
    if (editMode == 0) {
        ShowChartLastError();
        return false;
    }
    if (editMode == kChartFigureSelectMode && !ChartFiguresSelected(drawing)) {
        ShowNoFigureSelected();
        return false;
    }
    return true;
}

// Without a drawing object held, a remembered figure selection becomes the straight line.
void EnsureChartLineMode() {
    if (SavedChartFigureMode() != kChartFigureSelectMode) return;
    StoreChartFigureMode(kLineMode);
    RunChartCommand(ChartFigureCommandName(kLineMode));
    ShowChartFigureModeName(kLineMode);
}

// A record (an array) only: an attribute record never written applies nothing.
bool IsRecord(const CMacroValue& record) { return record.GetType() == kelto::macro_type::kArray; }

// Choices 1 to 3 set the arrow side directly, 4 asks through the arrow dialog, and any other value
// changes no arrow setting.
void SetChartArrowSide(kelto::CDispatchPart& chart, int32_t choice) {
    OpenChartUndoStep(chart);
    // This has to precede `StartChartFigureMode`, which resumes the saved mode. If that were
    // select mode with nothing selected, `CheckChartEditMode` would refuse the change; with the
    // straight line stored instead, it can go through.
    if (GetChartDrawingObject() == nullptr) EnsureChartLineMode();
    StartChartFigureMode();
    SuspendChartUpdating(chart);
    kelto::CDispatchPart& drawing = RequiredChartDrawingObject();
    if (!CheckChartEditMode(drawing)) return;
    if (choice >= 1 && choice <= kLastArrowSideChoice) {
        CMacroValue record;
        ReadChartArrowStyle(record);
        // The list counts from 1 and the stored side from 0: choice 3 is kept as 2.
        // `StartChartFigureMode` adds the 1 back when it sets the list.
        PutKeyedLong(record, u"SIDE", choice - 1);
        ApplyChartArrowStyle(record);
        // The record is updated in either case; the drawing object's own `ArrowStyle` is written
        // here only when there are selected figures to change.
        if (ChartFiguresSelected(drawing)) PutDrawingLong(*DrawingPart(drawing, u"ArrowStyle"), u"ArrowSide", choice - 1);
    } else if (choice == kArrowDialogChoice) {
        CMacroValue none;
        // A non-zero result ends the command before any arrow record is applied.
        if (OpenChartDialog(u"G_Arrow", none, false) != 0) return;
        CMacroValue record;
        CopyChartArrowRecord(record);
        if (IsRecord(record)) ApplyChartArrowStyle(record);
    }
}

// Applies what the attribute dialog left in the figure and line style records. The two are checked
// separately, so one can be applied while the other was never written.
void ApplyChartAttributeRecords() {
    CMacroValue figure;
    CopyChartFigureRecord(figure);
    if (IsRecord(figure)) {
        CMacroValue elements[5];
        for (int32_t i = 0; i < 5; ++i) {
            // The record counts from 1 and the local array from 0, so `elements[4]` is the
            // record's item 5.
            static_cast<void>(GetArrayItem(figure, elements[i], CMacroArgSpec().SetLong(i + 1)));
        }
        ApplyChartFigureAttributes(kelto::Dereferenced(elements[0]).ToLong(), kelto::Dereferenced(elements[1]),
                                   kelto::Dereferenced(elements[2]), kelto::Dereferenced(elements[3]).ToLong(),
                                   kelto::Dereferenced(elements[4]).ToLong());
    }
    CMacroValue line;
    CopyChartLineStyleRecord(line);
    if (IsRecord(line)) ApplyChartLineStyle(line);
}

void EndChartFigureMode() {
    ResetChartFigureButtons();
    if (HasToolboxControls(kFigureModeButton)) ChangeTBXCtrlTable_BmpBtn(kFigureModeButton, false, nullptr);
    // The attributes must be read while the object is still held, before the next line drops it
    // and `FigureEnd` closes the mode on the chart. They are what the next `StartChartFigureMode`
    // restores.
    if (kelto::CDispatchPart* drawing = GetChartDrawingObject()) SaveChartFigureAttributes(*drawing);
    SetChartDrawingObject(nullptr);
    HideDrawingModeTexts();
    HideComHistory();
    HideGuidance();
    HideMode_Right();
    if (kelto::CDispatchPart* chart = GetActiveChartObject()) CallPlainMethod(*chart, u"FigureEnd");
}

}  // namespace

std::u16string_view ChartFigureCommandName(int32_t mode) {
    const ChartFigureModeRow* row = ChartFigureModeOf(mode);
    return row ? row->command : std::u16string_view();
}

void ResetChartFigureButtons() {
    for (const int32_t button : kChartModeButtons) ChangeTBXCtrlTable_BmpBtn(button, false, nullptr);
}

void StartChartFigureMode() {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    // Makes the call repeatable: a non-zero `FigureExist` means that the mode is already running,
    // and a second start would put the saved attributes over the current ones.
    if (chart == nullptr || ReadLongMember(*chart, u"FigureExist") != 0) return;
    static_cast<void>(SetToolboxDisplay(u"グラフ作図", true));
    PressChartButton(kFigureModeButton);
    static_cast<void>(CallMethodByName(*chart, u"FigureStart", nullptr, CMacroArgSpec().SetLong(1)));
    const plat::ComPtr<kelto::CDispatchPart> figure = DrawingPart(*chart, u"Figure");
    // Registered straight after `FigureStart`, since the commands that called this function fetch
    // the object through `RequiredChartDrawingObject`.
    SetChartDrawingObject(figure.Get());
    DisplayMode_Right(u"Ctrl:同心円");
    RestoreChartFigureAttributes(*figure);
    ResumeChartFigureMode(*figure);
    // Read after the restore, so the list shows the remembered side: a stored side of 0 selects
    // entry 1.
    const int32_t side = ReadDrawingLong(*DrawingPart(*figure, u"ArrowStyle"), u"ArrowSide");
    ChangeControlListCaption(kArrowSideList, static_cast<int16_t>(side + 1));
}

void EnterChartFigureSelectMode() {
    HideComHistory();
    ResetChartFigureButtons();
    PressChartButton(ChartFigureModeOf(kChartFigureSelectMode)->button);
    // The record is written only when the mode really changes.
    if (SavedChartFigureMode() != kChartFigureSelectMode) StoreChartFigureMode(kChartFigureSelectMode);
    RunChartCommand(ChartFigureCommandName(kChartFigureSelectMode));
    ShowChartFigureModeName(kChartFigureSelectMode);
}

void ChartFigureStartCheckProcedure(CMacroArgs&, CMacroValue& result) {
    StartChartFigureMode();
    // The answer is true even when there is no active chart, so it does not tell whether figure
    // mode was started.
    result.SetBool(true);
}

// The option comes first and the mode second, in the order `ChartFigureMain` takes them.
void ChartFigureMainProcedure(CMacroArgs& args, CMacroValue&) { ChartFigureMain(LongArgumentAt(args, 0), LongArgumentAt(args, 1)); }

void ChartFigureModeEndProcedure(CMacroArgs&, CMacroValue&) { EndChartFigureMode(); }

void ChartDrawModeProcedure(CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (chart == nullptr) return;
    // The command works as a switch: a chart already in figure mode leaves it, otherwise the
    // command of the saved mode is run.
    if (ReadLongMember(*chart, u"FigureExist") != 0) return EndChartFigureMode();
    RunSavedModeCommand();
}

void ChartDrawStraightProcedure(CMacroArgs&, CMacroValue&) { StartChartLineMode(kLineMode); }
void ChartDrawLinesProcedure(CMacroArgs&, CMacroValue&) { StartChartLineMode(kLinesMode); }
// The first argument is the `EditSetup` value for the mode's row: 0 for `RoundCorners` here, 1 for
// `CircleShape` and `EllipseShape`, and 2 for `SelectMethod`.
void ChartDrawRectangleProcedure(CMacroArgs&, CMacroValue&) { StartChartShapeMode(0, kRectangleMode); }
void ChartDrawCircleProcedure(CMacroArgs&, CMacroValue&) { StartChartShapeMode(1, kCircleMode); }
void ChartDrawEllipseProcedure(CMacroArgs&, CMacroValue&) { StartChartShapeMode(1, kEllipseMode); }
void ChartDrawSelectProcedure(CMacroArgs&, CMacroValue&) { StartChartShapeMode(2, kChartFigureSelectMode); }

void ChartDrawBringToFrontProcedure(CMacroArgs&, CMacroValue&) {
    if (GetActiveChartObject() == nullptr) return;
    StartChartFigureMode();
    kelto::CDispatchPart& drawing = RequiredChartDrawingObject();
    if (!CheckChartFigureSelected(drawing)) return;
    // Select mode is the one mode `ChartFigureMain` enters without clearing the selection, which
    // matters because the selected figures are fetched only after this.
    RunChartCommand(ChartFigureCommandName(kChartFigureSelectMode));
    DisplayChartWaitCursor(true);
    const plat::ComPtr<kelto::CDispatchPart> figures = SelectedFigures(drawing);
    ShowChartFigureGuidance(kBringToFrontMode);
    static_cast<void>(CallDrawingMethod(*figures, u"BringToFront"));
    DisplayChartWaitCursor(false);
    ReturnChartFocus();
}

void ChartDrawAttributeProcedure(CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (chart == nullptr) return;
    StartChartFigureMode();
    ShowChartFigureModeName(SavedChartFigureMode());
    CMacroValue data;
    data.MakeArray();
    // The dialog gets the remembered value in item (3, 1) and returns it in the same place. It is
    // taken over below only when the dialog was accepted.
    PutDialogItem(data, 3, 1, CMacroArgSpec().SetLong(ChartDrawingDialogValue()));
    if (OpenChartDialog(u"G_FIGATR", data, false) == 0) {
        DisplayChartWaitCursor(true);
        // Opened only after the dialog is accepted, so a cancelled dialog leaves no undo step.
        OpenChartUndoStep(*chart);
        if (const CMacroValue* memory = DialogItem(data, 3, 1)) ChartDrawingDialogValue() = memory->ToLong();
        SuspendChartUpdating(*chart);
        ApplyChartAttributeRecords();
        DisplayChartWaitCursor(false);
    }
    // Reached after a cancelled dialog too, so that drawing goes on in the saved mode.
    RunSavedModeCommand();
}

void ChartSetArrowInfoProcedure(CMacroArgs& args, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (chart == nullptr) return;
    SetChartArrowSide(*chart, LongArgumentAt(args, 0));
    ReturnChartFocus();
}

}  // namespace klib
