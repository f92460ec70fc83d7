/*
 * Starts the simple-drawing modes and keeps the name of the last one in the drawing record, from
 * which its button and edit mode can be found again. A start runs the start check, presses toolbox
 * buttons, clears the selection, enters the edit mode, remembers the name and shows the guidance.
 * Shape modes also write one EditSetup member before entering. Work on the drawing object runs
 * inside RunShowingControlError, whose answer is dropped.
 */
#include "library/drawing/drawing_mode_procedures.h"

#include <cstdint>
#include <string>

#include "library/commands/host_calls.h"
#include "library/drawing/drawing_guidance.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/drawing_modes.h"
#include "library/drawing/drawing_record.h"
#include "library/format/control_error_display.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/drawing_button_group.h"
#include "library/menus/toolbox_buttons.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kErrorButtons = 100;

// Row indexes of the modes each procedure starts.
enum ModeRow : int32_t {
    // These must match the row order behind DrawingModeAt. Only kLine has a number and the rest
    // count up from it, so kRect is 1 and kLines 13; a name inserted in the middle shifts all that
    // follow.
    kLine = 0, kRect, kRectRound, kCircle, kCircleHalf, kCircleQuarter, kEllipse, kEllipseHalf,
    kEllipseHalfVertical, kEllipseQuarter, kBoxCrossing, kBoxEnclosing, kFreeLine, kLines,
};

void PressButton(int32_t button) {
    // Table rows without a button hold kNoButton, so callers can pass a row's button unchecked.
    if (button != kNoButton) ChangeTBXCtrlTable_BmpBtn(button, true, nullptr);
}

void EnterEditMode(kelto::CDispatchPart& drawing, int32_t editMode) {
    static_cast<void>(CallMethodByName(drawing, u"EnterEditMode", nullptr, CMacroArgSpec().SetLong(editMode)));
}

// The selection cleared; false, the window's last error shown, when the drawing object refuses.
bool ClearSelection(kelto::CDispatchPart& drawing) {
    if (CallDrawingMethod(*SelectedFigures(drawing), u"ClearSelect") != 0) return true;
    // The error is read from the window straight after the refusal, before another call can
    // replace it.
    static_cast<void>(ShowErrorByCode(LongOnGlobal(u"Window", u"LastError"), nullptr, kErrorButtons, 0));
    return false;
}

std::u16string NameArgument(const CMacroArgs& args) { return TextOf(*args.GetItem(0)); }

void StartLineMode(const CMacroArgs& args, ModeRow row, bool pressButton) {
    // A failed check returns before a button, the drawing object or the record is touched.
    if (!FigureStartCheck()) return;
    const std::u16string name = NameArgument(args);
    const DrawingMode& mode = DrawingModeAt(row);
    static_cast<void>(RunShowingControlError([&] {
        if (pressButton) PressButton(mode.button);
        kelto::CDispatchPart& drawing = RequiredDrawObject();
        // This return leaves only the lambda. The edit mode is then not entered, and the record
        // keeps the earlier mode name.
        if (!ClearSelection(drawing)) return;
        EnterEditMode(drawing, mode.editMode);
        // The record gets the name the caller passed, while the guidance goes by the name in the
        // table row.
        RememberDrawingMode(name);
        DisplayDrawingGuidance(mode.name);
    }));
}

void ApplyFigureShape(const DrawingMode& mode) {
    static_cast<void>(RunShowingControlError([&] {
        kelto::CDispatchPart& drawing = RequiredDrawObject();
        // The selection edit mode skips the clearing, so figures already selected stay selected
        // when a box mode starts.
        if (mode.editMode != kSelectionEditMode && !ClearSelection(drawing)) return;
        // Written before the edit mode is entered, so the mode starts with the right shape.
        PutDrawingLong(*DrawingPart(drawing, u"EditSetup"), mode.shapeSetting, mode.shapeValue);
        EnterEditMode(drawing, mode.editMode);
        RememberDrawingMode(ShapeModeName(mode.editMode, mode.shapeValue));
    }));
}

void StartShapeMode(const CMacroArgs& args, ModeRow row) {
    if (!FigureStartCheck()) return;
    const std::u16string name = NameArgument(args);
    // Has to precede the presses below, which it would otherwise undo.
    ReleaseDrawingButtons();
    // Two rows are in play: the passed name decides which buttons go down, while the procedure's
    // fixed row decides the shape, edit mode and guidance. FigRectProcedure, for example, draws by
    // row 1 whatever name it is given.
    const DrawingMode& named = DrawingModeAt(FigureModeIndex(name));
    PressButton(named.groupButton);
    PressButton(named.button);
    const DrawingMode& own = DrawingModeAt(row);
    ApplyFigureShape(own);
    // Replaces the name ApplyFigureShape derived from the edit mode and shape value, so the
    // caller's own name is what a later run finds.
    RememberDrawingMode(name);
    DisplayDrawingGuidance(own.name);
}

}  // namespace

bool FigureStartCheck() {
    CMacroValue answer;
    CallProcedure(u"FigureStartCheck2", &answer, CMacroArgSpec().SetBool(0));
    return kelto::Dereferenced(answer).ToBool();
}

void RememberDrawingMode(std::u16string_view name) {
    CMacroValue columns;
    columns.MakeArray();
    CMacroValue text;
    SetTextValue(text, name);
    // Only column 1 is filled; the attribute columns from 2 up are not part of this save.
    SetArrayItemByIndex(*columns.GetArray(), 1, text);
    SaveDrawingColumns(columns);
}

void PressRememberedModeButton() {
    // Goes from the remembered name to its row index, then to the row, and from the row to the
    // button that stands for it on restoring.
    PressButton(RestoreButtonOf(DrawingModeAt(FigureModeIndex(RememberedModeName()))));
}

void ReenterRememberedMode() {
    const std::u16string name = RememberedModeName();
    static_cast<void>(RunShowingControlError([&] {
        PressRememberedModeButton();
        kelto::CDispatchPart& drawing = RequiredDrawObject();
        // With figures selected, only the button is pressed and the edit mode is not entered.
        if (!HasSelectedFigures(*SelectedFigures(drawing))) EnterEditMode(drawing, DrawingModeAt(FigureModeIndex(name)).editMode);
    }));
}

void FigureStartCheckProcedure(CMacroArgs&, CMacroValue& result) { result.SetBool(FigureStartCheck() ? 1 : 0); }

void FigureEndProcedure(CMacroArgs&, CMacroValue&) {
    CallProcedure(u"FigureModeEnd", nullptr, CMacroArgSpec().SetBool(1));
}

void FigLineProcedure(CMacroArgs& args, CMacroValue&) { StartLineMode(args, kLine, true); }
// Unlike the line mode, this and the next one press no toolbox button.
void FigFreeLineProcedure(CMacroArgs& args, CMacroValue&) { StartLineMode(args, kFreeLine, false); }
void FigLinesProcedure(CMacroArgs& args, CMacroValue&) { StartLineMode(args, kLines, false); }
void FigRectProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kRect); }
void FigRectRoundProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kRectRound); }
void FigCircleProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kCircle); }
void FigCircleHalfProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kCircleHalf); }
void FigCircleQuarterProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kCircleQuarter); }
void FigEllipseProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kEllipse); }
void FigEllipseHalfProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kEllipseHalf); }
void FigEllipseHalfVerticalProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kEllipseHalfVertical); }
void FigEllipseQuarterProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kEllipseQuarter); }
void FigBoxCrossingProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kBoxCrossing); }
void FigBoxEnclosingProcedure(CMacroArgs& args, CMacroValue&) { StartShapeMode(args, kBoxEnclosing); }

// The three differ in reach: this one only saves the name, the next only presses the remembered
// mode's button, and the last presses it and enters the mode as well.
void SetRegDataProcedure(CMacroArgs& args, CMacroValue&) { RememberDrawingMode(NameArgument(args)); }
void GetRegDataProcedure(CMacroArgs&, CMacroValue&) { PressRememberedModeButton(); }
void SetFigureModeProcedure(CMacroArgs&, CMacroValue&) { ReenterRememberedMode(); }

}  // namespace klib
