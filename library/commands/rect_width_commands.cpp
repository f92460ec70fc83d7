/*
 * Runs the on-screen width setting for even spacing, variable space and fields, and records the
 * outcome as a macro statement. ChangeRect adds the undo group and grayout around ChangeRectSub,
 * which creates a manager object, publishes it in the selection state and waits. During the wait,
 * key procedures can open a size dialog, and other procedures write the confirmation and the
 * chosen width into that state. Afterwards the width is applied and recorded, or the command is
 * reported as cancelled. FieldMacroRecord depends on the state still holding the manager and the
 * standard width of this run.
 */
#include "library/commands/rect_width_commands.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/commands/key_table.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_transfer_steps.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/macro_value_tests.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// What differs between the kinds: the name a caller gives, the Edit method that makes the manager,
// the procedure assigned for the key table, and the statement number recorded.
struct RectKind {
    const char16_t* name;
    const char16_t* managerMethod;
    const char16_t* keyProcedure;
    int32_t record;
};

// The position plus 1 is the kind number, so the order must agree with kEvenlySpacingKind and
// kFieldKind.
constexpr std::array<RectKind, 3> kRectKinds{{
    {u"均等割付", u"CreateEvenlySpacingManager", u"SetEvenlySpacingWidth", 559},
    {u"ｽﾍﾟｰｽ", u"CreateVariableSpaceManager", u"SetSpaceWidth", 1023},
    {u"ﾌｨｰﾙﾄﾞ", u"CreateFieldManager", u"SetFieldWidth", 1062},
}};

constexpr int32_t kEvenlySpacingKind = 1;
constexpr int32_t kFieldKind = 3;
constexpr int32_t kRectGrayout = 137;
constexpr int32_t kRectKeyMode = 615;
constexpr int32_t kUserCancelled = 1;
// In a recorded statement the relative mode normally goes with a difference from the standard
// width, the absolute mode with the width itself.
constexpr int32_t kRelativeMode = 101;
constexpr int32_t kAbsoluteMode = 1;
constexpr const char16_t* kRectGuidance = u"割付範囲を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr const char16_t* kSizeDialog = u"Size変更";
constexpr const char16_t* kFieldDialog = u"Field10";

// The kind number (1-3) of a kind name, compared as stored; 0 for another name.
int32_t KindOfName(std::u16string_view name) {
    for (size_t i = 0; i < kRectKinds.size(); ++i) {
        if (name == kRectKinds[i].name) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

// Cuts toward zero rather than rounding: 12.37 becomes 123.7, then 123, then 12.3.
double TruncatedToTenth(double value) { return std::trunc(value * 10.0) * 0.1; }

// The engine's "Round"(value, 0) as a double.
double RoundedWhole(double value) {
    CMacroValue rounded;
    CallProcedure(u"Round", &rounded, CMacroArgSpec().SetDouble(value), CMacroArgSpec().SetLong(0));
    return kelto::Dereferenced(rounded).ToDouble();
}

// Kind 0 tells FieldMacroRecord that no dialog supplied a width, so a value left from an earlier
// command must not survive.
void ClearRectInfo() {
    CMacroValue info;
    info.MakeArray();
    info.GetArray()->Slot(MacroArray::Key{1}).SetLong(0);
    info.GetArray()->Slot(MacroArray::Key{2}).SetDouble(0.0);
    CallProcedure(u"SETRECTINFO", nullptr, CMacroArgSpec().SetValueRef(&info));
}

// The manager's width read as `member`: the number when it is one.
std::optional<double> ManagerWidth(kelto::CDispatchPart& manager, const char16_t* member) {
    CMacroValue width;
    ReadMember(manager, member, width);
    // An empty optional lets the caller choose its fallback: 0.0 for a missing standard width, the
    // absolute width for a missing relative one.
    if (!IsNumericValue(kelto::Dereferenced(width))) return std::nullopt;
    return kelto::Dereferenced(width).ToDouble();
}

}  // namespace

// On failure the grayout and the undo group are both ended before the error is shown, and the
// exception then goes on to the caller.
void ChangeRect(std::u16string_view kindName) {
    GroupUndo(true);
    SetGrayout(kRectGrayout);
    try {
        ChangeRectSub(kindName);
    } catch (...) {
        ResetGrayout(kRectGrayout);
        GroupUndo(false);
        ShowLastWindowError();
        throw;
    }
    ResetGrayout(kRectGrayout);
    GroupUndo(false);
}

void ChangeRectSub(std::u16string_view kindName) {
    CallOnGlobal(u"WorkPlace", u"Dispel", nullptr);
    // Done before the name is checked, so an unknown kind name also clears the last width.
    ClearRectInfo();
    const int32_t kind = KindOfName(kindName);
    if (kind == 0) return;
    const RectKind& entry = kRectKinds[static_cast<size_t>(kind - 1)];
    CMacroValue made;
    CallOnGlobal(u"Edit", entry.managerMethod, &made);
    const plat::ComPtr<kelto::CDispatchPart> manager = ObjectOf(made);
    // A control that cannot start the width mode here makes no manager: nothing to drag.
    if (!manager) {
        CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(kUserCancelled));
        return;
    }
    SetKeyTableAssignEx(kRectKeyMode, entry.keyProcedure);
    RangeSelectionState& state = SelectionState();
    state.rectCommand = kind;
    // Without a numeric width the standard is 0.0, which FieldMacroRecord takes as no standard
    // when the width came from the dialog.
    state.stdRectSize = ManagerWidth(*manager, u"RelWidth").value_or(0.0);
    state.parbFunctionMode = parb_mode::kRectSelection;
    DisplayGuidance(kRectGuidance);
    state.rectUI = 0;
    // Through the state the size dialog and FieldMacroRecord reach the same manager.
    state.rectObject = manager;
    const auto leave = [&] {
        SelectionState().parbFunctionMode = parb_mode::kNormal;
        HideGuidance();
    };
    // Set before Delete is called, so that a failure inside Delete does not make the handler below
    // call it a second time.
    bool deleted = false;
    const auto deleteManager = [&] {
        deleted = true;
        CallPlainMethod(*manager, u"Delete");
    };
    try {
        StartWaitBudget();
        // The value read is dropped; the outcome is decided by rectUI, which was cleared above and
        // is 1 only if it was set during the wait.
        static_cast<void>(ReadRevolve());
        if (SelectionState().rectUI == 1) {
            // The order matters: the width is applied first, then recorded while the manager can
            // still be asked for its widths, and only then is the manager deleted.
            CallPlainMethod(*manager, u"Reflect");
            if (IsRecording()) FieldMacroRecord(kind);
            deleteManager();
            // Only even spacing gives up the marked ranges afterwards.
            if (kind == kEvenlySpacingKind) CallOnGlobal(u"Ranges", u"Release", nullptr);
        } else {
            deleteManager();
            CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(kUserCancelled));
        }
    } catch (...) {
        // The control leaves the width mode whatever stopped the drag.
        if (!deleted) static_cast<void>(RunReportingHostErrors(deleteManager));
        leave();
        throw;
    }
    leave();
}

void OpenRectSizeDialog(std::u16string_view dialogName) {
    RangeSelectionState& state = SelectionState();
    // Cleared before the dialog opens, so an earlier confirmation cannot count for this one.
    state.rectUI = 0;
    if (state.rectObject) state.rectWidth = LongMemberOf(*state.rectObject, u"Width");
    const std::u16string name(dialogName);
    CMacroValue none;
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetValueRef(&none));
    // Only the answer 0 is passed on to the waiting command; after another answer the value it
    // waits on is left alone.
    if (kelto::Dereferenced(answer).ToLong() == 0) PutRevolve(0);
}

// Builds the recorded array {1: width, 2: mode, 3: extra} from the dialog's width if one was
// stored, otherwise from the manager. For the first two kinds, extra is 2 when the width is a
// difference from the standard and 1 when it is taken as it stands. A field has no third element.
void FieldMacroRecord(int32_t kind) {
    // The procedure form passes its argument unchecked, and the kind is used as a table index at
    // the end.
    if (kind < 1 || kind > static_cast<int32_t>(kRectKinds.size())) return;
    const RangeSelectionState& state = SelectionState();
    const double standard = TruncatedToTenth(state.stdRectSize);
    double width = 0.0;
    int32_t mode = kAbsoluteMode;
    int32_t extra = 0;  // 0: no third element
    if (state.rectInfoKind == 0) {
        // The width came from the drag: the manager's relative width when it has one.
        const std::optional<double> relative = state.rectObject ? ManagerWidth(*state.rectObject, u"RelWidth") : std::nullopt;
        // A lambda, so the absolute width is asked for only when there is no relative one.
        const auto absolute = [&] {
            return state.rectObject ? TruncatedToTenth(ManagerWidth(*state.rectObject, u"AbsWidth").value_or(0.0)) : 0.0;
        };
        // A field records its relative width as it is, not as a difference, and keeps the absolute
        // mode.
        if (kind == kFieldKind) {
            width = relative ? TruncatedToTenth(*relative) : absolute();
        } else if (relative) {
            // With a relative width of 12.37 and a standard of 10.0 this is 12.3 - 10.0, times 10,
            // rounded to 23, then 2.3. The rounding removes the binary residue of the subtraction.
            width = RoundedWhole((TruncatedToTenth(*relative) - standard) * 10.0) * 0.1;
            mode = kRelativeMode;
            extra = 2;
        } else {
            width = absolute();
            extra = 1;
        }
    } else {
        // The width came from the dialog: its kind and width.
        width = state.rectInfoWidth;
        // For a field the dialog's kind is ignored and the mode stays absolute.
        if (kind != kFieldKind) {
            mode = state.rectInfoKind;
            extra = 1;
            // A dialog width of 12.5 with a standard of 10.0 is recorded as 2.5 with extra 2. With
            // a standard of 0.0 the 12.5 stays, with extra 1, though the mode is still relative.
            if (mode == kRelativeMode && standard != 0.0) {
                width = RoundedWhole((state.rectInfoWidth - standard) * 10.0) * 0.1;
                extra = 2;
            }
        }
    }
    CMacroValue elements;
    elements.MakeArray();
    elements.GetArray()->Slot(MacroArray::Key{1}).SetDouble(width);
    elements.GetArray()->Slot(MacroArray::Key{2}).SetLong(mode);
    if (extra != 0) elements.GetArray()->Slot(MacroArray::Key{3}).SetLong(extra);
    RecordStatement(kRectKinds[static_cast<size_t>(kind - 1)].record, elements);
}

void ChangeRectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { ChangeRect(TextOf(*args.GetItem(0))); }
void ChangeRectSubProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { ChangeRectSub(TextOf(*args.GetItem(0))); }
void OpenRectSizeDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    OpenRectSizeDialog(TextOf(*args.GetItem(0)));
}
// This and the next two are the key procedures named in kRectKinds; even spacing and variable
// space share one dialog, fields have their own.
void SetEvenlySpacingWidthProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { OpenRectSizeDialog(kSizeDialog); }
void SetSpaceWidthProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { OpenRectSizeDialog(kSizeDialog); }
void SetFieldWidthProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { OpenRectSizeDialog(kFieldDialog); }
void FieldMacroRecordProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { FieldMacroRecord(LongArgumentAt(args, 0)); }

}  // namespace klib
