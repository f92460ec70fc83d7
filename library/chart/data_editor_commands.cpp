/*
 * Runs the editing commands of a spreadsheet control and builds and updates the shortcut menu that
 * offers them. The control sits in DataSheetSlot(), filled by one procedure and read by the
 * editing commands through OnHeldSheet; those working on cells then find their target with
 * CommandTarget. RunEditorStep wraps the work and turns a failure into the error message.
 * Registration adds the menu entries in table order, and the menu state procedure finds them again
 * by position, so the table and the position constants must change together.
 */
#include "library/chart/data_editor_commands.h"

#include <concepts>
#include <cstdint>

#include "library/chart/chart_module_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kDataEditError = 0x03061D85;
constexpr int32_t kErrorButtons = 1;
// Positions count from 1 and include separators: clear is 1, the first separator 2, cut 3, copy 4
// and paste 5. Adding or moving an entry in kMenuEntries shifts these numbers.
constexpr int32_t kPasteRow = 5;
constexpr int32_t kInsertRow = 7;
constexpr int32_t kDeleteRow = 8;
constexpr int32_t kUndoEntry = 10;
constexpr int32_t kShiftRowsDown = 2;
constexpr int32_t kShiftRowsUp = 1;

// One line of the shortcut menu. AddMenuEntry looks at the caption alone to tell a separator
// apart, so an entry with a caption needs the other two pointers filled as well.
struct MenuEntry {
    const char16_t* caption;  // null for a separator
    const char16_t* message;
    const char16_t* element;  // the macro's element in the system project
};

constexpr MenuEntry kMenuEntries[] = {
    {u"ﾃﾞｰﾀ消去(&B)", u"ﾃﾞｰﾀを消去します", u"DataEdit1"},
    {nullptr, nullptr, nullptr},
    {u"切り取り(&T)", u"ﾃﾞｰﾀを切り取ります", u"DataEdit2"},
    {u"ｺﾋﾟｰ(&C)", u"ﾃﾞｰﾀをｺﾋﾟｰします", u"DataEdit3"},
    {u"貼り付け(&P)", u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞからﾃﾞｰﾀを貼り付けます", u"DataEdit4"},
    {nullptr, nullptr, nullptr},
    {u"項目行挿入(&I)", u"項目行を挿入します", u"DataEdit5"},
    {u"項目行削除(&D)", u"項目行を削除します", u"DataEdit6"},
    {nullptr, nullptr, nullptr},
    {u"取り消し(&U)", u"前の操作を取り消します", u"DataEdit7"},
};

void ShowDataEditError() { static_cast<void>(ShowErrorByCode(kDataEditError, nullptr, kErrorButtons, 0)); }

// Runs one step; a failing call is reported and answered by the data editor's message.
template <typename Work>
void RunEditorStep(Work&& work) {
    if (!RunReportingHostErrors(work)) ShowDataEditError();
}

// A method of the control or a cell block; one the object lacks is skipped.
template <std::same_as<CMacroArgSpec>... Specs>
void CallIfPresent(kelto::CDispatchPart& object, const char16_t* method, const Specs&... specs) {
    static_cast<void>(CallMethodByName(object, method, nullptr, specs...));
}

// False means either that the object has no such method or that it answered false, so a control
// without the method counts as saying no.
bool MethodAnswer(kelto::CDispatchPart& object, const char16_t* method) {
    CMacroValue answer;
    return CallMethodByName(object, method, &answer) && kelto::Dereferenced(answer).ToBool();
}

// The current worksheet's selection when it is an object that is not Nothing, else the current
// cell; null when the control gives neither.
Part CommandTarget(kelto::CDispatchPart& control) {
    const Part sheets = ObjectMemberOf(control, u"WorkSheets");
    const Part current = sheets ? ObjectMemberOf(*sheets, u"Current") : Part();
    // A missing link in the chain WorkSheets, Current, Selections ends in a null here, and the
    // current cell is used instead.
    if (Part selection = current ? ObjectMemberOf(*current, u"Selections") : Part()) return selection;
    return ObjectMemberOf(control, u"CurrentCell");
}

// Runs `work` on the held control inside the step handler; nothing while none is held.
template <typename Work>
void OnHeldSheet(Work&& work) {
    kelto::CDispatchPart* control = DataSheetSlot().Get();
    if (!control) return;
    RunEditorStep([&] { work(*control); });
}

// The same with the command target, after the global undo step when `undoStep`.
template <typename Work>
void OnCommandTarget(bool undoStep, Work&& work) {
    OnHeldSheet([&](kelto::CDispatchPart& control) {
        // The undo step is opened before the change so that the change falls into it; this happens
        // even when no target is found afterwards.
        if (undoStep) CallIfPresent(control, u"xvlUndoStartGlobal");
        if (const Part target = CommandTarget(control)) work(control, *target);
    });
}

// Widens the target to its whole rows first, so one selected cell in row 5 inserts or deletes at
// row 5 across the sheet.
void OnEntireRow(kelto::CDispatchPart& target, const char16_t* method, int32_t shift) {
    if (const Part rows = ObjectMemberOf(target, u"EntireRow")) CallIfPresent(*rows, method, CMacroArgSpec().SetLong(shift));
}

// The row the menu state looks at: the selection's first row, or the current cell's.
int32_t SelectedRow(kelto::CDispatchPart& control) {
    const Part sheets = ObjectMemberOf(control, u"WorkSheets");
    const Part current = sheets ? ObjectMemberOf(*sheets, u"Current") : Part();
    const Part selection = current ? ObjectMemberOf(*current, u"Selections") : Part();
    Part cell;
    if (selection) {
        CMacroValue row;
        // When the selection's first row cannot be read, cell stays null; the current cell is not
        // tried then.
        if (GetPropertyByName(*selection, u"Rows", row, CMacroArgSpec().SetLong(1))) cell = ObjectOf(row);
    } else {
        cell = ObjectMemberOf(control, u"CurrentCell");
    }
    // Row 0 stands for no row found. It differs from 1, so DataEditorMenuStateProcedure then
    // leaves the row commands enabled.
    return cell ? LongMemberOf(*cell, u"RowNo") : 0;
}

// Entry `position` of the menu bar enabled or not; a failure is answered for this entry alone.
void EnableEntry(kelto::CDispatchPart& menuBar, int32_t position, bool enabled) {
    RunEditorStep([&] {
        const Part menus = ObjectMemberOf(menuBar, u"Menus");
        RequireMember(static_cast<bool>(menus));
        CMacroValue item;
        CallDefaultMember(*menus, item, CMacroArgSpec().SetLong(position));
        const Part entry = ObjectOf(item);
        RequireMember(static_cast<bool>(entry));
        PutBoolMember(*entry, u"Enabled", enabled);
    });
}

// Fails the step both when the member is absent and when its value is no object, so callers use
// the result without a test.
Part RequiredObjectRead(kelto::CDispatchPart& object, const char16_t* member, const CMacroArgSpec& argument) {
    CMacroValue value;
    RequireMember(GetPropertyByName(object, member, value, argument));
    Part found = ObjectOf(value);
    RequireMember(static_cast<bool>(found));
    return found;
}

// The element and its macro are fetched before AddItem, so when the project lacks the element the
// step fails with no item made for it.
void AddMenuEntry(kelto::CDispatchPart& project, kelto::CDispatchPart& menus, const MenuEntry& entry) {
    if (!entry.caption) {
        RequireMember(CallMethodByName(menus, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(1)));
        return;
    }
    const Part element = RequiredObjectRead(project, u"Elements", CMacroArgSpec().SetWide(entry.element));
    CMacroValue macro;
    RequireMember(CallMethodByName(*element, u"Get", &macro));
    CMacroValue made;
    RequireMember(GetPropertyByName(menus, u"AddItem", made, CMacroArgSpec().SetWide(entry.caption),
                                    CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(0),
                                    CMacroArgSpec().SetLong(1)));
    const Part item = ObjectOf(made);
    RequireMember(static_cast<bool>(item));
    PutRequiredTextMember(*item, u"Message", entry.message);
    const Part macros = ObjectMemberOf(*item, u"Macros");
    RequireMember(static_cast<bool>(macros));
    RequireMember(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&macro)));
}

// Collects the system project for the macros and a new menu bar for the entries; the first object
// missing on the way ends the step with the message.
void RegisterMenu() {
    const Part project = ObjectMemberOf(*RequireGlobal(u"Projects"), u"SystemCurrent");
    RequireMember(static_cast<bool>(project));
    const Part application = GetApplication();
    RequireMember(static_cast<bool>(application));
    const Part menuBars = ObjectMemberOf(*application, u"MenuBars");
    RequireMember(static_cast<bool>(menuBars));
    CMacroValue added;
    RequireMember(GetPropertyByName(*menuBars, u"Add", added, CMacroArgSpec().SetWide(u"データ編集"),
                                    CMacroArgSpec().SetLong(2)));
    const Part menuBar = ObjectOf(added);
    RequireMember(static_cast<bool>(menuBar));
    const Part menus = ObjectMemberOf(*menuBar, u"Menus");
    RequireMember(static_cast<bool>(menus));
    for (const MenuEntry& entry : kMenuEntries) AddMenuEntry(*project, *menus, entry);
}

}  // namespace

void SetDataEditorSheetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // ObjectOf gives null for Nothing, which empties the slot, and the editing commands then
    // return at once in OnHeldSheet.
    RunEditorStep([&] { DataSheetSlot() = ObjectOf(*args.GetItem(0)); });
}

void DataEditorDisposeUndoProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnHeldSheet([](kelto::CDispatchPart& control) { CallIfPresent(control, u"xvlUndoDisposeGlobal"); });
}

void DataEditorClearProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnCommandTarget(true, [](kelto::CDispatchPart&, kelto::CDispatchPart& target) { CallIfPresent(target, u"Clear"); });
}

void DataEditorCutProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnCommandTarget(false, [](kelto::CDispatchPart&, kelto::CDispatchPart& target) { CallIfPresent(target, u"Cut"); });
}

void DataEditorCopyProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnCommandTarget(false, [](kelto::CDispatchPart&, kelto::CDispatchPart& target) { CallIfPresent(target, u"Copy"); });
}

// Paste does its own steps instead of using OnCommandTarget: it opens the undo step, asks the
// control what the clipboard holds, then looks for the target. Spreadsheet data goes through
// PasteOptional with 2 and 0, other content through Paste; a control without ClpIsTvlData counts
// as the second case.
void DataEditorPasteProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnHeldSheet([](kelto::CDispatchPart& control) {
        CallIfPresent(control, u"xvlUndoStartGlobal");
        const bool spreadsheetData = MethodAnswer(control, u"ClpIsTvlData");
        const Part target = CommandTarget(control);
        if (!target) return;
        if (spreadsheetData) {
            CallIfPresent(*target, u"PasteOptional", CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(0));
        } else {
            CallIfPresent(*target, u"Paste");
        }
    });
}

void DataEditorInsertRowsProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnCommandTarget(true, [](kelto::CDispatchPart&, kelto::CDispatchPart& target) {
        OnEntireRow(target, u"Insert", kShiftRowsDown);
    });
}

void DataEditorDeleteRowsProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnCommandTarget(true, [](kelto::CDispatchPart&, kelto::CDispatchPart& target) {
        OnEntireRow(target, u"Delete", kShiftRowsUp);
    });
}

void DataEditorUndoProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnHeldSheet([](kelto::CDispatchPart& control) { CallIfPresent(control, u"xvlUndoGlobal"); });
}

// Works on the menu bar and control passed in, not on the held control, so it does its job while
// the slot is empty too. If either argument is no object, nothing is changed.
void DataEditorMenuStateProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const Part menuBar = ObjectOf(*args.GetItem(0));
    const Part control = ObjectOf(*args.GetItem(1));
    if (!menuBar || !control) return;
    RunEditorStep([&] {
        // Read once, outside the entries' own steps: if this read fails, none of the four entries
        // is touched.
        const bool namesRow = SelectedRow(*control) == 1;  // row 1 holds the series names
        EnableEntry(*menuBar, kInsertRow, !namesRow);
        EnableEntry(*menuBar, kDeleteRow, !namesRow);
        EnableEntry(*menuBar, kPasteRow, MethodAnswer(*control, u"ClpCanPaste"));
        EnableEntry(*menuBar, kUndoEntry, LongMemberOf(*control, u"xvlUndoMode") != 0);
    });
}

void RegisterDataEditorMenuProcedure(kelto::CMacroArgs&, CMacroValue&) { RunEditorStep(RegisterMenu); }

void DataEditorErrorMessageProcedure(kelto::CMacroArgs&, CMacroValue&) { ShowDataEditError(); }

void DataEditorNoWorkProcedure(kelto::CMacroArgs&, CMacroValue&) {}

}  // namespace klib
