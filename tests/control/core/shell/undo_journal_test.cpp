/*
 * Drives the undo journal through a counter that stands for the document and a fake control site
 * that logs what the journal asks of it. A step is opened first, then changes write records into
 * it; Undo replays a step backwards through the handler registered for each code and records the
 * opposite for Redo. The journal's calls mostly return 1 even when there was nothing to do, so the
 * tests judge by the counter's value, the number of replays and the site's log. The value after
 * each call shows which steps were taken back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_record_format.h"
#include "tests/control/core/shell/counter_undo_owner.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
namespace {

using test::CounterOwner;

// The site is declared before the journal because the journal is constructed with it. The link
// back from the site can only be set in the constructor body, once both exist.
class UndoJournalTest : public ::testing::Test {
protected:
    UndoJournalTest() {
        site.journal = &journal;
        EXPECT_TRUE(journal.RegisterReplayHandler(CounterOwner::kCode, CounterOwner::kCode, owner));
    }

    // The step must be opened before the change, since a record made while no step is open is not
    // kept.
    void Step(int32_t delta) {
        journal.StoreUndoStep();
        owner.Change(journal, delta);
    }

    test::FakeUndoControlSite site;
    CUndoJournal journal{nullptr, site};
    CounterOwner owner;
};

TEST_F(UndoJournalTest, UndoAndRedoReplayStepsInTurn) {
    Step(5);
    Step(7);
    EXPECT_EQ(journal.GetUndoCount(), 2);

    // The counter runs 0, 5, 12 while recording, so the two undos must show 5 and then 0, and the
    // two redos 5 and then 12.
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 5);
    EXPECT_EQ(journal.GetUndoCount(), 1);
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 0);
    EXPECT_EQ(journal.GetUndoCount(), 0);

    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.value, 5);
    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.value, 12);
    EXPECT_EQ(journal.GetUndoCount(), 2);
    EXPECT_EQ(journal.GetMode(), CUndoJournal::kNormal);

    // Nothing left to redo: the undo steps stay counted.
    const int replays = owner.replays;
    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.replays, replays);
    EXPECT_EQ(journal.GetUndoCount(), 2);
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 5);
}

TEST_F(UndoJournalTest, StepsBeyondTheMaximumDropTheOldestWhole) {
    // The changes are 2, 4, up to 2048, powers of two, so the value tells exactly which steps are
    // still applied. All eleven add up to 4094; ten undos take back 4 to 2048, which is 4092, and
    // leave the 2 of the dropped step.
    for (int32_t step = 1; step <= 11; ++step) Step(1 << step);
    EXPECT_EQ(journal.GetUndoCount(), 10);

    for (int i = 0; i < 10; ++i) ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 2);  // the first step's change was dropped, not taken back
    EXPECT_EQ(journal.GetUndoCount(), 0);
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 2);
}

// A step opened for an edit that is then refused holds nothing: on a full journal it pushes no
// older step out.
TEST_F(UndoJournalTest, AnEmptyStepOnAFullJournalDropsNoStep) {
    // Ten steps fill the journal and bring the counter to 2046.
    for (int32_t step = 1; step <= 10; ++step) Step(1 << step);
    journal.StoreUndoStep();
    EXPECT_EQ(journal.GetChangedStepCount(), 10);

    // Ten calls are enough although an empty step lies on top: the first one discards it and takes
    // back the 1024 in the same call.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 0) << "every step was kept";
}

TEST_F(UndoJournalTest, AnEmptyStepIsNotKept) {
    journal.StoreUndoStep();
    journal.StoreUndoStep();
    // The second call adds no further step while the open one is empty. GetUndoCount includes that
    // open step, whereas GetChangedStepCount counts only steps that hold a record.
    EXPECT_EQ(journal.GetUndoCount(), 1);
    EXPECT_EQ(journal.GetChangedStepCount(), 0) << "it holds no change";

    // Undo finds only that empty step: it is discarded and the stream is empty.
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(journal.GetUndoCount(), 0);
    EXPECT_EQ(owner.replays, 0);
}

TEST_F(UndoJournalTest, TheFirstChangeAfterAnUndoEmptiesTheRedoSide) {
    Step(5);
    Step(7);
    ASSERT_EQ(journal.Undo(), 1);

    // Opening a step alone keeps the redo side ...
    journal.StoreUndoStep();
    // The redo side still holds the 7, so the counter goes from 5 back to 12.
    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.value, 12);

    // ... its first record empties it.
    ASSERT_EQ(journal.Undo(), 1);
    Step(1);
    const int replays = owner.replays;
    // The counter is at 5 + 1 = 6 and the 7 is gone from the redo side, so this call succeeds
    // without replaying.
    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.replays, replays);
    EXPECT_EQ(owner.value, 6);
}

TEST_F(UndoJournalTest, ARecordWhileSuspendedKeepsTheRedoSideAndTheOpenStep) {
    Step(5);
    Step(7);
    ASSERT_EQ(journal.Undo(), 1);
    // A step opened before the journal was suspended (a save that converts the document).
    journal.StoreUndoStep();
    journal.Suspend();
    // The answer 1 means only that nothing failed. While suspended the record is not written, so a
    // caller cannot tell from the result whether it was kept.
    EXPECT_EQ(journal.AddRecord(CounterOwner::kCode, "abcd", 4), 1);
    EXPECT_EQ(journal.AddDataRecord("abcd", 4), 1);
    journal.Resume();

    // The open step is still empty, so undo discards it and takes back the 5 ...
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 0);
    // ... and both steps can be redone.
    ASSERT_EQ(journal.Redo(), 1);
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.value, 12);
}

TEST_F(UndoJournalTest, NothingIsRecordedWhileSuspendedOrBeforeTheFirstStep) {
    EXPECT_EQ(journal.AddRecord(CounterOwner::kCode), 1);
    journal.StoreUndoStep();
    journal.Suspend();
    EXPECT_EQ(journal.StoreUndoStep(), 1);
    // The counter itself changes here, but no record of it reaches the journal, so the undo below
    // has nothing to replay.
    owner.Change(journal, 5);
    EXPECT_EQ(journal.AddRecord(CounterOwner::kCode, "abcd", 4), 1);
    journal.Resume();
    // One Resume more than there were Suspends leaves the count at 0. A negative count would upset
    // the next Suspend.
    journal.Resume();
    EXPECT_EQ(journal.GetSuspendCount(), 0);
    EXPECT_EQ(journal.GetUndoCount(), 1);

    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.replays, 0);
}

TEST_F(UndoJournalTest, AGroupKeepsOneStep) {
    // Inside a group StoreUndoStep opens nothing. With no step open beforehand, both changes go
    // unrecorded: the counter reaches 12 and the count stays 0.
    journal.SetGroupDepth(1);
    Step(5);
    Step(7);
    journal.SetGroupDepth(0);
    EXPECT_EQ(journal.GetUndoCount(), 0);
    journal.StoreUndoStep();
    // Now a step is open before the group starts, so both changes land in it. The counter goes
    // from 12 to 24, and a single undo returns it to 12.
    journal.SetGroupDepth(1);
    Step(5);
    Step(7);
    EXPECT_EQ(journal.GetUndoCount(), 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 12);
}

// Every way in which a step cannot be replayed as it was written clears the journal and makes
// Undo return 0.
TEST_F(UndoJournalTest, ADamagedStepClearsTheJournal) {
    // Each case spoils a journal that already holds two sound steps. The first three make the
    // owner misbehave during the replay; the last two add records that no replay can resolve: a
    // code nobody registered, and data with no code after it. As the stream is read from its end,
    // that data is met first.
    struct Case {
        const char* what;
        void (*prepare)(CUndoJournal&, CounterOwner&);
    };
    const Case cases[] = {
        {"record longer than the owner's buffer", [](CUndoJournal&, CounterOwner& o) { o.popCapacity = 3; }},
        {"owner leaves its data", [](CUndoJournal&, CounterOwner& o) { o.popData = false; }},
        {"owner fails", [](CUndoJournal&, CounterOwner& o) { o.succeed = false; }},
        {"code without owner",
         [](CUndoJournal& j, CounterOwner&) { EXPECT_EQ(j.AddRecord(CounterOwner::kCode + 1, "ab", 2), 1); }},
        {"step ends in data", [](CUndoJournal& j, CounterOwner&) { EXPECT_EQ(j.AddDataRecord("ab", 2), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own site, journal and owner, because a failed replay empties the
        // journal and the owner's settings would carry over.
        test::FakeUndoControlSite caseSite;
        CUndoJournal caseJournal{nullptr, caseSite};
        CounterOwner caseOwner;
        EXPECT_TRUE(caseJournal.RegisterReplayHandler(CounterOwner::kCode, CounterOwner::kCode, caseOwner));
        caseJournal.StoreUndoStep();
        caseOwner.Change(caseJournal, 5);
        caseJournal.StoreUndoStep();
        caseOwner.Change(caseJournal, 7);
        c.prepare(caseJournal, caseOwner);

        EXPECT_EQ(caseJournal.Undo(), 0);
        EXPECT_EQ(caseJournal.GetUndoCount(), 0);
        EXPECT_EQ(caseJournal.GetMode(), CUndoJournal::kNormal);
        EXPECT_GE(caseSite.clears, 1);
        // An empty journal is not an error, so the calls after the failure return 1 again. Only
        // the replay that failed returns 0.
        EXPECT_EQ(caseJournal.Undo(), 1);
        EXPECT_EQ(caseJournal.Redo(), 1);
        // The replay stops at the failure and does not go on to the older step, so the owner is
        // called at most once.
        EXPECT_LE(caseOwner.replays, 1);
    }
}

TEST_F(UndoJournalTest, PopRecordDataOutsideAReplay) {
    Step(5);
    uint8_t bytes[4];
    EXPECT_EQ(journal.PeekCode(), CUndoJournal::kNotReplaying);
    EXPECT_EQ(journal.PopRecordData(bytes, 4), CUndoJournal::kNotReplaying);
    // Taking back the last record of an operation that failed.
    EXPECT_EQ(journal.DropLastRecord(), 4u);
    EXPECT_EQ(journal.DropLastRecord(), 20u);
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.replays, 0);
}

TEST_F(UndoJournalTest, RefusesReservedCodesAndSecondOwners) {
    CounterOwner other;
    // A range is refused as a whole when one of its codes is taken. The code after kCode is
    // therefore still free for the registration that succeeds below.
    EXPECT_FALSE(journal.RegisterReplayHandler(CounterOwner::kCode, CounterOwner::kCode + 1, other));
    EXPECT_FALSE(journal.RegisterReplayHandler(29, 31, other));
    // 0xFFF0 is the marker that frames data records in the stream, so a code of that value could
    // not be told from data.
    EXPECT_FALSE(journal.RegisterReplayHandler(0xFFF0, 0xFFF0, other));
    EXPECT_TRUE(journal.RegisterReplayHandler(CounterOwner::kCode + 1, CounterOwner::kCode + 2, other));

    Step(5);
    EXPECT_EQ(journal.AddRecord(0xFFF0), 0);
    EXPECT_EQ(journal.AddRecord(0xFFFF, "ab", 2), 0);
    // The refused records must leave no trace: the step still replays and brings the counter back
    // to 0.
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 0);
}

TEST_F(UndoJournalTest, TheStepHeaderBringsBackStateFlagsPaneAndCaret) {
    UndoCaretPlace place;
    place.fill(7);
    site.caret = place;
    // These values are set before Step because the step's header takes them when it is opened.
    site.stateFlags = 0xF0;
    site.activePane = 2;
    Step(5);

    // Everything is changed after recording, so what the undo brings back can only come from the
    // header.
    site.caret.reset();
    site.stateFlags = 0x103;
    site.activePane = 0;
    site.functionMode = 10;
    ASSERT_EQ(journal.Undo(), 1);
    // The saved 0xF0 supplies all bits but the lowest two, and the present 0x103 supplies those:
    // 0xF0 | 0x03 is 0xF3. Bit 0x100, set after the step was recorded, is lost.
    EXPECT_EQ(site.stateFlags, 0xF3u);  // bits 0 and 1 keep their present values
    EXPECT_EQ(site.activePane, 2);
    EXPECT_TRUE(site.Logged("FireDrawModeEnd"));
    EXPECT_EQ(site.restoredCaret, place);
    EXPECT_TRUE(site.Logged("RecordCaretData"));
}

TEST_F(UndoJournalTest, AnAuxiliaryControlKeepsItsPane) {
    site.auxiliary = true;
    site.activePane = 2;
    Step(5);
    site.activePane = 0;
    ASSERT_EQ(journal.Undo(), 1);
    // For an auxiliary control the undo restores neither the saved pane nor the caret, even though
    // the active pane was 2 when the step was opened.
    EXPECT_EQ(site.activePane, 0);
    EXPECT_FALSE(site.Logged("ActivatePane"));
    EXPECT_FALSE(site.restoredCaret.has_value());
}

TEST_F(UndoJournalTest, SavedPositionsMergeAndComeBackAfterTheStep) {
    Step(5);
    // {key's five words, first line, end}
    CUndoPosition first;
    first.words = {1, 2, 3, 4, 5, 50, 60};
    CUndoPosition second;
    second.words = {1, 2, 13, 14, 15, 40, 70};
    CUndoPosition open;
    open.words = {1, 2, 23, 24, 25, 45, -1};
    EXPECT_EQ(journal.SavePosition(first), 1);
    EXPECT_EQ(journal.SavePosition(second), 1);  // lower first line: its key and line are taken
    EXPECT_EQ(journal.SavePosition(open), 1);    // an open end wins
    Step(7);                       // writes the merged position at the end of the first step

    // This undo takes back the 7. The merged position belongs to the step before, so it must not
    // be applied yet.
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_TRUE(site.appliedPositions.empty());
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(site.appliedPositions.size(), 1u);
    const CUndoPosition merged = site.appliedPositions[0];
    EXPECT_EQ(merged.words, (std::array<int32_t, 7>{1, 2, 13, 14, 15, 40, -1}));
    // The position is applied while the undo is still recording for the redo side, which is how it
    // gets there for the Redo below.
    EXPECT_EQ(site.modesWhileApplying[0], CUndoJournal::kRerecording);
    EXPECT_EQ(site.refreshedCaret->words, merged.words);
    EXPECT_TRUE(site.Logged("ReplaceEditMarks"));

    // The redo stream received the position again.
    site.appliedPositions.clear();
    ASSERT_EQ(journal.Redo(), 1);
    ASSERT_EQ(site.appliedPositions.size(), 1u);
    EXPECT_EQ(site.appliedPositions[0].words, merged.words);
}

TEST_F(UndoJournalTest, UndoInternalStopsAtTheInnerBoundaryAndRecordsNothing) {
    Step(5);
    EXPECT_EQ(journal.AddSubBoundary(), 1);
    owner.Change(journal, 7);
    owner.Change(journal, 11);

    // The counter goes from 5 + 7 + 11 = 23 back to 5: both changes after the inner boundary are
    // taken back, the one before it stays.
    EXPECT_EQ(journal.UndoInternal(true), 1);
    EXPECT_EQ(owner.value, 5);
    EXPECT_TRUE(site.Logged("RefreshAfterReplay"));
    // UndoInternal wrote nothing for the redo side, so this call succeeds and changes nothing.
    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.value, 5);

    // Without an inner boundary it stops at the step boundary and keeps the step.
    owner.Change(journal, 3);
    // The 3 and the 5 are both taken back, from 8 to 0. The step itself stays open and counted,
    // ready for further changes.
    EXPECT_EQ(journal.UndoInternal(false), 1);
    EXPECT_EQ(owner.value, 0);
    EXPECT_EQ(journal.GetUndoCount(), 1);
}

TEST_F(UndoJournalTest, AStepTakenBackToItsStartCostsNoUndo) {
    Step(5);
    Step(7);
    EXPECT_EQ(journal.UndoInternal(false), 1);  // a command that failed takes its change back
    EXPECT_EQ(owner.value, 5);
    // The next undo takes back the step before it, not the emptied one.
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 0);
    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.value, 5);
}

TEST_F(UndoJournalTest, RemoveSubBoundaryTakesTheMostRecentOne) {
    Step(5);
    EXPECT_EQ(journal.AddSubBoundary(), 1);
    owner.Change(journal, 7);
    EXPECT_EQ(journal.RemoveSubBoundary(), 1);
    // The only inner boundary is already gone, and the result 0 says so. The call below then runs
    // through to the start of the step and takes back both the 7 and the 5.
    EXPECT_EQ(journal.RemoveSubBoundary(), 0);
    EXPECT_EQ(journal.UndoInternal(false), 1);
    EXPECT_EQ(owner.value, 0);
}

TEST_F(UndoJournalTest, APendingRuledLineStateIsOnlyCancelled) {
    Step(5);
    site.functionMode = 2;
    site.pendingRuledLine = true;
    // With a ruled line pending, the first undo is used up by cancelling it and replays no record.
    // Only the second one reaches the step.
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 5);
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(owner.value, 0);
}

// Code 42 re-lays out everything; 97 redraws everything; 103 resets the layout and is recorded
// again for the opposite direction.
TEST_F(UndoJournalTest, LayoutCodesDriveTheRefresh) {
    // This code is handed to an owner, so one must be registered or the replay would fail and
    // clear the journal. The owner only has to report success; the refresh is the journal's part.
    class StyleOwner final : public IUndoReplayHandler {
    public:
        bool ReplayUndoRecord(CUndoJournal&, uint32_t) override { return true; }
    } style;
    ASSERT_TRUE(
        journal.RegisterReplayHandler(CUndoJournal::kStyleRelayout, CUndoJournal::kStyleRelayout, style));

    journal.StoreUndoStep();
    EXPECT_EQ(journal.AddRecord(CUndoJournal::kStyleRelayout), 1);
    site.functionMode = 10;
    ASSERT_EQ(journal.Undo(), 1);
    // The whole log is compared because the order counts: the layout is reset before the sheets
    // are redrawn, and the redrawing happens between RedrawOff and RedrawOn. The log has not been
    // cleared since the step was opened, so it covers recording as well as the undo.
    EXPECT_EQ(site.log, (std::vector<std::string>{"RecordCaretData", "RecordCaretData",
                                                  "ReapplyFrameTableState", "FireDrawModeEnd", "ResetLayout",
                                                  "RedrawOff", "RedrawAllSheets", "ResetCaret", "RedrawOn",
                                                  "RefreshAfterReplay", "RefreshCaretState"}));

    site.log.clear();
    site.functionMode = 1;
    journal.AddTouchedFrame(4);
    // The same frame is named twice on purpose: it must be laid out again only once.
    journal.AddTouchedFrame(4);
    journal.StoreUndoStep();
    // These three codes have no registered owner and still replay, because the journal handles
    // them itself.
    EXPECT_EQ(journal.AddRecord(CUndoJournal::kFullRedraw), 1);
    EXPECT_EQ(journal.AddRecord(CUndoJournal::kLayoutReset), 1);
    EXPECT_EQ(journal.AddRecord(CUndoJournal::kPanesChanged), 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(site.relaidFrames, std::vector<int32_t>{4});
    EXPECT_TRUE(site.Logged("ResetLayout"));
    EXPECT_TRUE(site.Logged("RedrawAllSheets"));
    EXPECT_TRUE(site.Logged("RefreshPaneLayout"));

    site.log.clear();
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_TRUE(site.Logged("ResetLayout"));
    EXPECT_TRUE(site.Logged("RefreshPaneLayout"));
    // The full redraw is not recorded again for the opposite direction, unlike the layout reset
    // and the pane change.
    EXPECT_FALSE(site.Logged("RedrawAllSheets"));
}

TEST_F(UndoJournalTest, AReplayTellsWhichCodesItHandedToOwners) {
    class PlainOwner final : public IUndoReplayHandler {
    public:
        bool ReplayUndoRecord(CUndoJournal&, uint32_t) override { return true; }
    } other;
    constexpr uint32_t kOtherCode = CounterOwner::kCode + 1;
    ASSERT_TRUE(journal.RegisterReplayHandler(kOtherCode, kOtherCode, other));

    EXPECT_TRUE(journal.ReplayHandedOnly({})) << "no replay has handed anything";
    Step(3);
    ASSERT_EQ(journal.AddRecord(CUndoJournal::kFullRedraw), 1);  // the journal's own code
    ASSERT_EQ(journal.Undo(), 1);
    // The question is whether every code handed to an owner is in the given list. The full redraw
    // was replayed too, but it went to no owner and so does not count.
    EXPECT_TRUE(journal.ReplayHandedOnly({CounterOwner::kCode}));
    EXPECT_FALSE(journal.ReplayHandedOnly({kOtherCode}));

    journal.StoreUndoStep();
    owner.Change(journal, 2);
    ASSERT_EQ(journal.AddRecord(kOtherCode), 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_FALSE(journal.ReplayHandedOnly({CounterOwner::kCode}));
    EXPECT_TRUE(journal.ReplayHandedOnly({CounterOwner::kCode, kOtherCode}));
}

TEST_F(UndoJournalTest, ArrayRecordsTravelThroughByteArrays) {
    plat::ByteArray source;
    std::vector<uint8_t> bytes(5000);
    // The pattern repeats only every 256 bytes, so a copy from the wrong offset shows: the byte at
    // 1000 is 7000 mod 256 = 88, while the one at 0 is 0.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(source.Append(bytes.data(), 5000), 5000u);

    class ArrayOwner final : public IUndoReplayHandler {
    public:
        plat::ByteArray target;
        uint32_t popped = 0;
        bool ReplayUndoRecord(CUndoJournal& journal, uint32_t) override {
            popped = journal.PopRecordToArray(target, 0);
            // Nothing popped counts as a failed replay.
            return popped != 0;
        }
    } arrays;
    ASSERT_TRUE(journal.RegisterReplayHandler(60, 60, arrays));
    journal.StoreUndoStep();
    // An offset of 5001 lies beyond the 5000 bytes of the source, so the record is refused. The
    // next call reaches exactly to the end, 1000 + 4000.
    EXPECT_EQ(journal.AddArrayRecord(source, 5001, 1), 0);
    ASSERT_EQ(journal.AddArrayRecord(source, 1000, 4000), 1);
    // The code follows its data because the replay runs backwards: it meets the code first, and
    // the owner then pops the data lying before it.
    EXPECT_EQ(journal.AddRecord(60), 1);

    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(arrays.popped, 4000u);
    std::vector<uint8_t> copied(4000);
    ASSERT_EQ(arrays.target.Read(0, copied.data(), 4000), 4000u);
    EXPECT_TRUE(std::equal(copied.begin(), copied.end(), bytes.begin() + 1000));
}

TEST_F(UndoJournalTest, ClearEmptiesBothSidesAndTellsTheControl) {
    Step(5);
    Step(7);
    // One step is now on the undo side and one on the redo side, so Clear has something to empty
    // on both.
    ASSERT_EQ(journal.Undo(), 1);
    journal.Clear();
    EXPECT_EQ(site.clears, 1);
    EXPECT_EQ(journal.GetUndoCount(), 0);
    const int replays = owner.replays;
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_EQ(journal.Redo(), 1);
    EXPECT_EQ(owner.replays, replays);
}

}  // namespace
}  // namespace vlk
