/*
 * Carries out the variable-space commands at places or on a space the user points at. Insertion
 * takes its settings from the dialog's stored data and, by the dialog's mode, either inserts at
 * single places or asks for two places and inserts once; both ways end in InsertSpaceAtCursor. A
 * change reads the pointed space, opens the same dialog and compares the two states. The stored
 * data outlive the dialog, so a repeat works without opening it and RecordSpace can read the mode
 * from them again. Recording comes after the undo group has closed.
 */
#include "library/insert/variable_space_commands.h"

#include <cstdint>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/host_calls.h"
#include "library/commands/point_selection.h"
#include "library/commands/rect_width_commands.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/insert_command_steps.h"
#include "library/insert/leader_commands.h"
#include "library/insert/variable_space_values.h"
#include "library/messages/coded_message_box.h"
#include "library/messages/small_procedures.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kSpaceDialog[] = u"Space01";
constexpr char16_t kSpaceMember[] = u"VariableSpace";
constexpr char16_t kFirstPlaceGuidance[] = u"１つめの位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr char16_t kSecondPlaceGuidance[] = u"２つめの位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr int32_t kSpaceCommandType = 8;
constexpr int32_t kSecondPlaceCommandType = 106;
constexpr int32_t kSpaceInserted = 1019;
constexpr int32_t kSpaceChanged = 1021;
constexpr int32_t kFirstPlaceRecorded = 945;
constexpr int32_t kBetweenPointsMode = 1;
// Replaces the dialog's unit in two-point mode. It is an absolute unit, as 1 alone is relative.
constexpr int32_t kBetweenPointsUnit = 2;
// Stands for the width form a space does not have, so that a new width of that form counts as a
// change.
constexpr double kNoWidth = -1.0;

// The arguments of one insertion, and also the old and new states a change compares.
struct SpaceSettings {
    LeaderSettings line;
    double width = 0;
    int32_t unit = kRelativeWidthUnit;
};

struct SpaceDialogValues {
    SpaceSettings settings;
    int32_t mode = 0;
};

// Reads the stored data without opening the dialog: item 4 is the mode, 5 the width and 6 the unit
// index. The index is mapped here, so the rest of the code sees the control's units; index 0
// arrives as unit 2.
SpaceDialogValues KeptSpaceValues() {
    CMacroValue data;
    GetDialogData(kSpaceDialog, data);
    const DialogDataValues values(data);
    return {{LeaderSettingsOfDialog(data), values.Double(5), MapVariableSpaceUnit(values.Long(6))}, values.Long(4)};
}

// The width and unit unless the dialog is in two-point mode, then the kind and, unless it is 0, the
// colour and position.
void RecordSpace(int32_t statement, const SpaceSettings& settings) {
    RecordElements record;
    // The mode comes from the dialog's data because SpaceSettings does not hold it. Elements keep
    // their numbers when others are left out: in two-point mode with kind 0, element 3 stands
    // alone. In another mode, width 2.25 in unit 3 is recorded as about 2.3 with code 1.
    if (KeptSpaceValues().mode != kBetweenPointsMode) {
        CMacroValue width;
        width.SetDouble(RecordedVariableSpaceWidth(settings.width));
        record.Value(1, width);
        record.Long(2, RecordedVariableSpaceUnit(settings.unit));
    }
    record.Long(3, settings.line.kind);
    if (settings.line.kind != 0) {
        record.Text(4, ColorRefToRgbText(settings.line.colour));
        record.Long(5, settings.line.position);
    }
    RecordStatement(statement, record.Array());
}

// Marked ranges are released inside the undo group, ahead of the insertion. If the Edit call
// raises, no statement is recorded.
void InsertSpaceAtCursor(const SpaceSettings& settings) {
    {
        const InsertUndoGroup group;
        ReleaseMarkedRanges();
        RequireMember(CallMethodByName(
            *RequiredGlobal(u"Edit"), u"InsertVariableSpace", nullptr, CMacroArgSpec().SetLong(settings.line.kind),
            CMacroArgSpec().SetLong(settings.line.colour), CMacroArgSpec().SetLong(settings.line.position),
            CMacroArgSpec().SetDouble(settings.width), CMacroArgSpec().SetLong(settings.unit)));
    }
    if (IsRecording()) RecordSpace(kSpaceInserted, settings);
}

void InsertSpaceAtPoints(const SpaceSettings& settings) {
    InsertAtPointedPlaces(kSpaceCommandType, [&] {
        // Checked anew for each pointed place; a place with an answer other than 0 gets no space.
        if (CheckEditExecutable(kSpaceCommandType, 1) == 0) RunInsertion([&] { InsertSpaceAtCursor(settings); });
    });
}

// Returns the pointing's answer as it is; the callers decide what ends the command. The second
// pointing differs by a flag and a command type, which the first leaves off.
int32_t PointWithGuidance(const char16_t* guidance, bool second) {
    SetKeyTableMode(kPointingKeyMode);
    CMacroValue answer;
    if (second) {
        CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec().SetWide(guidance), CMacroArgSpec().SetLong(1),
                      CMacroArgSpec().SetBool(1), CMacroArgSpec().SetLong(kSecondPlaceCommandType));
    } else {
        CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec().SetWide(guidance), CMacroArgSpec().SetLong(1));
    }
    return kelto::Dereferenced(answer).ToLong();
}

// The first place held by the control, then the second; Backspace or another answer in the second
// pointing asks for the first place again.
void PointSpaceBetween(bool modal, SpaceSettings settings) {
    // The parameter is a copy, so the caller's unit stays as the dialog gave it.
    settings.unit = kBetweenPointsUnit;
    for (;;) {
        // A round that failed at the second place has left changes forbidden, so the earlier state
        // is put back before the first place is asked for again.
        ForbidChangeDocument(modal);
        if (PointWithGuidance(kFirstPlaceGuidance, false) == kPointNone) return;
        if (IsRecording()) RecordLongs(kFirstPlaceRecorded, {2});
        CMacroValue code;
        RequireMember(CallMethodByName(*RequiredGlobal(u"Edit"), u"PointForVariableSpace", &code));
        const int32_t refusal = kelto::Dereferenced(code).ToLong();
        // The control has the last word on the first place: 0 takes it, another value is the error
        // to show. Pointing again restarts the round, and any other button ends the command.
        if (refusal != 0) {
            if (ShowErrorByCode(refusal, nullptr, kErrorButtons, 0) == kButtonPointAgain) continue;
            return;
        }
        // From here the control holds a place, so changes stay forbidden until the next round or
        // the caller's clean-up.
        ForbidChangeDocument(true);
        const int32_t second = PointWithGuidance(kSecondPlaceGuidance, true);
        if (second == kPointFixed || second == kPointFixedGoOn) {
            RunInsertion([&] { InsertSpaceAtCursor(settings); });
            return;
        }
        if (second == kPointNone) return;
        // Drops the held place before the loop asks for a new one.
        if (second == kPointBackspace) DeleteReferPoint();
    }
}

void InsertSpaceBetweenPoints(const SpaceSettings& settings) {
    ReleaseMarkedRanges();
    const bool modal = ReadBoolMember(*RequiredGlobal(u"Window"), u"Modal");
    // Shared by both ways out. The refer point is deleted here after a completed insertion as well
    // as after giving up.
    const auto finish = [&] {
        ForbidChangeDocument(modal);
        DeleteReferPoint();
        CallProcedure(u"HideGuidance", nullptr);
    };
    try {
        PointSpaceBetween(modal, settings);
    } catch (const kelto::CMacroException&) {
        // The outcome is dropped so that the caught exception is what reaches the caller.
        static_cast<void>(RunReportingHostErrors(finish));
        throw;
    }
    // Outside the try, so an exception raised by the clean-up does not start it a second time.
    finish();
}

// One of the two old widths is kNoWidth, the one for the form the space did not have.
void ApplySpaceChange(kelto::CDispatchPart& space, const SpaceSettings& old, double oldRelative, double oldAbsolute,
                      const SpaceSettings& next) {
    {
        const InsertUndoGroup group;
        if (next.line.kind != old.line.kind) PutRequiredLongMember(space, u"Kind", next.line.kind);
        if (next.line.colour != old.line.colour) PutRequiredLongMember(space, u"COLOR", next.line.colour);
        if (next.line.position != old.line.position) PutRequiredLongMember(space, u"Position", next.line.position);
        const bool relative = next.unit == kRelativeWidthUnit;
        // The new width is compared with the old one of the same form. Going from relative 2 to
        // absolute 2 compares 2 with -1 and puts AbsWidth, though the number is the same.
        if (next.width != (relative ? oldRelative : oldAbsolute)) {
            RequireMember(
                PutPropertyByName(space, relative ? u"RelWidth" : u"AbsWidth", CMacroArgSpec().SetDouble(next.width)));
        }
    }
    // The statement carries the complete new settings, not just the members put, and is recorded
    // even when none differed.
    if (IsRecording()) RecordSpace(kSpaceChanged, next);
}

void ChangeSpace(kelto::CDispatchPart& space) {
    SpaceSettings old;
    old.line = {ReadLongMember(space, u"Kind"), ReadLongMember(space, u"COLOR"), ReadLongMember(space, u"Position")};
    CMacroValue relative;
    ReadMember(space, u"RelWidth", relative);
    // An empty RelWidth marks an absolute space; AbsWidth is read in that case alone. The width
    // and unit inside old keep their defaults and are not used for the comparison.
    const bool isRelative = !kelto::IsEmptyValue(kelto::Dereferenced(relative));
    const double oldRelative = isRelative ? kelto::Dereferenced(relative).ToDouble() : kNoWidth;
    double oldAbsolute = kNoWidth;
    if (!isRelative) {
        CMacroValue absolute;
        ReadMember(space, u"AbsWidth", absolute);
        oldAbsolute = kelto::Dereferenced(absolute).ToDouble();
    }
    // Set before the dialog opens, as the insert command does with its own status.
    SetCommandStatus(kDialogForChange);
    if (OpenDialog(kSpaceDialog) != kDialogConfirmed) return;
    const SpaceSettings next = KeptSpaceValues().settings;
    RunInsertion([&] { ApplySpaceChange(space, old, oldRelative, oldAbsolute, next); });
}

}  // namespace

void InsertVariableSpaceProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t repeat = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        SetCommandStatus(kDialogForInsert);
        KeepHelpId(true);
        RunInsertion([&] {
            // A repeat other than 0 skips the dialog and uses the data stored from its last use.
            const int32_t dialog = repeat == 0 ? OpenDialog(kSpaceDialog) : kDialogConfirmed;
            if (dialog != kDialogConfirmed) {
                StoreRepeatRecord(name, nullptr);
                return;
            }
            // Stored ahead of the pointing, so the record remains even if the user gives up there.
            StoreRepeatRecord(name, u"InsertVariableSpace");
            const SpaceDialogValues values = KeptSpaceValues();
            if (values.mode == kBetweenPointsMode) {
                InsertSpaceBetweenPoints(values.settings);
            } else {
                InsertSpaceAtPoints(values.settings);
            }
        });
        // Also reached after an unconfirmed dialog, since the return above leaves the inner lambda
        // only.
        KeepHelpId(false);
    });
}

void ChangeVariableSpaceProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        ReleaseMarkedRanges();
        const bool shortcut = ChangeFromShortcut();
        const plat::ComPtr<kelto::CDispatchPart> space =
            PointAtCurrentObject(*RequiredGlobal(u"Document"), kSpaceMember, shortcut);
        if (space) ChangeSpace(*space);
        // The key mode goes back to normal even when no space was found or the dialog was not
        // confirmed.
        if (shortcut) SetKeyTableMode(kNormalKeyMode);
    });
}

void ChangeVariableSpaceWidthProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        ReleaseMarkedRanges();
        KeepHelpId(true);
        RunInsertion([&] {
            const bool shortcut = ChangeFromShortcut();
            // The object found is used as a test only; ChangeRect is given the text and not the
            // space.
            if (PointAtCurrentObject(*RequiredGlobal(u"Document"), kSpaceMember, shortcut)) ChangeRect(u"ｽﾍﾟｰｽ");
            if (shortcut) SetKeyTableMode(kNormalKeyMode);
        });
        KeepHelpId(false);
    });
}

void CancelVariableSpaceProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        // Passes false for the shortcut, so unlike the change commands it has no key mode to put
        // back.
        if (PointAtCurrentObject(*RequiredGlobal(u"Document"), kSpaceMember, false)) {
            RunInsertion([] { DeleteObjectAtCursor(true); });
        }
    });
}

}  // namespace klib
