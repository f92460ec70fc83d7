/*
 * Takes leader settings from the data kept for the leader dialog and applies them through
 * late-bound calls on the document's objects. Inserting reads the settings once and repeats them
 * at each pointed place, while changing compares them with the values the leader had before the
 * dialog opened. Each edit runs in its own undo group, which closes before the matching statement
 * is recorded. The three procedures run their steps inside RunInsertCommand, so a failure is shown
 * there.
 */
#include "library/insert/leader_commands.h"

#include <cstdint>
#include <string>

#include "library/commands/host_calls.h"
#include "library/commands/leader_kinds.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/insert_command_steps.h"
#include "library/messages/small_procedures.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kLeaderDialog[] = u"Leader01";
constexpr int32_t kLeaderCommandType = 7;
constexpr int32_t kLeaderInserted = 1043;
constexpr int32_t kLeaderChanged = 1045;
constexpr int32_t kNoLineKind = 0;
constexpr int32_t kPositionlessKind = 200;

LeaderSettings KeptLeaderSettings() {
    CMacroValue data;
    // Reads the stored data, not an open dialog, which lets a repeated insertion reuse the last
    // settings without showing it.
    GetDialogData(kLeaderDialog, data);
    return LeaderSettingsOfDialog(data);
}

void InsertLeaderAtCursor(const LeaderSettings& settings) {
    {
        const InsertUndoGroup group;
        // Marked ranges are released inside the undo group, ahead of the insertion.
        ReleaseMarkedRanges();
        RequireMember(CallMethodByName(*RequiredGlobal(u"Edit"), u"InsertLeader", nullptr,
                                       CMacroArgSpec().SetLong(settings.kind), CMacroArgSpec().SetLong(settings.colour),
                                       CMacroArgSpec().SetLong(settings.position)));
    }
    if (!IsRecording()) return;
    RecordElements record;
    RecordLeaderSettings(record, 1, settings);
    RecordStatement(kLeaderInserted, record.Array());
}

void ApplyLeaderChange(kelto::CDispatchPart& leader, const LeaderSettings& old, const LeaderSettings& next) {
    {
        const InsertUndoGroup group;
        // Members that did not change are not written. Going from colour 0 to 255 with the same
        // kind and position makes one call.
        if (next.kind != old.kind) PutRequiredLongMember(leader, u"Kind", next.kind);
        if (next.colour != old.colour) PutRequiredLongMember(leader, u"COLOR", next.colour);
        if (next.position != old.position) PutRequiredLongMember(leader, u"Position", next.position);
    }
    if (!IsRecording()) return;
    RecordElements record;
    // The statement carries all three settings, including those that were not put, and does not
    // leave any out by kind as RecordLeaderSettings does.
    record.Long(1, next.kind);
    record.Text(2, ColorRefToRgbText(next.colour));
    record.Long(3, next.position);
    RecordStatement(kLeaderChanged, record.Array());
}

}  // namespace

LeaderSettings LeaderSettingsOfDialog(const CMacroValue& data) {
    const DialogDataValues values(data);
    // Only the kind needs converting from the dialog's numbering to the control's; colour and
    // position pass through unchanged.
    return {ConvertLeaderKind(values.Long(1)), values.Long(2), values.Long(3)};
}

void RecordLeaderSettings(RecordElements& record, int32_t first, const LeaderSettings& settings) {
    record.Long(first, settings.kind);
    // With first = 1, kind 0 fills element 1, kind 200 fills 1 and 2, and other kinds fill 1 to 3.
    if (settings.kind == kNoLineKind) return;
    record.Text(first + 1, ColorRefToRgbText(settings.colour));
    if (settings.kind != kPositionlessKind) record.Long(first + 2, settings.position);
}

void InsertLeaderProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t repeat = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        SetCommandStatus(kDialogForInsert);
        // A nonzero repeat skips the dialog and counts as confirmed, so the settings kept from
        // earlier are used.
        const int32_t dialog = repeat == 0 ? OpenDialog(kLeaderDialog) : kDialogConfirmed;
        if (dialog != kDialogConfirmed) {
            // A dialog that was not confirmed stores the command with no procedure to repeat.
            StoreRepeatRecord(name, nullptr);
            return;
        }
        StoreRepeatRecord(name, u"InsertLeader");
        const LeaderSettings settings = KeptLeaderSettings();
        // RunInsertion sits inside the loop, so a failure at one place is shown and the user can
        // go on pointing at the next.
        InsertAtPointedPlaces(kLeaderCommandType, [&] { RunInsertion([&] { InsertLeaderAtCursor(settings); }); });
    });
}

void ChangeLeaderProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        ReleaseMarkedRanges();
        const bool shortcut = ChangeFromShortcut();
        const plat::ComPtr<kelto::CDispatchPart> leader =
            PointAtCurrentObject(*RequiredGlobal(u"Document"), u"Leader", shortcut);
        if (leader) {
            // Read before the dialog opens, so the later comparison is against the leader as it
            // was found.
            const LeaderSettings old{ReadLongMember(*leader, u"Kind"), ReadLongMember(*leader, u"COLOR"),
                                     ReadLongMember(*leader, u"Position")};
            SetCommandStatus(kDialogForChange);
            if (OpenDialog(kLeaderDialog) == kDialogConfirmed) {
                const LeaderSettings next = KeptLeaderSettings();
                RunInsertion([&] { ApplyLeaderChange(*leader, old, next); });
            }
        }
        // Done whether or not a leader was found or the dialog confirmed.
        if (shortcut) SetKeyTableMode(kNormalKeyMode);
    });
}

void CancelLeaderProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        // The returned object is just tested; the deletion acts on the object at the cursor, so
        // the pointing has to come first.
        if (PointAtCurrentObject(*RequiredGlobal(u"Document"), u"Leader", false)) {
            RunInsertion([] { DeleteObjectAtCursor(false); });
        }
    });
}

}  // namespace klib
