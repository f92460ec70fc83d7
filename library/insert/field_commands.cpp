/*
 * Carries out the field commands: each one wraps its work in shown and hidden command history and
 * turns host failures into a report. Setting or changing a field takes one path: the field state
 * is filled, the dialog chain runs over it, and ApplySelectedField then uses the saved dialog
 * data. The order matters, because the chain starts from the execution mode left in FieldState and
 * applies nothing itself. Ranges come from the "PluralRange?" procedure, whose answer decides
 * between marked ranges, the cursor and doing nothing. The procedures at the end only unpack macro
 * arguments for the commands.
 */
#include "library/insert/field_commands.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_transfer_steps.h"
#include "library/commands/rect_width_commands.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/field_apply.h"
#include "library/insert/field_dialog_loop.h"
#include "library/insert/field_kinds.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

// Passed to "PluralRange?" both as a single long and, through FieldUnits, as a one-element list;
// CancelFieldCommand passes the same long with a wider list.
constexpr int32_t kFieldUnit = 5;
constexpr int32_t kFieldRangeCode = 3;
constexpr int32_t kSetFieldKeyMode = 536;
constexpr int32_t kCancelFieldRecord = 1047;
constexpr int32_t kFieldModeRecord = 1064;
constexpr int32_t kRenewFieldRecord = 1085;
constexpr const char16_t* kFieldRectKind = u"ﾌｨｰﾙﾄﾞ";

// Callers keep the answer in a local, so the key mode they close with matches the way they began
// even if the selection state changes in between.
bool ShortcutSelected() { return SelectionState().shortcutSelected != 0; }

// The command kind of a field set: {3, the print-merge insertion setting}.
void FieldCommandType(CMacroValue& type) { SetLongArray(type, {kFieldRangeCode, InsertionSpecification()}); }

void FieldUnits(CMacroValue& units) { SetLongArray(units, {kFieldUnit}); }

// The conditional covers the whole "or": the state becomes 1 when there are no ranges or when the
// cursor's GetText gives 1, otherwise 0. With no ranges the cursor is not asked at all.
void SetInsertionEnable(bool rangesEmpty) {
    FieldState().insertionEnable = rangesEmpty || LongResultOnGlobal(u"Cursor", u"GetText") == 1 ? 1 : 0;
}

// Zero lets the command go on; SetFieldCommand treats any other answer as a cancel.
int32_t CheckFieldRange() {
    CMacroValue answer;
    CallProcedure(u"CheckRange", &answer, CMacroArgSpec().SetLong(kFieldRangeCode), CMacroArgSpec().SetLong(1),
                  CMacroArgSpec().SetLong(1));
    return FieldNumber(&answer);
}

// The first range of a fresh "Ranges", or null.
plat::ComPtr<kelto::CDispatchPart> FirstRange() {
    // The collection is fetched on each call and counts from 1, so Item(1) is the first range. A
    // missing global or a failed Item call raises an error; null comes back only when the item
    // holds no object.
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    CMacroValue item;
    RequireMember(CallMethodByName(*ranges, u"Item", &item, CMacroArgSpec().SetLong(1)));
    return ObjectOf(item);
}

void ReleaseRanges() { CallOnGlobal(u"Ranges", u"Release", nullptr, CMacroArgSpec()); }

// Asks for the ranges of a new field and sets it on the first one, unless refused.
void SetFieldOnAskedRange(bool undoOpened) {
    // Works from dialog data that is already saved, so the dialogs must have run or been skipped
    // on purpose before this.
    CMacroValue units;
    FieldUnits(units);
    CMacroValue type;
    FieldCommandType(type);
    CMacroValue answer;
    // The arguments go by position: each empty spec keeps the place of one left out, so the
    // command type stays seventh and the undo flag ninth.
    CallProcedure(u"PluralRange?", &answer, CMacroArgSpec().SetLong(kFieldUnit), CMacroArgSpec().SetArray(units.GetArray()),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec().SetLong(1), CMacroArgSpec(),
                  CMacroArgSpec().SetArray(type.GetArray()), CMacroArgSpec(), CMacroArgSpec().SetBool(undoOpened ? 1 : 0));
    // Only marked ranges go further. Unlike ChangeFieldCommand, there is no fallback to the cursor
    // when the answer is that no range was given.
    if (FieldNumber(&answer) != kQueryRangesMarked) return;
    if (AdvancedRangeFlag()) {
        const plat::ComPtr<kelto::CDispatchPart> range = FirstRange();
        if (!range) return;
        CMacroValue refusal;
        // Built a second time so that IsExecutable gets the insertion setting as it stands after
        // the range query, not as it was before it.
        FieldCommandType(type);
        RequireMember(CallMethodByName(*range, u"IsExecutable", &refusal, CMacroArgSpec().SetArray(type.GetArray())));
        // Zero means that the range accepts the field; any other code is shown as the refusal and
        // nothing is applied.
        if (const int32_t code = FieldNumber(&refusal); code != 0) {
            ShowRefusal(code);
            return;
        }
    }
    // The ranges are released only afterwards, because this mode sets the field on the first
    // selected range and needs it still there.
    ApplySelectedField(kSetFieldOnRange);
    ReleaseRanges();
}

void ChangeFieldAtCursor() {
    // Both objects are required before the undo group opens, so a failure here leaves no group to
    // close.
    const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
    const plat::ComPtr<kelto::CDispatchPart> cursor = RequireGlobal(u"Cursor");
    GroupUndo(true);
    // Host errors are caught here and not left to the calling command, so the undo group is closed
    // on either outcome and the caller can still end its range mode. A return inside the lambda
    // leaves only the lambda.
    const bool done = RunReportingHostErrors([&] {
        const plat::ComPtr<kelto::CDispatchPart> current = RequireObjectProperty(*document, u"CurrentCharacter");
        if (!ObjectMemberOf(*current, u"Field")) return;
        // The place is noted before the dialogs run, since the user may point at another field
        // from within them.
        const int32_t column = ReadLongMember(*cursor, u"Column");
        const int32_t row = ReadLongMember(*cursor, u"Row");
        const int32_t page = ReadLongMember(*cursor, u"PAGE");
        SetInsertionEnable(false);
        // The result can be dropped because the field was found just above. A field of no known
        // kind sets the mode to cancelled, and RunFieldDialogs then returns true without opening a
        // dialog.
        static_cast<void>(TakeFieldAtCursor());
        if (RunFieldDialogs()) return;
        // Pointing in the dialogs may have moved the cursor: back to where the command started.
        if (ReadLongMember(*cursor, u"Column") != column || ReadLongMember(*cursor, u"Row") != row ||
            ReadLongMember(*cursor, u"PAGE") != page) {
            // The field to change is the one under the cursor, so without the jump the field
            // pointed at last would be changed instead. Jump takes page, row, column: a start at
            // column 4, row 2, page 1 is passed as 1, 2, 4.
            RequireMember(CallMethodByName(*cursor, u"Jump", nullptr, CMacroArgSpec().SetLong(page),
                                           CMacroArgSpec().SetLong(row), CMacroArgSpec().SetLong(column)));
        }
        ApplySelectedField(kChangeFieldAtCursor);
    });
    GroupUndo(false);
    if (!done) CallProcedure(u"ErrorMsgBoxException", nullptr);
}

}  // namespace

void SetFieldCommand(std::u16string_view commandName, bool skip) {
    // Fetched without being required: with no window the command still runs, just without neutral
    // mode. It lives outside the lambda, as does neutralSet, so that the last line can undo
    // neutral mode after a failure too.
    const plat::ComPtr<kelto::CDispatchPart> window = GetGlobalObject(u"Window");
    bool neutralSet = false;
    const bool done = RunReportingHostErrors([&] {
        const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
        const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
        ShowCommandHistory(commandName);
        KeepHelpId(true);
        bool undoOpened = false;
        bool cancelled = false;
        if (!skip) {
            // With no range marked, a selection at the cursor is turned into a range and checked.
            // With neither, the check is left out and the range is asked for later.
            if (RequireLongProperty(*ranges, u"Count") == 0) {
                const plat::ComPtr<kelto::CDispatchPart> cursor = RequireObjectProperty(*document, u"Cursor");
                if (ReadBoolMember(*cursor, u"AsSelectRange")) {
                    // The group opens before Add and stays open until the field is set, so both
                    // changes fall into it; "PluralRange?" is told of it through the flag.
                    undoOpened = true;
                    GroupUndo(true);
                    RequireMember(CallMethodByName(*ranges, u"Add", nullptr, CMacroArgSpec()));
                    cancelled = CheckFieldRange() != 0;
                }
            } else {
                cancelled = CheckFieldRange() != 0;
            }
            if (!cancelled) {
                // Count is read again because Add may have just raised it from 0 to 1.
                SetInsertionEnable(LongOnGlobal(u"Ranges", u"Count") <= 0);
                // Mode 10 starts the chain at "Field01", since 10 minus the base of 10 is step 0.
                FieldState().executionMode = 10;
                cancelled = RunFieldDialogs();
            }
        }
        if (window) {
            // Comes after the dialogs because RunFieldDialogs ends by setting neutral mode to 0,
            // which would undo an earlier setting.
            SetNeutralMode(*window, 1);
            neutralSet = true;
        }
        // A cancelled run passes null where a finished one passes "SetField" as the procedure to
        // repeat.
        if (cancelled) {
            StoreRepeatRecord(commandName, nullptr);
        } else {
            StoreRepeatRecord(commandName, u"SetField");
            SetKeyTableMode(kSetFieldKeyMode);
            SetFieldOnAskedRange(undoOpened);
            EndRangeMode();
            SetKeyTableMode(kNormalKeyMode);
        }
        if (undoOpened) GroupUndo(false);
        KeepHelpId(false);
        HideCommandHistory();
    });
    // An error leaves the lambda before its own closing steps, so the help id and the history are
    // put back here.
    if (!done) {
        KeepHelpId(false);
        HideCommandHistory();
    }
    if (neutralSet) SetNeutralMode(*window, 0);
}

void ChangeFieldCommand(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
            ShowCommandHistory(commandName);
            const bool shortcut = ShortcutSelected();
            // A shortcut asks for no ranges: the preset answer leads straight to the field at the
            // cursor.
            int32_t answer = kQueryWithoutRange;
            bool advanced = false;
            if (!shortcut) {
                SetKeyTableMode(kRangeQueryKeyMode);
                CMacroValue units;
                FieldUnits(units);
                CMacroValue result;
                CallProcedure(u"PluralRange?", &result, CMacroArgSpec().SetLong(kFieldUnit),
                              CMacroArgSpec().SetArray(units.GetArray()), CMacroArgSpec(), CMacroArgSpec(),
                              CMacroArgSpec().SetLong(1));
                answer = FieldNumber(&result);
                advanced = AdvancedRangeFlag();
            }
            if (answer == kQueryRangesMarked) {
                // Stays empty when there is no first range; the array test below then fails and
                // nothing is changed.
                CMacroValue field;
                if (const plat::ComPtr<kelto::CDispatchPart> range = FirstRange()) {
                    RequireMember(CallMethodByName(*range, u"GetFirstField", &field));
                }
                const CMacroValue& parameters = kelto::Dereferenced(field);
                if (parameters.GetType() == kelto::macro_type::kArray && parameters.GetArray()) {
                    CMacroValue copy;
                    copy.Copy(parameters);
                    // Sets the mode to 10 plus the kind, so the chain opens that kind's dialog and
                    // passes over "Field01"; it must therefore come before RunFieldDialogs, whose
                    // false means confirmed.
                    TakeFieldParameters(copy);
                    SetInsertionEnable(false);
                    if (!RunFieldDialogs()) ApplySelectedField(kChangeFieldOfRange);
                }
            } else if (answer == kQueryWithoutRange) {
                ChangeFieldAtCursor();
            }
            // Range mode is ended only where the query was made. Without a shortcut, the normal
            // key table is set here only if the advanced flag was on.
            if (!shortcut) {
                EndRangeMode();
                if (advanced) SetKeyTableMode(kNormalKeyMode);
            } else {
                SetKeyTableMode(kNormalKeyMode);
            }
            HideCommandHistory();
        },
        nullptr, [] { SetKeyTableMode(kNormalKeyMode); });
}

void ChangeFieldWidthCommand(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
            ShowCommandHistory(commandName);
            // Ranges marked earlier are dropped first, since the width is changed on the field
            // pointed at and not on a range.
            ReleaseRanges();
            KeepHelpId(true);
            const bool shortcut = ShortcutSelected();
            if (PointAtCurrentObject(*document, u"Field", shortcut)) ChangeRect(kFieldRectKind);
            if (shortcut) SetKeyTableMode(kNormalKeyMode);
            KeepHelpId(false);
            HideCommandHistory();
        },
        [] { KeepHelpId(false); }, nullptr);
}

void CancelFieldCommand(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
            ShowCommandHistory(commandName);
            SetKeyTableMode(kCancelKeyMode);
            CMacroValue units;
            // Cancelling takes units 1 to 5, where setting and changing a field pass unit 5 alone.
            SetLongArray(units, {1, 2, 3, 4, 5});
            CMacroValue result;
            CallProcedure(u"PluralRange?", &result, CMacroArgSpec().SetLong(kFieldUnit),
                          CMacroArgSpec().SetArray(units.GetArray()), CMacroArgSpec(), CMacroArgSpec(),
                          CMacroArgSpec().SetLong(2), CMacroArgSpec(), CMacroArgSpec().SetLong(kCancelOperation),
                          CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec().SetBool(0));
            const int32_t answer = FieldNumber(&result);
            const bool advanced = AdvancedRangeFlag();
            if (answer == kQueryRangesMarked) {
                // The refusal check runs only with the advanced flag; a non-zero result leaves
                // every range's fields in place.
                if (!advanced || RefuseCancelOverRanges(*RequireGlobal(u"Ranges")) == 0) {
                    // The count is read once and the items are numbered from 1, so the loop relies
                    // on CancelField leaving the collection as it is.
                    const int32_t count = RequireLongProperty(*ranges, u"Count");
                    for (int32_t index = 1; index <= count; ++index) {
                        CMacroValue item;
                        RequireMember(CallMethodByName(*ranges, u"Item", &item, CMacroArgSpec().SetLong(index)));
                        CallPlainMethod(*RequireObject(item), u"CancelField");
                    }
                }
            } else if (answer == kQueryWithoutRange) {
                // Caught on the spot so that an error at the cursor still lets range mode end and
                // the ranges be released below.
                if (!RunReportingHostErrors([] { CallPlainMethod(*RequireGlobal(u"Edit"), u"CancelField"); })) {
                    CallProcedure(u"ErrorMsgBoxException", nullptr);
                }
            }
            EndRangeMode();
            ReleaseRanges();
            if (advanced) SetKeyTableMode(kNormalKeyMode);
            HideCommandHistory();
            if (IsRecording()) RecordLongs(kCancelFieldRecord, {});
        },
        nullptr, nullptr);
}

void SwitchFieldModeCommand(std::u16string_view commandName, bool refresh) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
            ShowCommandHistory(commandName);
            // Read once and used for both the switch and the record, so they agree: shown gives 0
            // in both, hidden gives 1.
            const bool shown = ReadBoolMember(*document, u"FieldMode");
            RequireMember(PutPropertyByName(*document, u"FieldMode", CMacroArgSpec().SetShort(shown ? 0 : 1)));
            HideCommandHistory();
            if (refresh) {
                CallProcedure(u"ChangeTBX_ScreenMode", nullptr);
                CallProcedure(u"ChangeTBX_ScreenType", nullptr);
            }
            if (IsRecording()) RecordLongs(kFieldModeRecord, {shown ? 0 : 1});
        },
        nullptr, nullptr);
}

void RenewFieldCommand(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
            ShowCommandHistory(commandName);
            // An error thrown by RenewField would skip the closing call below, which is why the
            // same call is also handed to RunCommandSteps.
            GroupUndo(true);
            CallPlainMethod(*document, u"RenewField");
            GroupUndo(false);
            HideCommandHistory();
            if (IsRecording()) RecordLongs(kRenewFieldRecord, {});
        },
        [] { GroupUndo(false); }, nullptr);
}

void SetFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Arguments count from 0: the command name, then the long whose non-zero value skips the
    // dialogs.
    SetFieldCommand(TextOf(*args.GetItem(0)), FieldNumber(args.GetItem(1)) != 0);
}
void ChangeFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) { ChangeFieldCommand(TextOf(*args.GetItem(0))); }
void ChangeFieldWidthProcedure(kelto::CMacroArgs& args, CMacroValue&) { ChangeFieldWidthCommand(TextOf(*args.GetItem(0))); }
void CancelFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) { CancelFieldCommand(TextOf(*args.GetItem(0))); }
void SwitchFieldModeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SwitchFieldModeCommand(TextOf(*args.GetItem(0)), FieldNumber(args.GetItem(1)) != 0);
}
void RenewFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) { RenewFieldCommand(TextOf(*args.GetItem(0))); }

// Answers with a null object whatever the arguments; ChangeFieldCommand reads its field through
// the range's own GetFirstField.
void GetFirstFieldProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetObject(nullptr, 0); }

}  // namespace klib
