/*
 * Splits the current pane and sets or releases links between panes. SplitPaneProcedure keeps the
 * splitter it gets in State(), where the direction procedures and GetSplitterProcedure find it
 * later; the link mode kept there is applied to each new split. Linking and releasing act directly
 * when the number of panes leaves no choice and otherwise let the user point, taking the current
 * pane after the pointing as the one meant. While a recording runs, they record statements that
 * stand for the link itself and not for the pointing.
 */
#include "library/view/pane_splitting.h"

#include <string>

#include "library/commands/host_calls.h"
#include "library/commands/point_selection.h"
#include "library/file/macro_value_reading.h"
#include "library/format/control_error_display.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/view/view_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kSplitKeyMode = 15;
constexpr int32_t kPointPaneKeyMode = 704;
constexpr int32_t kLinkStatement = 327;
constexpr int32_t kPointingBeganStatement = 329;
constexpr int32_t kFirstPaneStatement = 330;
// Only the release procedure gives this mode a meaning of its own; Link passes every mode on as it
// is.
constexpr int32_t kReleaseEveryLink = 3;
constexpr const char16_t* kPlaceGuidance = u"実行する場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";

struct SplitState {
    // Used by the next split. Changing it does not touch a splitter already made, and
    // ReleaseCurrentSplitter leaves it as it is.
    int32_t linkMode = 0;
    CMacroValue splitter;  // the value "Split" answered, empty before the first split
};

// Never destroyed: the library object's end clears it.
SplitState& State() {
    // Made on the first call and left on the heap, so no static destructor releases the splitter
    // at program exit, when its owner may be gone.
    static SplitState* state = new SplitState;
    return *state;
}

void SetKeyMode(int32_t mode) { CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(mode)); }

// Places count from 1, as LinkSteps uses them.
ViewObject PaneAt(kelto::CDispatchPart& panes, int32_t place) {
    CMacroValue pane;
    CallDefaultMember(panes, pane, CMacroArgSpec().SetLong(place));
    return ViewObjectOf(pane);
}

void Link(kelto::CDispatchPart& pane, kelto::CDispatchPart& other, int32_t mode) {
    // The other pane is passed as a reference to this local value, which therefore has to exist
    // until the call returns.
    CMacroValue target;
    other.MakeSelfValue(target);
    RequireMember(
        CallMethodByName(pane, u"Link", nullptr, CMacroArgSpec().SetValueRef(&target), CMacroArgSpec().SetLong(mode)));
}

void ReleaseLink(kelto::CDispatchPart& pane, int32_t mode) {
    RequireMember(CallMethodByName(pane, u"ReleaseLink", nullptr, CMacroArgSpec().SetLong(mode)));
}

// One point asked for (the default guidance, the user's point awaited when `wait`): the answer
// of the point query, 1 or 2 a pane pointed at. The pointing's own steps are not recorded: the
// link statements stand for them.
int32_t PointAtPane(bool wait) {
    CMacroValue answer;
    const CMacroArgSpec omitted;
    // Without `wait` the second argument is left out altogether, not sent as 0.
    CallProcedure(u"XVLTLPOINTQQ", &answer, omitted, wait ? CMacroArgSpec().SetLong(1) : omitted, omitted, omitted,
                  omitted, CMacroArgSpec().SetLong(0));
    return kelto::Dereferenced(answer).ToLong();
}

// Any other answer means that no pane was chosen, and the callers then stop without linking or
// releasing.
bool Pointed(int32_t answer) { return answer == 1 || answer == 2; }

// The pane jumps forbidden while a recording runs, for the time of `pointing`.
template <typename Pointing>
void WhileJumpsForbidden(Pointing&& pointing) {
    // Read once and handed to `pointing`, so the flag is cleared exactly when it was set, even if
    // the recording state changes in between.
    const bool recording = IsRecording();
    if (recording) SetViewBool(*CurrentPaneObject(), u"ForbidJumpPane", true);
    pointing(recording);
    if (recording) SetViewBool(*CurrentPaneObject(), u"ForbidJumpPane", false);
}

void LinkPointedPanes(const std::u16string& name, int32_t mode) {
    SetKeyMode(kPointPaneKeyMode);
    WhileJumpsForbidden([&name, mode](bool recording) {
        // A full recording of this path has three statements in order: 329 before the first point,
        // 330 once the first pane is chosen, and 327 with the link.
        if (recording) RecordLongs(kPointingBeganStatement, {});
        int32_t answer = PointAtPane(true);
        if (!Pointed(answer)) return;
        // Taken after the first point, when the current pane is the one pointed at. It is held
        // through the second pointing, which changes the current pane.
        const ViewObject first = CurrentPaneObject();
        RecordWhenRecording(kFirstPaneStatement, {});
        // The same pane pointed at again asks once more.
        do {
            ShowCommandHistory(name);
            SetKeyMode(kPointPaneKeyMode);
            answer = PointAtPane(true);
        } while (Pointed(answer) && CurrentPaneObject().Get() == first.Get());
        // Giving up at the second point links nothing and leaves out statement 327.
        if (!Pointed(answer)) return;
        Link(*first, *CurrentPaneObject(), mode);
        RecordWhenRecording(kLinkStatement, {1, mode});
    });
}

void LinkSteps(const std::u16string& name, int32_t mode) {
    ShowCommandHistory(name);
    const ViewObject panes = ViewGlobal(u"Panes");
    const int32_t count = ViewLong(*panes, u"Count");
    // With two panes there is only one possible partner, so nobody is asked. With fewer than two
    // nothing is linked, yet the command history is still hidden at the end.
    if (count == 2) {
        const ViewObject current = CurrentPaneObject();
        // Starts from pane 1 and moves to pane 2 if pane 1 turns out to be the current one.
        ViewObject other = PaneAt(*panes, 1);
        if (other.Get() == current.Get()) other = PaneAt(*panes, 2);
        Link(*current, *other, mode);
        // The first argument tells the two uses of the statement apart: 1 here for a link, 0 in
        // ReleaseSteps for a release.
        RecordWhenRecording(kLinkStatement, {1, mode});
    } else if (count > 2) {
        LinkPointedPanes(name, mode);
    }
    CallProcedure(u"HideComHistory", nullptr);
}

void ReleaseSteps(const std::u16string& name, int32_t mode) {
    ShowCommandHistory(name);
    const ViewObject panes = ViewGlobal(u"Panes");
    if (mode == kReleaseEveryLink) {
        // Called on the collection of panes and not on one pane, so neither the current pane nor
        // the number of panes matters.
        CallPlainMethod(*panes, u"ReleaseLink");
        RecordWhenRecording(kLinkStatement, {0, kReleaseEveryLink});
    } else if (ViewLong(*panes, u"Count") == 2) {
        ReleaseLink(*CurrentPaneObject(), mode);
        RecordWhenRecording(kLinkStatement, {0, mode});
    } else {
        SetKeyMode(kPointPaneKeyMode);
        WhileJumpsForbidden([mode](bool) {
            // The return leaves only the lambda, so the jump flag is still put back and the
            // command history hidden.
            if (!Pointed(PointAtPane(false))) return;
            ReleaseLink(*CurrentPaneObject(), mode);
            RecordWhenRecording(kLinkStatement, {0, mode});
        });
    }
    CallProcedure(u"HideComHistory", nullptr);
}

void SetSplitDirection(int32_t direction) {
    (void)RunShowingControlError([direction] {
        // Works on the splitter kept from the last split, whichever pane is current now.
        const ViewObject splitter = ViewObjectOf(State().splitter);
        RequireMember(PutPropertyByName(*splitter, u"Direction", CMacroArgSpec().SetLong(direction)));
    });
}

}  // namespace

void ReleaseCurrentSplitter() { State().splitter.Clear(); }

void SplitPaneProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t kind = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    ShowCommandHistory(name);
    SetKeyMode(kSplitKeyMode);
    const bool firstEdition = LongProcedureResult(u"GETMYPROCESS") == 1;
    CallProcedure(u"DisplayGuidance", nullptr,
                  CMacroArgSpec().SetWide(firstEdition ? kDefaultPointGuidance : kPlaceGuidance));
    CMacroValue splitter;
    RequireMember(CallMethodByName(*CurrentPaneObject(), u"Split", &splitter, CMacroArgSpec().SetLong(kind)));
    const ViewObject made = ViewObjectOf(splitter);
    // The link mode goes to the new splitter before the kept one is replaced. An error raised up
    // to this point leaves the earlier splitter in place.
    SetViewLong(*made, u"Link", State().linkMode);
    State().splitter.Clear();
    State().splitter.Copy(kelto::Dereferenced(splitter));
}

void SetLinkModeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    State().linkMode = kelto::Dereferenced(*args.GetItem(0)).ToLong();
}

void GetSplitterProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    if (kelto::IsEmptyValue(State().splitter)) {
        // Before the first split the macro gets an object value that refers to nothing, not an
        // empty value, so the result is of object type either way.
        result.SetObject(nullptr, 0);
    } else {
        result.Copy(State().splitter);
    }
}

void HorizontalSplitPaneProcedure(kelto::CMacroArgs&, CMacroValue&) { SetSplitDirection(1); }
void VerticalSplitPaneProcedure(kelto::CMacroArgs&, CMacroValue&) { SetSplitDirection(0); }

void LinkSplitPaneProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t mode = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    (void)RunShowingControlError([&] { LinkSteps(name, mode); });
}

void ReleaseLinkSplitPaneProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t mode = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    (void)RunShowingControlError([&] { ReleaseSteps(name, mode); });
}

void OpenPaneLinkDialogProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CallProcedure(u"OpenDialog", nullptr, CMacroArgSpec().SetWide(u"連動01"));
}

}  // namespace klib
