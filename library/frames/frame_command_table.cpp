/*
 * Carries out a numbered command on the frames that are already selected. RunFrameCommand sends 1
 * to 18 through a table of selection members and the rest through a switch to dialogs, trackers,
 * the album, named procedures or the object's verb. The selection is reached by member name, and
 * its answers come back as macro values holding either a refusal number or an object. The result
 * is 1 or 0, except that an unknown command raises an error. Selection checks are the caller's
 * work and come before this.
 */
#include "library/frames/frame_command_table.h"

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/file/album_leaves.h"
#include "library/file/macro_value_reading.h"
#include "library/file/picture_frame_commands.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/frames/frame_selection_waits.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// A member of the selection that returns 0 or a refusal, and the statement it records (0 none)
// with its first argument (0 none).
struct SelectionMember {
    const char16_t* member;
    int32_t statement;
    int32_t argument;
};

// The same three link statements serve commands 1 to 3, 4 to 6 and 7 to 9, so a recorded macro
// does not tell these groups apart.
constexpr int32_t kLinkRecord = 701;
constexpr int32_t kSplitLinkRecord = 710;
constexpr int32_t kReleaseLinkRecord = 704;
constexpr int32_t kOrderRecord = 694;

// Commands 1 to 18, by command - 1.
constexpr SelectionMember kSelectionMembers[] = {
    {u"Link", kLinkRecord, 0},
    {u"SplitLink", kSplitLinkRecord, 0},
    {u"ReleaseLink", kReleaseLinkRecord, 0},
    {u"Link", kLinkRecord, 0},
    {u"SplitLink", kSplitLinkRecord, 0},
    {u"ReleaseLink", kReleaseLinkRecord, 0},
    {u"Link", kLinkRecord, 0},
    {u"SplitLink", kSplitLinkRecord, 0},
    {u"ReleaseLink", kReleaseLinkRecord, 0},
    {u"SendToBack", kOrderRecord, 2},
    {u"BringToFront", kOrderRecord, 1},
    {u"SendBackword", kOrderRecord, 4},
    {u"BringForword", kOrderRecord, 3},
    {u"SendBehindText", kOrderRecord, 6},
    {u"BringInFrontOfText", kOrderRecord, 5},
    {u"Cut", 0, 0},
    {u"Copy", 1218, 0},
    {u"Delete", 1194, 0},
};

constexpr int32_t kDialogConfirmed = 0;

// Command 12, for example, uses entry 11: SendBackword is called, and an answer of 0 records
// statement 694 with the argument 4. Any other answer is shown as an error and nothing is
// recorded.
int32_t RunSelectionMember(kelto::CDispatchPart& selections, const SelectionMember& step) {
    CMacroValue answer;
    static_cast<void>(CallMethodByName(selections, step.member, &answer));
    const int32_t refusal = kelto::Dereferenced(answer).ToLong();
    if (refusal != 0) {
        ShowFrameError(refusal);
        return 0;
    }
    // Statement 0 marks a command that is not recorded here, such as Cut. Argument 0 means a
    // statement without arguments, so a real argument of 0 cannot be expressed in the table.
    if (step.statement != 0 && IsRecording()) {
        if (step.argument != 0) {
            RecordLongs(step.statement, {step.argument});
        } else {
            RecordLongs(step.statement, {});
        }
    }
    return 1;
}

// A change dialog; when confirmed, its data handed to the procedure that applies it (none: the
// dialog applies itself). `valuesOnly` hands the kept values instead of the whole data.
int32_t RunChangeDialog(const char16_t* dialog, const char16_t* procedure, bool valuesOnly) {
    if (OpenDialog(dialog) != kDialogConfirmed) return 0;
    // Without a procedure the confirmed dialog has done its own work, and its data is not fetched.
    if (procedure == nullptr) return 1;
    CMacroValue data;
    GetDialogData(dialog, data);
    CMacroValue handed;
    if (valuesOnly) {
        // When the data has no element 2, the value stays empty and the procedure is still called
        // with it.
        if (const CMacroValue* values = ArrayElement(data, 2)) handed.Copy(kelto::Dereferenced(*values));
    } else {
        handed.Copy(data);
    }
    // Passed by reference, so the value has to live until the call returns.
    CallProcedure(procedure, nullptr, CMacroArgSpec().SetValueRef(&handed));
    return 1;
}

// Both dialogs lead to the same change; `photo` only selects which one is opened and read.
int32_t RunPictureChange(bool photo) {
    const char16_t* dialog = photo ? u"写真変更" : u"図の変更";
    if (OpenDialog(dialog) != kDialogConfirmed) return 0;
    CMacroValue data;
    GetDialogData(dialog, data);
    // Held by scope: the wait cursor starts after the dialog has closed and lasts until the change
    // has been applied and the function returns.
    const HeldWaitCursor wait(true);
    static_cast<void>(ApplyPictureChange(data));
    return 1;
}

// Asks the selection for a tracker object and then waits on it. The maker's answer has two
// meanings: an object is the tracker, anything else is read as a refusal number. Command 26 alone
// passes arguments, the copy count and the layout flag kept by the SETter procedures of the
// selection command.
int32_t RunTracker(kelto::CDispatchPart& selections, int32_t command) {
    CMacroValue made;
    if (command == 26) {
        static_cast<void>(CallMethodByName(selections, u"CreateDuplicateFrame", &made,
                                           CMacroArgSpec().SetLong(FrameCopyCount()),
                                           CMacroArgSpec().SetBool(LayoutDocumentCopy() ? 1 : 0)));
    } else {
        const char16_t* maker = command == 25   ? u"CreateMoveFrame"
                                : command == 27 ? u"CreateResizeFrame"
                                                : u"CreateZoomFrame";
        static_cast<void>(CallMethodByName(selections, maker, &made));
    }
    const FrameObject tracker = ObjectOf(made);
    if (!tracker) {
        const int32_t refusal = kelto::Dereferenced(made).ToLong();
        // A refusal number of 0 explains nothing, so the general message is shown in its place.
        ShowFrameError(refusal != 0 ? refusal : frame_message::kNotUsableHere);
        return 0;
    }
    return WaitFrameTracker(*tracker, TrackerGuidance(command));
}

// Every selected frame's content kept as a new album leaf under a free name, then the album dialog.
int32_t RunAlbumOfFrames(kelto::CDispatchPart& selections) {
    const FrameObject album = AlbumObject();
    std::vector<std::u16string> names = AlbumLeafNames(*album);
    const int32_t count = LongMemberOf(selections, u"Count");
    // Places count from 1. An item that is not an object ends the loop; leaves added before it
    // stay in the album, and the dialog still opens.
    for (int32_t place = 1; place <= count; ++place) {
        CMacroValue item;
        static_cast<void>(CallMethodByName(selections, u"Item", &item, CMacroArgSpec().SetLong(place)));
        const FrameObject frame = ObjectOf(item);
        if (!frame) break;
        CMacroValue content;
        RequireMember(CallMethodByName(*frame, u"GetLeafContent", &content));
        // The content goes through the two album procedures, and what GETALBUMCONTENT gives back
        // is what the leaf stores, not the frame's own value.
        CallProcedure(u"SETALBUMCONTENT", nullptr, CMacroArgSpec().SetValueRef(&content));
        CMacroValue kept;
        CallProcedure(u"GETALBUMCONTENT", &kept);
        // The new name joins the list at once, so the next frame's free name is chosen against it
        // as well and two leaves of one run do not collide.
        names.push_back(FreeAlbumLeafName(names));
        RequireMember(CallMethodByName(*album, u"Add", nullptr, CMacroArgSpec().SetWide(names.back().c_str()),
                                       CMacroArgSpec().SetValueRef(&kept)));
    }
    static_cast<void>(OpenDialog(u"Album2"));
    return 1;
}

// Works on the first selected frame only; 0 means that there was no object to call.
int32_t RunVerb(kelto::CDispatchPart& selections) {
    CMacroValue first;
    static_cast<void>(CallMethodByName(selections, u"Item", &first, CMacroArgSpec().SetLong(1)));
    const FrameObject object = ObjectOf(first);
    if (!object) return 0;
    static_cast<void>(CallMethodByName(*object, u"DoVerb", nullptr));
    return 1;
}

}  // namespace

int32_t RunFrameCommand(kelto::CDispatchPart& selections, int32_t command, bool photo) {
    // The range check keeps the index within the 18 entries: command 1 reads entry 0, command 18
    // entry 17.
    if (command >= 1 && command <= 18) return RunSelectionMember(selections, kSelectionMembers[command - 1]);
    switch (command) {
        case 19:
        // This dialog's procedure reads a bare values array, hence `valuesOnly`; the merge-box
        // procedure of command 24 reads the whole data by part and item.
        case 32: return RunChangeDialog(u"挿入02", u"EXECUTECHANGELAYOUTBOX", true);
        case 20:
        case 21:
        case 22:
        case 30: return RunChangeDialog(u"Styl変更", nullptr, false);
        case 23:
        case 31: return RunChangeDialog(u"枠飾り", nullptr, false);
        case 24: return RunChangeDialog(u"挿入05", u"EXECUTECHANGEMERGEBOX", false);
        case 25:
        case 26:
        case 27:
        case 28: return RunTracker(selections, command);
        case 29: return RunPictureChange(photo);
        case 33: return RunAlbumOfFrames(selections);
        case 34: CallProcedure(u"ExecuteAviChg", nullptr); return 1;
        case 35: CallProcedure(u"ExecuteJavChg", nullptr); return 1;
        case 36: CallProcedure(u"ExecuteMaqChg", nullptr); return 1;
        case 37: CallProcedure(u"ExecutePlgChg", nullptr); return 1;
        case 39: return RunVerb(selections);
        // Accepted without any action, unlike the numbers that reach the default.
        case 38: return 1;
        default: RaiseNotBuilt();
    }
}

}  // namespace klib
