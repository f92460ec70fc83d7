/*
 * Starts, switches and ends ruled-line mode by steering two automation objects of the control, one
 * for drawing and one for line or column operations. Each start deletes the object of the other
 * kind, fetches or creates its own, fills it from the stored dialog data, then updates buttons,
 * key table and macro recording. The remembered operation lets the menu switch and the settings
 * dialog resume the last drawing operation. Both starts run inside RunShowingControlError and
 * return nothing, so later code looks at the window property again to learn whether an object
 * exists.
 */
#include "library/keisenmode/keisen_mode_entry.h"

#include "library/commands/host_calls.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/control_error_display.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/keisenmode/keisen_mode_guidance.h"
#include "library/keisenmode/keisen_mode_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kMakeCreatedButton = 384;
constexpr int32_t kEndStatement = 22;
// Indexed by kind - 1: kinds 1 and 2 are the line operations, kinds 3 and 4 the column operations.
constexpr int32_t kLcButtons[] = {392, 393, 395, 396};

// The commands of the mode switch by remembered operation; edition 2 has no "線種変更".
constexpr const char16_t* kSwitchCommands[] = {u"罫線", u"軌跡", u"括弧", u"斜線", u"線種変更", u"罫線の消去"};
constexpr const char16_t* kSchoolLowerSwitchCommands[] = {u"罫線", u"軌跡", u"括弧", u"斜線", u"罫線の消去"};

// The same number can name different commands: operation 5 gives "罫線の消去" in edition 2 but "線種変更"
// elsewhere, where erasing is operation 6. A number outside the edition's list gives null, which
// the caller must test before use.
const char16_t* SwitchCommand(int32_t operation) {
    if (EditionIndex() == 2) {
        return operation >= 1 && operation <= 5 ? kSchoolLowerSwitchCommands[operation - 1] : nullptr;
    }
    return operation >= 1 && operation <= 6 ? kSwitchCommands[operation - 1] : nullptr;
}

// Only an answer of exactly 1 from GetGrayoutStatus counts as available; any other number means
// the command cannot be chosen now.
bool CommandAvailable(const char16_t* command) {
    CMacroValue name;
    SetTextValue(name, command);
    CMacroValue answer;
    CallOnGlobal(u"KeltoStatus", u"GetGrayoutStatus", &answer, CMacroArgSpec().SetValueRef(&name),
                 CMacroArgSpec().SetLong(1));
    return kelto::Dereferenced(answer).ToLong() == 1;
}

void RunCommand(const char16_t* command) {
    CMacroValue name;
    SetTextValue(name, command);
    CallProcedure(u"COMMANDSETRUN", nullptr, CMacroArgSpec().SetValueRef(&name), CMacroArgSpec().SetLong(1));
}

// Without a Cursor object neither position is written.
void PutCursorPositions(int32_t line, int32_t column) {
    if (const KeisenObject cursor = GetGlobalObject(u"Cursor")) {
        PutLongMember(*cursor, u"KeisenLinePosition", line);
        PutLongMember(*cursor, u"KeisenColumnPosition", column);
    }
}

void AssignKeyTable(int32_t table) { CallProcedure(u"SETKEYTABLEASSIGN", nullptr, CMacroArgSpec().SetLong(table)); }

// Operations 1 and 5 have tables of their own; every other number, even one out of range, gets
// 521.
int32_t KeyTableOfOperation(int32_t operation) { return operation == 1 ? 520 : operation == 5 ? 522 : 521; }

// The drawing object in use, made when the control holds none (button 384 pressed then).
KeisenObject DrawingObjectFor(int32_t operation) {
    // The hold spans the lookup and the creation and is released before returning, so a new early
    // return between the two calls would leave it set.
    SetGuidanceRefreshHold(1);
    KeisenObject make;
    // An existing object is reused as it is, so its Operation may still be that of the previous
    // command; DrawSteps overwrites it. The result is null when Edit is missing or the creation
    // call fails, and callers test for that.
    if (KeisenMakeExists()) {
        make = WindowKeisenObject(kKeisenMakeProperty);
    } else if (const KeisenObject edit = GetGlobalObject(u"Edit")) {
        CMacroValue made;
        if (CallMethodByName(*edit, u"CreateKeisenMake", &made, CMacroArgSpec().SetLong(operation))) {
            make = ObjectOf(made);
            SetWindowKeisenObject(kKeisenMakeProperty, make);
            SetToolButton(kMakeCreatedButton, true);
        }
    }
    SetGuidanceRefreshHold(0);
    return make;
}

// Works like DrawingObjectFor, but creation also needs the execution mode and no button is
// pressed. A reused object keeps its old operation and mode until LineColumnSteps puts the new
// ones.
KeisenObject LineColumnObjectFor(int32_t operation, int32_t execMode) {
    SetGuidanceRefreshHold(1);
    KeisenObject modify;
    if (KeisenModifyExists()) {
        modify = WindowKeisenObject(kKeisenModifyProperty);
    } else if (const KeisenObject edit = GetGlobalObject(u"Edit")) {
        CMacroValue made;
        if (CallMethodByName(*edit, u"CreateKeisenModify", &made, CMacroArgSpec().SetLong(operation),
                             CMacroArgSpec().SetLong(execMode))) {
            modify = ObjectOf(made);
            SetWindowKeisenObject(kKeisenModifyProperty, modify);
        }
    }
    SetGuidanceRefreshHold(0);
    return modify;
}

// Copies the stored settings to the drawing object whatever the operation, with two exceptions:
// the background colour depends on the operation, and the execution mode is set to 1 instead of
// being read. Only ChangeRange comes from the change dialog's data; the cursor positions come from
// the drawing dialog's.
void PutDrawingSettings(kelto::CDispatchPart& make, int32_t operation, const CMacroValue& draw,
                        const CMacroValue& change) {
    PutLongMember(make, u"LineStyle", DialogDataLong(draw, 2, 1));
    PutLongMember(make, u"LineColor", DialogDataLong(draw, 2, 2));
    // Braces and diagonal lines are drawn without a background colour, so the stored one is not
    // used for them.
    if (operation == 3 || operation == 4) {
        PutBoolMember(make, u"LineBackColor", false);
    } else {
        PutLongMember(make, u"LineBackColor", DialogDataLong(draw, 2, 3));
    }
    PutLongMember(make, u"RoundCorner", DialogDataLong(draw, 3, 1));
    PutLongMember(make, u"BraceType", DialogDataLong(draw, 3, 2));
    PutLongMember(make, u"StartArrow", DialogDataLong(draw, 3, 3));
    PutLongMember(make, u"EndArrow", DialogDataLong(draw, 3, 4));
    PutLongMember(make, u"ExecMode", 1);
    PutLongMember(make, u"ChangeRange", DialogDataLong(change, 3, 5));
    PutCursorPositions(DialogDataLong(draw, 2, 4), DialogDataLong(draw, 2, 5));
}

// The line/column object goes first because only one of the two may be in use. Operation is put
// before KeisenBtnStateSet, which reads it back from the object to pick the button. When no
// drawing object could be obtained, the object's settings are skipped but the operation is still
// remembered, recorded and saved.
void DrawSteps(int32_t operation) {
    if (KeisenModifyExists()) DeleteWindowKeisenObject(kKeisenModifyProperty);
    const KeisenObject make = DrawingObjectFor(operation);
    if (make) PutLongMember(*make, u"Operation", operation);
    ShowKeisenToolboxGroup(true);
    KeisenBtnStateSet();
    KeisenLastOperation() = operation;
    AssignKeyTable(KeyTableOfOperation(operation));
    CMacroValue draw;
    CMacroValue change;
    GetDialogData(kKeisenDrawData, draw);
    GetDialogData(kKeisenChangeData, change);
    if (make) PutDrawingSettings(*make, operation, draw, change);
    // The column position comes first in the record and is recoded: a stored column position 1
    // with line position 2 is recorded as {2, 2}, a stored column position 2 as {1, 2}.
    RecordKeisenStatement(KeisenDrawingStatement(operation),
                          {RecordedColumnPosition(DialogDataLong(draw, 2, 5)), DialogDataLong(draw, 2, 4)});
    // Saving reads the values back from the object and the cursor, so it has to follow
    // PutDrawingSettings; earlier it would overwrite the stored settings with the object's
    // previous ones.
    SaveKeisenSettings(1);
}

// Splits kind into an operation (1 lines, 2 columns) and an execution mode. Kind 4, for example,
// presses button 396, becomes operation 2 in mode 2, uses key table 524 and is recorded with 2 as
// its first argument.
void LineColumnSteps(int32_t kind) {
    ShowKeisenToolboxGroup(true);
    if (kind >= 1 && kind <= 4) SetToolButton(kLcButtons[kind - 1], true);
    if (KeisenMakeExists()) DeleteWindowKeisenObject(kKeisenMakeProperty);
    const bool lines = kind <= 2;
    const int32_t operation = lines ? 1 : 2;
    const int32_t execMode = lines ? kind : kind - 2;
    AssignKeyTable(lines ? 523 : 524);
    const KeisenObject modify = LineColumnObjectFor(operation, execMode);
    if (modify) {
        PutLongMember(*modify, u"Operation", operation);
        PutLongMember(*modify, u"ExecMode", execMode);
    }
    // Has to follow the two puts above, since it releases the buttons, including the one pressed
    // at the start, and presses the one that matches the object's Operation and ExecMode.
    KeisenBtnStateSet();
    CMacroValue draw;
    GetDialogData(kKeisenDrawData, draw);
    PutCursorPositions(DialogDataLong(draw, 2, 4), DialogDataLong(draw, 2, 5));
    // Zero means that no column operation has been chosen yet; the default 1 is stored, so it also
    // holds for later starts.
    if (KeisenColumnOperationSetting() == 0) KeisenColumnOperationSetting() = 1;
    if (modify) PutLongMember(*modify, u"ColumnOperation", KeisenColumnOperationSetting());
    HideKeisenStatusSlots();
    CMacroValue group;
    CallProcedure(u"GETTOOLBOXINDEX", &group, CMacroArgSpec().SetWide(u"罫線"));
    CMacroValue visible;
    CallProcedure(u"GETTOOLBOXGROUPVISIBLE", &visible, CMacroArgSpec().SetLong(kelto::Dereferenced(group).ToLong()));
    // The group was shown at the start, but it is checked again after the steps in between and
    // shown once more if it is reported as hidden.
    if (kelto::Dereferenced(visible).ToLong() == 0) ShowKeisenToolboxGroup(true);
    if (lines) {
        RecordKeisenStatement(kKeisenLineStatement, {kind, DialogDataLong(draw, 2, 4)});
    } else {
        RecordKeisenStatement(kKeisenColumnStatement, {kind - 2, RecordedColumnPosition(DialogDataLong(draw, 2, 5))});
    }
}

// The line and column positions a confirmed dialog chose, and whether they differ from those
// before it (a column position counts only as 1 or not 1).
bool PositionsChanged(const CMacroValue& data, bool change, int32_t line, int32_t column, int32_t& newLine,
                      int32_t& newColumn) {
    // The two dialogs keep the positions in different places: the change dialog in items 7 and 8
    // of element 3, the drawing dialog in items 4 and 5 of element 2. Both outputs are filled even
    // when the result is false.
    newLine = change ? DialogDataLong(data, 3, 7) : DialogDataLong(data, 2, 4);
    newColumn = change ? DialogDataLong(data, 3, 8) : DialogDataLong(data, 2, 5);
    return newLine != line || (newColumn == 1) != (column == 1);
}

// Opens the settings dialog that fits the current drawing operation and returns its answer. It
// returns 0 without opening one when no drawing object can be had, or when a line-type change is
// in execution mode 2.
int32_t DetailSet() {
    // Read before KeisenDraw and the dialog, both of which can move the positions, so that the
    // comparison at the end is with those in force on entry.
    const int32_t line = LongOnGlobal(u"Cursor", u"KeisenLinePosition");
    const int32_t column = LongOnGlobal(u"Cursor", u"KeisenColumnPosition");
    if (!KeisenMakeExists()) {
        // With nothing remembered, the dialog starts from operation 1.
        if (KeisenLastOperation() == 0) KeisenLastOperation() = 1;
        KeisenDraw(KeisenLastOperation());
    }
    const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
    if (!make) return 0;
    const int32_t operation = LongMemberOf(*make, u"Operation");
    if (operation == 5 && LongMemberOf(*make, u"ExecMode") == 2) return 0;
    const int32_t state = LongMemberOf(*make, u"State");
    const bool change = operation == 5;
    const char16_t* dialog = change ? kKeisenChangeData : kKeisenDrawData;
    const int32_t answer = OpenDialog(dialog);
    // Cancelling leaves here, so settings, hints and recording stay as they were.
    if (answer == kDialogCancelled) return answer;
    CMacroValue data;
    if (answer == kDialogConfirmed) {
        GetDialogData(dialog, data);
        if (change) {
            ApplyKeisenChangeSettings(data);
        } else {
            ApplyKeisenDrawSettings(data);
        }
        SaveKeisenSettings(1);
    }
    // The state was read before the dialog opened. State 1 is passed on as status 2, which brings
    // the idle hint; any other state is passed as status 1, which brings the hint of a running
    // operation.
    KeisenStatusChanged(state == 1 ? 2 : 1, operation);
    int32_t newLine = 0;
    int32_t newColumn = 0;
    if (IsRecording() && PositionsChanged(data, change, line, column, newLine, newColumn)) {
        RecordLongs(KeisenDrawingStatement(operation), {RecordedColumnPosition(newColumn), newLine});
    }
    return answer;
}

}  // namespace

void KeisenDraw(int32_t operation) {
    static_cast<void>(RunShowingControlError([operation] { DrawSteps(operation); }));
}

void KeisenLcOperation(int32_t kind) {
    static_cast<void>(RunShowingControlError([kind] { LineColumnSteps(kind); }));
}

// Asks the host to cancel the function mode, records the end and hides the toolbox group. It
// deletes neither object itself; KeisenFunctionOut does that.
void KeisenEnd() {
    CallProcedure(u"CANCELFUNCTIONMODE", nullptr);
    if (IsRecording()) {
        CMacroValue empty;
        RecordStatement(kEndStatement, empty);
    }
    ShowKeisenToolboxGroup(false);
}

// Asks the Edit object reached through the window's document, not the global one, which objects
// exist. If that chain breaks, both flags are false and the window properties are cleared without
// calling Delete on anything.
void KeisenFunctionOut() {
    PutOnGlobal(u"Cursor", u"xvlV6Mode", CMacroArgSpec().SetLong(0));
    KeisenObject edit;
    if (const KeisenObject window = GetGlobalObject(u"Window")) {
        if (const KeisenObject document = ObjectMemberOf(*window, u"Document")) edit = ObjectMemberOf(*document, u"Edit");
    }
    const bool make = edit && BoolMemberOf(*edit, u"KeisenMakeExist");
    const bool modify = edit && BoolMemberOf(*edit, u"KeisenModifyExist");
    if (make) {
        DeleteWindowKeisenObject(kKeisenMakeProperty);
    } else {
        SetWindowKeisenObject(kKeisenMakeProperty, nullptr);
    }
    if (modify) {
        DeleteWindowKeisenObject(kKeisenModifyProperty);
    } else {
        SetWindowKeisenObject(kKeisenModifyProperty, nullptr);
    }
    ToolButtonReset();
    HideKeisenStatusSlots();
    ShowKeisenToolboxGroup(false);
}

int32_t IsKeisenObjectPresent() { return KeisenMakeExists() || KeisenModifyExists() ? 1 : 0; }

// Puts on only the settings that the object's current operation uses, so a brace type is left
// alone while lines are drawn. Unlike the start of an operation, it takes the execution mode from
// the dialog data. Without a drawing object it does nothing, not even to the cursor.
void ApplyKeisenDrawSettings(const CMacroValue& data) {
    const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
    if (!make) return;
    PutLongMember(*make, u"ExecMode", DialogDataLong(data, 3, 5));
    PutCursorPositions(DialogDataLong(data, 2, 4), DialogDataLong(data, 2, 5));
    PutLongMember(*make, u"LineStyle", DialogDataLong(data, 2, 1));
    PutLongMember(*make, u"LineColor", DialogDataLong(data, 2, 2));
    switch (LongMemberOf(*make, u"Operation")) {
        case 1:
            PutLongMember(*make, u"LineBackColor", DialogDataLong(data, 2, 3));
            PutLongMember(*make, u"RoundCorner", DialogDataLong(data, 3, 1));
            break;
        case 2: PutLongMember(*make, u"LineBackColor", DialogDataLong(data, 2, 3)); break;
        case 3: PutLongMember(*make, u"BraceType", DialogDataLong(data, 3, 2)); break;
        case 4:
            PutLongMember(*make, u"StartArrow", DialogDataLong(data, 3, 3));
            PutLongMember(*make, u"EndArrow", DialogDataLong(data, 3, 4));
            break;
        default: break;
    }
}

void ApplyKeisenChangeSettings(const CMacroValue& data) {
    const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
    if (!make) return;
    // The dialog's first choice means "leave the style", so the real styles are shifted by one:
    // choice 1 turns ChangeLineStyle off, choice 3 turns it on with LineStyle 2.
    const int32_t style = DialogDataLong(data, 3, 1);
    PutBoolMember(*make, u"ChangeLineStyle", style > 1);
    if (style > 1) PutLongMember(*make, u"LineStyle", style - 1);
    // Emptiness, not zero, means that the colour is left unchanged; a stored 0 is still applied as
    // a colour.
    const bool colour = !DialogDataEmpty(data, 3, 2);
    PutBoolMember(*make, u"ChangeLineColor", colour);
    if (colour) PutLongMember(*make, u"LineColor", DialogDataLong(data, 3, 2));
    PutBoolMember(*make, u"LineBackColor", DialogDataLong(data, 3, 3) != 0);
    // Choice 1 leaves corners unchanged, 2 makes them round, and any other value, such as 3, makes
    // them plain.
    const int32_t corner = DialogDataLong(data, 3, 4);
    PutBoolMember(*make, u"ChangeRoundCorner", corner != 1);
    if (corner != 1) PutBoolMember(*make, u"RoundCorner", corner == 2);
    PutLongMember(*make, u"ChangeRange", DialogDataLong(data, 3, 5));
    PutLongMember(*make, u"ExecMode", DialogDataLong(data, 3, 6));
    PutCursorPositions(DialogDataLong(data, 3, 7), DialogDataLong(data, 3, 8));
}

// Acts as a toggle: with either object present it ends the mode, otherwise it runs the command of
// the remembered operation.
void SwitchKeisenModeProcedure(kelto::CMacroArgs&, CMacroValue&) {
    if (KeisenMakeExists() || KeisenModifyExists()) {
        KeisenEnd();
        return;
    }
    // A reference to the remembered value, so the fallback to 1 below is kept for the next switch
    // too.
    int32_t& last = KeisenLastOperation();
    if (last == 0) last = 1;
    const char16_t* command = SwitchCommand(last);
    if (!command || !CommandAvailable(command)) {
        last = 1;
        command = SwitchCommand(1);
    }
    RunCommand(command);
}

void KeisenDrawProcedure(kelto::CMacroArgs& args, CMacroValue&) { KeisenDraw(LongArgumentAt(args, 0)); }

void KeisenLcOperationProcedure(kelto::CMacroArgs& args, CMacroValue&) { KeisenLcOperation(LongArgumentAt(args, 0)); }

// KeisenDraw sets the execution mode to 1, so mode 2 must be put afterwards. The buttons are then
// refreshed again: in mode 2 KeisenBtnStateSet presses 817 and not the operation's own button.
void ChangeKeisenOperationProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t operation = LongArgumentAt(args, 0);
    KeisenDraw(operation);
    if (const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty)) {
        PutLongMember(*make, u"Operation", operation);
        PutLongMember(*make, u"ExecMode", 2);
    }
    KeisenBtnStateSet();
}

void KeisenEndProcedure(kelto::CMacroArgs&, CMacroValue&) { KeisenEnd(); }

void KeisenDetailSetProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(DetailSet()); }


}  // namespace klib
