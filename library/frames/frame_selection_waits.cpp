/*
 * Runs the two mouse waits of the frame commands, one for choosing frames and one for placing a
 * tracker. WaitFrameSelection loops over clicks: each wake-up from ReadRevolve gives an answer,
 * the frame at the pointed place is fetched from the document, and TakeChosenFrame checks it,
 * selects it and decides whether the loop goes on. WaitFrameTracker waits once and applies the
 * tracker only for answer 1. Both hold the frame grayout just while they wait. The copy count kept
 * here changes which checks command 26 goes through.
 */
#include "library/frames/frame_selection_waits.h"

#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/commands/status_guidance.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/procedure_call.h"
#include "library/frames/frame_dialog_values.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kErrorButtons = 1;
constexpr int32_t kTrackerKeyMode = 705;

namespace wait_record {
constexpr int32_t kSelectionStarted = 709;
constexpr int32_t kFrameChosen = 707;
}  // namespace wait_record

// Above 1, this makes command 26 pass a second check, in TakeChosenFrame and in
// CheckDuplicateCount. It is changed through the reference that FrameCopyCount returns, so a new
// count applies from the next check on.
int32_t g_frameCopyCount = 1;
bool g_layoutDocumentCopy = true;

// A step of the choice that waits for the next click.
constexpr int32_t kWaitAgain = -1;

// Commands that never choose frames: out of range, 30 to 32 (at the cursor only) and 38.
bool ChoosesNoFrames(int32_t command) {
    return command < 1 || CommandBetween(command, 30, 32) || command == 38 || command > 39;
}

std::u16string SelectionGuidance() {
    return EditionIndex() == host_edition::kHome ? u"枠を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"
                                                 : u"ワクをえらんでください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
}

// The frame of `kind` at the pointed place; any frame for another kind, which then counts as 0.
FrameObject FrameAtPoint(int32_t& kind) {
    const char16_t* member = kind == frame_kind::kLayoutBox  ? u"LayoutBox"
                             : kind == frame_kind::kMergeBox ? u"MergeField"
                             : kind == frame_kind::kEmbedded ? u"OleObject"
                                                             : u"Frame";
    // Of the four names only "Frame" starts with F, so a kind outside 1 to 3 becomes 0 here. The
    // caller's later tests on the kind depend on this.
    if (member[0] == u'F') kind = frame_kind::kAny;
    const FrameObject present = ObjectOnGlobal(u"Document", u"Present");
    return present ? ObjectMemberOf(*present, member) : nullptr;
}

// Returns 0 when the frame may be selected for the command; another value is the code of the
// refusal to show.
int32_t IsSelectable(kelto::CDispatchPart& frame, int32_t command) {
    CMacroValue answer;
    static_cast<void>(CallMethodByName(frame, u"IsSelectable", &answer, CMacroArgSpec().SetLong(command)));
    return kelto::Dereferenced(answer).ToLong();
}

void SelectFrame(kelto::CDispatchPart& frame, bool release) {
    static_cast<void>(CallMethodByName(frame, u"Select", nullptr, CMacroArgSpec().SetBool(release ? 1 : 0)));
}

// The selection's frames are not all of one kind.
bool MixedKinds(kelto::CDispatchPart& selections, kelto::CDispatchPart& frame) {
    // Comparing with item 1 is enough for frames clicked one after another, since each later one
    // had to match it to stay selected. When item 1 is not an object the kinds count as equal.
    CMacroValue first;
    static_cast<void>(CallMethodByName(selections, u"Item", &first, CMacroArgSpec().SetLong(1)));
    const FrameObject firstFrame = ObjectOf(first);
    return firstFrame && LongMemberOf(*firstFrame, u"ObjectType") != LongMemberOf(frame, u"ObjectType");
}

void RecordFrameChosen(int32_t answer) {
    RecordedArguments arguments;
    // Argument 4 is 1 when another frame follows. It is taken from the answer after
    // TakeChosenFrame has adjusted it, so the record holds what the wait really did, not the raw
    // click.
    arguments.Long(4, answer == kFrameWaitMore ? 1 : 0);
    arguments.RecordAs(wait_record::kFrameChosen);
}

// The refusal shown for a frame at the point; the answer to go on with (2 again, 0 end).
int32_t Refused(int32_t code) { return ShowFrameError(code) == kFrameWaitMore ? kFrameWaitMore : kFrameWaitCancelled; }

// One frame chosen by the user: its checks and its selection; the answer of this step (2 to wait
// for another frame, 1 done, 0 ended, kWaitAgain to wait again without it).
int32_t TakeChosenFrame(kelto::CDispatchPart& selections, kelto::CDispatchPart& frame, int32_t command, int32_t kind,
                        int32_t answer) {
    // A click with answer 2 on a frame already selected takes it out of the selection and waits
    // on. With answer 1 the same frame passes on to the checks and ends the choice.
    if (BoolMemberOf(frame, u"Selected") && answer == kFrameWaitMore) {
        PutBoolMember(frame, u"Selected", false);
        return kWaitAgain;
    }
    if (CommandBetween(command, 1, 28)) {
        int32_t refusal = IsSelectable(frame, command);
        // Several copies need a second permission: with a count of 3 the frame is asked for 26
        // and, if that gives 0, for 29. The first nonzero answer is the refusal shown.
        if (refusal == 0 && command == 26 && g_frameCopyCount > 1) refusal = IsSelectable(frame, 29);
        // The frame has not been selected yet at this point, so a refusal leaves the selection as
        // it was, whether the user chooses again or ends.
        if (refusal != 0) return Refused(refusal) == kFrameWaitMore ? kWaitAgain : kFrameWaitCancelled;
    }
    // The check shows its own refusal, and the wait goes on whichever button closed it.
    if (CommandBetween(command, 34, 39) && kind == frame_kind::kEmbedded && !CheckEmbeddedControl(frame, command))
        return kWaitAgain;
    // The frame must be selected before Count is read: a count of 1 then means that it is the
    // first one.
    SelectFrame(frame, false);
    if (LongMemberOf(selections, u"Count") == 1) {
        // Commands 1, 4 and 7 go on to a further frame after the first, even if the click answered
        // 1. Commands 4 and 7 do so only when their own kind was asked for.
        if (command == 1 || (command == 4 && kind == frame_kind::kLayoutBox) ||
            (command == 7 && kind == frame_kind::kMergeBox)) {
            answer = kFrameWaitMore;
        } else if (CommandBetween(command, 19, 24) || CommandBetween(command, 27, 29)) {
            // These commands work on one frame, so the first one ends the choice even if the click
            // answered 2.
            answer = kFrameWaitFixed;
        }
    } else if (CommandBetween(command, 4, 9) && MixedKinds(selections, frame)) {
        // The frame was selected above to be counted, so it is released again before the refusal
        // is shown.
        SelectFrame(frame, true);
        return Refused(frame_message::kMixedKinds) == kFrameWaitMore ? kWaitAgain : kFrameWaitCancelled;
    }
    RecordFrameChosen(answer);
    return answer;
}

}  // namespace

int32_t& FrameCopyCount() { return g_frameCopyCount; }
bool& LayoutDocumentCopy() { return g_layoutDocumentCopy; }

int32_t ShowFrameError(int32_t code) {
    // Buttons 2 and 3 both mean choosing again; any other button ends the choice.
    const int32_t button = ShowErrorByCode(code, kErrorButtons);
    return button == 2 || button == 3 ? kFrameWaitMore : kFrameWaitCancelled;
}

bool CheckEmbeddedControl(kelto::CDispatchPart& frame, int32_t command) {
    struct EmbeddedControl {
        int32_t command;
        const char16_t* progId;
        int32_t refusal;
    };
    static constexpr EmbeddedControl kControls[] = {
        {29, u"VL.PictureCtrl.1", frame_message::kNoFrameAtPoint},
        {39, u"VL.Chart.1", frame_message::kNoSelectionOrWrongObject},
        {34, u"VL.MovieCtrl.1", 0x10313D6},
        {35, u"VL.ImitateJavaCtrl.1", 0x10313D8},
        {36, u"VL.ImitateMarqueeCtrl.1", 0x10313D7},
        {37, u"VL.ImitatePlugInCtrl.1", 0x10313D9},
    };
    // The first row with the command's number decides, and the object type and the ProgID must
    // both match it. A command without a row, such as 38, falls through to the general refusal
    // below.
    for (const EmbeddedControl& control : kControls) {
        if (control.command != command) continue;
        if (LongMemberOf(frame, u"ObjectType") == kEmbeddedControlObjectType &&
            TextMemberOf(frame, u"ProgID") == control.progId) {
            return true;
        }
        ShowFrameError(control.refusal);
        return false;
    }
    ShowFrameError(frame_message::kNoSelectionOrWrongObject);
    return false;
}

int32_t CheckDuplicateCount(kelto::CDispatchPart& selections, int32_t command) {
    if (command != 26 || g_frameCopyCount < 2) return 0;
    CMacroValue answer;
    static_cast<void>(CallMethodByName(selections, u"IsExecutable", &answer, CMacroArgSpec().SetLong(29)));
    return kelto::Dereferenced(answer).ToLong();
}

int32_t WaitFrameSelection(kelto::CDispatchPart& selections, int32_t command, int32_t kind,
                           kelto::CDispatchPart* imageSetup) {
    // Set before the command is checked, so the link display is also switched off for a command
    // refused just below. It is on for 1 to 9 only.
    if (imageSetup != nullptr) PutBoolMember(*imageSetup, u"DisplayFrameLink", CommandBetween(command, 1, 9));
    if (ChoosesNoFrames(command)) {
        ShowFrameError(frame_message::kNotUsableHere);
        return kFrameWaitCancelled;
    }
    // This mode is still 1 when the selection wait returns; WaitFrameTracker is what puts it back
    // to 0.
    PutOnGlobal(u"Document", u"FrameSelectMode", CMacroArgSpec().SetShort(1));
    RecordedArguments().RecordAs(wait_record::kSelectionStarted);
    for (;;) {
        ShowGuidance(SelectionGuidance());
        SetGrayout(kFrameGrayout);
        const int32_t answer = ReadRevolve();
        ResetGrayout(kFrameGrayout);
        if (answer != kFrameWaitFixed && answer != kFrameWaitMore) {
            CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(1));
            return kFrameWaitCancelled;
        }
        HideGuidance();
        // A fresh copy for each click, because FrameAtPoint may change the kind it is given.
        int32_t frameKind = kind;
        const FrameObject frame = FrameAtPoint(frameKind);
        if (!frame) {
            // For most commands a click beside a frame only beeps and the wait goes on; command 29
            // shows a refusal that can also end the wait.
            if (command != 29) {
                CallProcedure(u"MessageBeep", nullptr);
                continue;
            }
            if (Refused(frame_message::kNoFrameAtPoint) == kFrameWaitMore) continue;
            return kFrameWaitCancelled;
        }
        const int32_t step = TakeChosenFrame(selections, *frame, command, frameKind, answer);
        // Answer 2 stays inside the loop, so the values that leave it here are 1 and 0.
        if (step == kWaitAgain || step == kFrameWaitMore) continue;
        return step;
    }
}

int32_t WaitFrameTracker(kelto::CDispatchPart& tracker, const std::u16string& guidance) {
    CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(kTrackerKeyMode));
    ShowGuidance(guidance);
    SetGrayout(kFrameGrayout);
    const int32_t answer = ReadRevolve();
    ResetGrayout(kFrameGrayout);
    int32_t result = kFrameWaitCancelled;
    if (answer == kFrameWaitFixed) {
        CMacroValue reflected;
        static_cast<void>(CallMethodByName(tracker, u"Reflect", &reflected));
        const CMacroValue& applied = kelto::Dereferenced(reflected);
        // Only a Boolean true counts as applied. A number, even 1, is taken as the code of a
        // refusal and shown.
        if (applied.GetType() == kelto::macro_type::kBool && applied.ToBool()) {
            result = kFrameWaitFixed;
        } else {
            ShowFrameError(applied.ToLong());
        }
    } else {
        CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(1));
    }
    // Reached after applying, refusal and cancelling alike: the tracker is deleted, the selection
    // mode ended and the key mode for selected frames put back. A new branch above must not return
    // early, or these would stay as they were during the wait.
    static_cast<void>(CallMethodByName(tracker, u"Delete", nullptr));
    PutOnGlobal(u"Document", u"FrameSelectMode", CMacroArgSpec().SetShort(0));
    CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(kFrameKeyMode));
    HideGuidance();
    return result;
}

std::u16string TrackerGuidance(int32_t command) {
    const bool home = EditionIndex() == host_edition::kHome;
    switch (command) {
        case 25:
            return home ? u"移動先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"
                        : u"移動(いどう)先をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
        case 26:
            return home ? u"コピー先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"
                        : u"コピー先をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
        // Serves the resize and zoom trackers, 27 and 28, and any other number.
        default:
            return home ? u"大きさを指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"
                        : u"大きさをきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
    }
}

}  // namespace klib
