// The figure commands of the frame controller: each keeps the figure manager, the frame table,
// the page layout and the undo journal in step (see frame_controller.h).

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// The steps of one command; empty when memory runs out.
std::vector<CFigureStep> MakeFigureSteps(size_t count) {
    // Callers compare the size with the count they asked for to notice the failure. A count of 0
    // also gives an empty vector, and passes that comparison.
    try {
        return std::vector<CFigureStep>(count);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Clears the pending drop key on every way out of a command.
class CDropKeyReset {
public:
    // Declared at the top of a command, ahead of its first return. The key stays set until the
    // body and its return expression are done, so all steps of the command see the same key.
    explicit CDropKeyReset(CFrameController& controller) : controller_(controller) {}
    ~CDropKeyReset() { controller_.ClearPendingDropKey(); }
    CDropKeyReset(const CDropKeyReset&) = delete;
    CDropKeyReset& operator=(const CDropKeyReset&) = delete;

private:
    CFrameController& controller_;
};

}  // namespace

// Starts a command: old figure snapshots are dropped and an undo step is stored before anything
// changes, so the records that follow belong to that step. A control without a journal is
// accepted.
int CFrameController::OpenFigureStep() {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    figures->GetUndo().ClearSnapshots();
    if (CUndoJournal* journal = control_.GetUndoJournal()) (void)journal->StoreUndoStep();  // always 1
    return 1;
}

// Ends a command that went well. Steps that only remove, or an empty span, leave nothing to record
// and give 1.
int CFrameController::CloseFigureStep(std::span<const CFigureStep> steps) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    // The frames and the removed figures journaled themselves; the added figures are recorded
    // here, once they all stand, as insertions.
    std::vector<int32_t> added;
    try {
        for (const CFigureStep& step : steps) {
            if (step.removes == 0 && step.figure >= 0) added.push_back(step.figure);
        }
    } catch (const std::bad_alloc&) {
        figures->GetUndo().Abort();
        return 0;
    }
    if (added.empty()) return 1;
    CFigureUndo& undo = figures->GetUndo();
    // The snapshot has to come before the commit that records it; if either fails, the figure undo
    // is aborted and the command answers 0.
    if (undo.SnapshotByIndices(added, CFigureUndo::kStartAnew) == 0 || undo.Commit(undo_code::kFigureInserted) == 0) {
        undo.Abort();
        return 0;
    }
    return 1;
}

// Always answers 0, so a command can return the call itself. The whole journal is cleared, not
// just the open step, so earlier commands cannot be undone afterwards either. With rollBack the
// caller passes the steps begun so far, including the one that failed.
int CFrameController::FailFigureCommand(std::span<CFigureStep> steps, bool rollBack) {
    if (rollBack) (void)RollBackFigureSteps(steps);  // the journal is cleared whatever it answers
    if (CFigureManager* figures = Figures()) figures->GetUndo().ClearSnapshots();
    if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
    return 0;
}

int CFrameController::InsertNewFigure() {
    if (OpenFigureStep() == 0) return 0;
    CFigureStep step;
    step.checkTarget = 1;
    const std::span<CFigureStep> steps(&step, 1);
    // The answer has three cases: negative is a failure, 0 means that the figure landed off its
    // target, and a positive one means it was placed.
    const int placed = AddFigureFrame(step, -1, false, 0, true);
    if (placed < 0) return FailFigureCommand(steps, true);
    if (placed == 0) {
        // Off its target: the figure leaves the page again and the command leaves no step.
        if (RollBackFigureSteps(steps) == 0) return FailFigureCommand({}, false);
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->DiscardLastRecord();
        View().RefreshViews();
        return 1;
    }
    return CloseFigureStep(steps);
}

// Adds the figures of `second` first, as selected, and then those of `first`. When they do not fit
// the target, the figures are taken back and the answer is still 1; handBack matters only when
// adding a frame fails.
int CFrameController::InsertFigureRuns(std::span<const int32_t> first, std::span<const int32_t> second,
                                       const CALayoutRect& rect, bool handBack) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    if (FiguresFitTarget(rect) == 0) {
        // The figures go back to the figure editor and leave the page, the highest number first.
        View().TakeBackFigures(second);
        View().TakeBackFigures(first);
        std::vector<int32_t> numbers;
        try {
            numbers.assign(first.begin(), first.end());
            numbers.insert(numbers.end(), second.begin(), second.end());
        } catch (const std::bad_alloc&) {
            return 0;
        }
        // Descending order keeps the remaining numbers valid: of 2 and 5, figure 5 goes first. The
        // other way round, deleting 2 would turn 5 into 4.
        std::sort(numbers.begin(), numbers.end(), std::greater<>());
        // A number present in both runs is deleted once; a second delete would hit whichever
        // figure had moved into its place.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (const int32_t number : numbers) (void)figures->DeleteFigure(number, -1, -1, -1);  // -1: already gone
        View().RefreshViews();
        return 1;
    }
    if (OpenFigureStep() == 0) return 0;
    const size_t count = first.size() + second.size();
    std::vector<CFigureStep> steps = MakeFigureSteps(count);
    if (steps.size() != count) return FailFigureCommand({}, false);
    for (size_t i = 0; i < count; ++i) {
        const bool selected = i < second.size();
        // With second = {7} and first = {3, 4}, the rounds take 7, then first[0] = 3, then
        // first[1] = 4.
        const int32_t number = selected ? second[i] : first[i - second.size()];
        // Only the last figure may scroll the view: three figures get the flags 1, 1, 0.
        steps[i].noScroll = i + 1 < count ? 1 : 0;
        if (AddFigureFrame(steps[i], number, selected, 0, true) < 0) {
            (void)FailFigureCommand(std::span(steps).first(i + 1), true);
            if (handBack) {
                View().TakeBackFigures(second);
                View().TakeBackFigures(first);
                View().RefreshViews();
            }
            return 0;
        }
    }
    View().RefreshFrameSelection();
    ClearPendingDropKey();
    return CloseFigureStep(steps);
}

int CFrameController::InsertFigures(std::span<const int32_t> first, std::span<const int32_t> second,
                                    const CALayoutRect& rect) {
    return InsertFigureRuns(first, second, rect, true);
}

// Unlike InsertFigures, it does not give the figures back to the editor when adding a frame fails;
// the caller gets 0 and has to deal with them.
int CFrameController::InsertFiguresRaising(std::span<const int32_t> first, std::span<const int32_t> second,
                                           const CALayoutRect& rect) {
    return InsertFigureRuns(first, second, rect, false);
}

// The numbers have to be ascending and distinct, because number i is lowered by i: {2, 5, 6} is
// removed as 2, 4 and 4.
int CFrameController::DeleteFigures(std::span<const int32_t> numbers) {
    if (OpenFigureStep() == 0) return 0;
    std::vector<CFigureStep> steps = MakeFigureSteps(numbers.size());
    if (steps.size() != numbers.size()) return FailFigureCommand({}, false);
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The numbers after a removed figure have moved down by one.
        if (RemoveFigureFrame(steps[i], numbers[i] - static_cast<int32_t>(i)) == 0) return FailFigureCommand({}, false);
    }
    return CloseFigureStep(steps);
}

// A figure that cannot be moved does not stop the others; they are still moved, and the answer is
// 0 if at least one failed. It opens no undo step itself.
int CFrameController::MoveFigureFrames(std::span<const int32_t> numbers, bool quietly) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    const int32_t page = editor_.GetPage();
    bool failed = false;
    CALayoutObject* lastTarget = nullptr;
    int32_t lastPage = page;
    FrameRect lastRect;
    for (const int32_t number : numbers) {
        FrameRect rect;
        int32_t index = -1;
        const int32_t frame = figures->GetFigureRect(number, rect, index) >= 0 ? frames_.FindFigureFrame(index) : -1;
        if (frame < 0) {
            failed = true;
            continue;
        }
        // Redrawn here for the old place and again after the move for the new one.
        RedrawFrame(frame);
        CALayoutObject* target = nullptr;
        int32_t targetPage = page;
        // A quiet move on a page target keeps the figure in the box that holds it now, and uses
        // that box's page instead of the editor's.
        if (quietly && editor_.TargetsPage()) {
            CALayoutObject* box = layout_.FindFrameObject(frame);
            target = box != nullptr ? box->GetParent() : nullptr;
            targetPage = target != nullptr ? layout_.GetPageOfObject(target) : -1;
        } else if (!quietly && editor_.TargetsPage() && pendingDropKey_ != CALayoutKey{}) {
            // A pending drop key names the target directly, ahead of the search by the figure's
            // top left corner below.
            target = layout_.FindObjectOnPage(page, pendingDropKey_);
        } else {
            target = FindFigureTarget(rect.left, rect.top);
        }
        if (target == nullptr || targetPage < 0 || MoveFrameIntoBox(frame, *target, targetPage, rect) == 0) {
            failed = true;
            continue;
        }
        RedrawFrame(frame);
        lastTarget = target;
        lastPage = targetPage;
        lastRect = rect;
    }
    // Only the last figure moved is shown. In vertical writing the lines start at the right, so
    // the top right corner is used instead of the top left.
    if (!quietly && lastTarget != nullptr) {
        const bool vertical = lastTarget->IsVerticalWriting() != 0;
        ShowFigurePoint(*lastTarget, lastPage, vertical ? lastRect.right : lastRect.left, lastRect.top, true);
    }
    return failed ? 0 : 1;
}

int CFrameController::MoveFigures(std::span<const int32_t> numbers) {
    CDropKeyReset reset(*this);
    if (OpenFigureStep() == 0) return 0;
    if (MoveFigureFrames(numbers, false) == 0) return FailFigureCommand({}, false);
    // No steps are passed because a move adds no figures, so there is no insertion to record.
    return CloseFigureStep({});
}

// Opens and closes no undo step and leaves the pending drop key alone; both are up to the caller.
int CFrameController::MoveFiguresQuietly(std::span<const int32_t> numbers) { return MoveFigureFrames(numbers, true); }

// Pair c uses step 2c for the removal and 2c + 1 for the addition, so a rollback after a failure
// covers the first 2c + 2 steps. Old numbers are lowered by the removals before them, {3, 6} going
// as 3 and then 5, while new numbers are used as given.
int CFrameController::ReplaceFigures(std::span<const int32_t> oldNumbers, std::span<const int32_t> newNumbers) {
    CDropKeyReset reset(*this);
    if (oldNumbers.size() != newNumbers.size() || OpenFigureStep() == 0) return 0;
    const size_t count = oldNumbers.size();
    std::vector<CFigureStep> steps = MakeFigureSteps(count * 2);
    if (steps.size() != count * 2) return FailFigureCommand({}, false);
    for (size_t c = 0; c < count; ++c) {
        CFigureStep& removed = steps[2 * c];
        CFigureStep& added = steps[2 * c + 1];
        added.noScroll = c + 1 < count ? 1 : 0;
        if (RemoveFigureFrame(removed, oldNumbers[c] - static_cast<int32_t>(c)) == 0 ||
            AddFigureFrame(added, newNumbers[c], true, 0, true) < 0) {
            return FailFigureCommand(std::span(steps).first(2 * c + 2), true);
        }
    }
    return CloseFigureStep(steps);
}

// Adds the members before removing the group, so the group's frame can still supply the drop
// target and the stacking order. For a count of 3 and a group at order 4, the members get 4, 5 and
// 6, and the fourth step removes the group. A negative count is refused before it is turned into a
// size.
int CFrameController::UngroupFigure(int32_t group, int32_t first, int32_t count) {
    CDropKeyReset reset(*this);
    CFigureManager* figures = Figures();
    if (figures == nullptr || count < 0 || OpenFigureStep() == 0) return 0;
    // The index is kept because it still finds the group's entry after its number has changed.
    const int32_t groupIndex = figures->FindFigureByNumber(group);
    const int32_t groupFrame = frames_.FindFigureFrame(groupIndex);
    if (groupFrame < 0) return FailFigureCommand({}, false);
    SetPendingDropKeyFor(groupFrame);
    const int32_t order = frames_.GetFrameZOrder(groupFrame);
    std::vector<CFigureStep> steps = MakeFigureSteps(static_cast<size_t>(count) + 1);
    if (steps.size() != static_cast<size_t>(count) + 1) return FailFigureCommand({}, false);
    for (int32_t i = 0; i < count; ++i) {
        if (AddFigureFrame(steps[static_cast<size_t>(i)], first + i, false, order + i, true) < 0) {
            return FailFigureCommand(std::span(steps).first(static_cast<size_t>(i) + 1), true);
        }
    }
    // The group figure's number has moved by the figures added before it.
    const CFigureEntry* entry = figures->GetFigureEntry(groupIndex);
    if (entry == nullptr || RemoveFigureFrame(steps.back(), entry->number) == 0) return FailFigureCommand(steps, true);
    return CloseFigureStep(steps);
}

// Adds the group figure at the first member's target and stacking order, then removes the members.
// An empty list is refused, since the first member decides both.
int CFrameController::GroupFigures(std::span<const int32_t> numbers, int32_t number, bool select) {
    CDropKeyReset reset(*this);
    CFigureManager* figures = Figures();
    if (figures == nullptr || numbers.empty() || OpenFigureStep() == 0) return 0;
    std::vector<CFigureStep> steps = MakeFigureSteps(numbers.size() + 1);
    std::vector<int32_t> members;
    try {
        // The numbers are turned into indices before anything changes, while they still name the
        // right figures.
        for (const int32_t member : numbers) members.push_back(figures->FindFigureByNumber(member));
    } catch (const std::bad_alloc&) {
        return FailFigureCommand({}, false);
    }
    const int32_t firstFrame = frames_.FindFigureFrame(members.front());
    if (steps.size() != numbers.size() + 1 || firstFrame < 0) return FailFigureCommand({}, false);
    SetPendingDropKeyFor(firstFrame);
    if (AddFigureFrame(steps.front(), number, select, frames_.GetFrameZOrder(firstFrame), true) < 0) {
        return FailFigureCommand(std::span(steps).first(1), true);
    }
    for (size_t i = 0; i < members.size(); ++i) {
        // Each member is found by its entry: its number has moved by the group figure added
        // before it and by the members removed before it.
        const CFigureEntry* entry = figures->GetFigureEntry(members[i]);
        if (entry == nullptr || entry->inUse == 0 || RemoveFigureFrame(steps[i + 1], entry->number) == 0) {
            // Covers the group's step and the members up to the failing one: for i = 0 that is the
            // first two steps.
            return FailFigureCommand(std::span(steps).first(i + 2), true);
        }
    }
    return CloseFigureStep(steps);
}

// When the editor targets the page, the key is that of the object holding the frame's box;
// otherwise it is that of the editor's own target on its page. If neither is found, the pending
// key stays as it was.
void CFrameController::SetPendingDropKeyFor(int32_t frame) {
    const CALayoutObject* holder = nullptr;
    if (editor_.TargetsPage()) {
        const CALayoutObject* box = layout_.FindFrameObject(frame);
        holder = box != nullptr ? box->GetParent() : nullptr;
    } else {
        holder = layout_.FindObjectOnPageByKindAndNumber(editor_.GetPage(), editor_.GetTargetMode(), editor_.GetTargetNumber());
    }
    if (holder != nullptr) SetPendingDropKey(holder->GetKey());
}

}  // namespace vlk
