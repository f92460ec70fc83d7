/*
 * Runs the figure operations on a page and plays them back through the undo journal. An operation
 * whose last argument is true leaves a record, so StoreUndoStep opens the step before it is
 * called. Snapshots name the entry and carry the values it is to get, while the figure's bytes
 * travel beside them. State() is compared before and after, so that a replay has to bring back the
 * page and the entries together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "control/frames/figure_manager.h"
#include "tests/control/frames/figure_fixture.h"

namespace vlk::test {
namespace {

using FigureOperationsTest = FigureFixture;

TEST_F(FigureOperationsTest, RemovingTheThirdOfFiveRenumbersTheFiguresAfterIt) {
    AddFigures(5);
    journal.StoreUndoStep();
    ASSERT_EQ(manager.RemoveFigure(2, true), 1);
    // The entry keeps its slot and is only marked free, so indices 3 and 4 still mean the same
    // figures and just their numbers move down.
    EXPECT_EQ(manager.GetFigureEntry(2)->inUse, 0);
    EXPECT_EQ(manager.GetFigureEntry(3)->number, 2);
    EXPECT_EQ(manager.GetFigureEntry(4)->number, 3);
    EXPECT_EQ(manager.GetFigureCount(), 4);
    // Number 2 now reads the data of the figure added fourth, so the library's page has closed the
    // gap as well.
    EXPECT_EQ(DataOfNumber(2), FigureNamed(3, 30));
    ASSERT_EQ(journal.Undo(), 1);
    // Undo puts the entry back into its old slot and raises the two later numbers again.
    EXPECT_EQ(manager.GetFigureEntry(2)->number, 2);
    EXPECT_EQ(manager.GetFigureEntry(3)->number, 3);
    EXPECT_EQ(manager.GetFigureEntry(4)->number, 4);
    EXPECT_EQ(DataOfNumber(2), FigureNamed(2, 20));
    EXPECT_EQ(manager.GetFigureCount(), 5);
}

TEST_F(FigureOperationsTest, InsertingBeyondThePageAppends) {
    const int32_t index = manager.AllocFigureEntry();
    CFigureSnapshot snapshot = SnapshotOf(index);
    // The page is empty, so 9 lies beyond its end; the entry gets the number the figure really
    // received, 0.
    snapshot.entry.number = 9;
    ASSERT_EQ(manager.InsertFigure(snapshot, FigureNamed(7), false), 1);
    EXPECT_EQ(manager.GetFigureEntry(index)->number, 0);
    AddFigures(0);
    ASSERT_EQ(AddFigure(FigureNamed(8)), 1);
    const int32_t next = manager.AllocFigureEntry();
    snapshot = SnapshotOf(next);
    // Two figures are on the page, so 40 becomes 2.
    snapshot.entry.number = 40;
    ASSERT_EQ(manager.InsertFigure(snapshot, FigureNamed(9), false), 1);
    EXPECT_EQ(manager.GetFigureEntry(next)->number, 2);
    EXPECT_EQ(DataOfNumber(2), FigureNamed(9));
}

TEST_F(FigureOperationsTest, MovingAFigureToItsOwnPlaceChangesNothing) {
    AddFigures(2);
    const PageState before = State();
    const CFigureEntry entry = *manager.GetFigureEntry(1);
    // Moving to the present position counts as done and returns 1, though nothing changes.
    EXPECT_EQ(manager.MoveFigure(1, {entry.left, entry.top}), 1);
    EXPECT_EQ(State(), before);
    // The distance is in document units, 2.5 to a library unit, so 250 moves the region by 100,
    // from 10 to 110.
    ASSERT_EQ(manager.MoveFigure(1, {entry.left + 250, entry.top}), 1);
    EXPECT_EQ(manager.GetFigureEntry(1)->left, entry.left + 250);
    EXPECT_EQ(plat::ReadFigureRegion(DataOfNumber(1)).left, 10 + 100);
    manager.SetSuspendMoves(true);
    // With moves suspended the call still answers 1, but the region in the library stays at 110.
    ASSERT_EQ(manager.MoveFigure(1, {0, 0}), 1);
    EXPECT_EQ(plat::ReadFigureRegion(DataOfNumber(1)).left, 10 + 100);
}

TEST_F(FigureOperationsTest, RotatingAQuarterTurnSwapsTheSize) {
    ASSERT_EQ(AddFigure(plat::MakeFigure(3, {0, 0, 99, 199}, {})), 0);
    // The top left corner stays at 0, 0 while 100 by 200 becomes 200 by 100; the entry follows
    // with 500 by 250.
    ASSERT_EQ(manager.RotateFigure90(0, 0), 1);
    const plat::FigureRegion region = plat::ReadFigureRegion(DataOfNumber(0));
    EXPECT_EQ(region.left, 0);
    EXPECT_EQ(region.right, 199);
    EXPECT_EQ(region.top, 0);
    EXPECT_EQ(region.bottom, 99);
    EXPECT_EQ(manager.GetFigureEntry(0)->width, 500);
    EXPECT_EQ(manager.GetFigureEntry(0)->height, 250);
}

TEST_F(FigureOperationsTest, UndoingTheRemovalOfAFigureWithAnArrayMakesANewArray) {
    const std::vector<uint8_t> content(200, 0xA7);
    ASSERT_EQ(AddFigure(plat::MakeFigure(plat::kFigureTypeWithArray, {5, 5, 50, 50}, content)), 0);
    std::vector<uint8_t> head(plat::kFigureWithArraySize);
    ASSERT_EQ(rtlib::VOV_getFig(manager.GetLibraryId(), 0, head.data(), head.size(), 15), 42);
    const plat::HugeArrayHandle before = plat::FigureArrayHandle(head);
    journal.StoreUndoStep();
    ASSERT_EQ(manager.RemoveFigure(0, true), 1);
    // The array goes with the figure, so undo can bring the content back only from bytes the
    // record kept, not from the handle.
    EXPECT_FALSE(plat::HugeArrayIsLive(before));
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(rtlib::VOV_getFig(manager.GetLibraryId(), 0, head.data(), head.size(), 15), 42);
    const plat::HugeArrayHandle after = plat::FigureArrayHandle(head);
    // The restored figure has another handle, so one remembered from before the removal must not
    // be used after the undo.
    EXPECT_NE(after, before);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(plat::HugeArrayCopyOut(after, kept));
    EXPECT_EQ(kept, content);
}

TEST_F(FigureOperationsTest, LayoutFiguresMoveToTheEndOfAnotherBoxInOrder) {
    ASSERT_EQ(manager.SetDestination(4, 5), 1);
    AddFigures(3);
    ASSERT_EQ(manager.SetDestination(4, 6), 1);
    ASSERT_EQ(AddFigure(FigureNamed(9)), 3);
    // Box 6 already holds one figure as number 0, so the three arrivals become 1, 2 and 3 in their
    // old order. Their entry indices do not change.
    ASSERT_EQ(manager.MoveLayoutFigures(5, 6, {250, 0}), 1);
    for (int32_t index = 0; index < 3; ++index) {
        const CFigureEntry& entry = *manager.GetFigureEntry(index);
        EXPECT_EQ(entry.destination.id, 6);
        EXPECT_EQ(entry.number, index + 1);
    }
    EXPECT_EQ(manager.GetFiguresOnPage(), 4);
    // Number 3 is the last arrival: its left was 20, and the offset of 250 document units adds
    // 100.
    EXPECT_EQ(plat::ReadFigureRegion(DataOfNumber(3)).left, 20 + 100);
}

// Every figure record, replayed through the journal: undo brings back the page and the entries
// as they were, redo as the operation left them.
TEST_F(FigureOperationsTest, EachRecordIsUndoneAndRedone) {
    struct Case {
        std::string name;
        // A callable, because the snapshots must be taken after the reset and refill that precede
        // each case; taken while the table is built, they would describe entries that are gone.
        std::function<int32_t(FigureOperationsTest&)> operation;
    };
    const Case cases[] = {
        {"81 insert",
         [](FigureOperationsTest& t) {
             CFigureSnapshot snapshot = t.SnapshotOf(t.manager.AllocFigureEntry());
             // Number 1 lies inside the page of four, so later figures have to make room and undo
             // has to close it again.
             snapshot.entry.number = 1;
             return t.manager.InsertFigure(snapshot, FigureNamed(40), true);
         }},
        {"82 remove", [](FigureOperationsTest& t) { return t.manager.RemoveFigure(1, true); }},
        {"83 overwrite",
         [](FigureOperationsTest& t) {
             CFigureSnapshot snapshot = t.SnapshotOf(2);
             // The mark changes along with the data, so undo has both to restore.
             snapshot.entry.mark = 1;
             return t.manager.OverwriteFigure(snapshot, FigureNamed(41, 20), true);
         }},
        {"84 move between",
         [](FigureOperationsTest& t) {
             // The target is a fresh entry at number 0, while the figure moved is the last of the
             // four.
             CFigureSnapshot target = t.SnapshotOf(t.manager.AllocFigureEntry());
             target.entry.number = 0;
             target.entry.left = 100;
             return t.manager.MoveFigureBetween(target, t.SnapshotOf(3), true);
         }},
        {"85 ungroup",
         [](FigureOperationsTest& t) {
             // Two free entries for the members.
             const int32_t free[] = {t.manager.AddFigureEntry(CFigureEntry{}), t.manager.AddFigureEntry(CFigureEntry{})};
             // Both entries are added before either is freed, which leaves two distinct free
             // slots.
             for (int32_t index : free) t.manager.FreeFigureEntry(index);
             CFigureSnapshot first = t.SnapshotOf(free[0]);
             first.entry.number = 1;
             // The members' bytes are joined in one vector, so these lengths tell where one ends
             // and the next begins.
             first.dataLength = static_cast<int32_t>(FigureNamed(50).size());
             CFigureSnapshot second = t.SnapshotOf(free[1]);
             second.entry.number = 2;
             second.dataLength = first.dataLength;
             std::vector<uint8_t> data = FigureNamed(50);
             const std::vector<uint8_t> more = FigureNamed(51);
             data.insert(data.end(), more.begin(), more.end());
             const CFigureSnapshot members[] = {first, second};
             return t.manager.UngroupFigures(t.SnapshotOf(1), members, data, true);
         }},
        {"86 group",
         [](FigureOperationsTest& t) {
             CFigureSnapshot group = t.SnapshotOf(t.manager.AllocFigureEntry());
             group.entry.number = 1;
             // Figures 1 and 2 give way to one group at number 1.
             const CFigureSnapshot members[] = {t.SnapshotOf(1), t.SnapshotOf(2)};
             return t.manager.GroupFigures(members, group, FigureNamed(60), true);
         }},
        {"87 reorder",
         [](FigureOperationsTest& t) {
             CFigureSnapshot snapshot = t.SnapshotOf(0);
             // From the first place to 3, the last one on a page of four.
             snapshot.entry.number = 3;
             return t.manager.ReorderFigure(snapshot, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(manager.Reset(), 1);
        ASSERT_TRUE(manager.GetUndo().Bind(&journal, &manager));
        // Steps left by the case before would otherwise be replayed on entries they do not belong
        // to.
        journal.Clear();
        AddFigures(4);
        const PageState before = State();
        journal.StoreUndoStep();
        ASSERT_EQ(c.operation(*this), 1);
        const PageState after = State();
        // Without this, an operation that did nothing would pass the comparisons below.
        EXPECT_NE(after, before);
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(State(), before);
        ASSERT_EQ(journal.Redo(), 1);
        EXPECT_EQ(State(), after);
        // The second undo shows that the redo left the step ready to be undone again.
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(State(), before);
    }
}

TEST_F(FigureOperationsTest, UndoingAGroupBetweenItsMembersRestoresTheirOrder) {
    AddFigures(3);
    const PageState before = State();
    journal.StoreUndoStep();
    // The group goes between its members 0 and 2, before figure 1.
    CFigureSnapshot group = SnapshotOf(manager.AllocFigureEntry());
    group.entry.number = 1;
    // The members are not neighbours, so undo cannot put them back as one run: they belong on
    // either side of figure 1.
    const CFigureSnapshot members[] = {SnapshotOf(0), SnapshotOf(2)};
    ASSERT_EQ(manager.GroupFigures(members, group, FigureNamed(60), true), 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(State(), before);
}

TEST_F(FigureOperationsTest, AReplayThatFailsRaisesTheStatusOfItsError) {
    // Several errors share a status: no memory and 4 both give the memory status, while a bad
    // figure falls under the general one.
    EXPECT_EQ(CFigureUndo::StatusForError(CFigureManager::kErrorNoMemory), CFigureUndo::kStatusMemory);
    EXPECT_EQ(CFigureUndo::StatusForError(4), CFigureUndo::kStatusMemory);
    EXPECT_EQ(CFigureUndo::StatusForError(-252), CFigureUndo::kStatusLibraryRange);
    EXPECT_EQ(CFigureUndo::StatusForError(CFigureManager::kErrorBadFigure), CFigureUndo::kStatusOther);
    AddFigures(2);
    journal.StoreUndoStep();
    ASSERT_EQ(manager.RemoveFigure(1, true), 1);
    // The entry the record restores is gone with a reset: the replay fails with a bad figure.
    ASSERT_EQ(manager.Reset(), 1);
    // The journal is not cleared here, so the removal's record is still there to be replayed.
    ASSERT_TRUE(manager.GetUndo().Bind(&journal, &manager));
    EXPECT_EQ(journal.Undo(), 0);
    // The 0 from the undo says only that it failed; the replay status carries the kind of failure.
    EXPECT_EQ(manager.GetUndo().GetReplayStatus(), CFigureUndo::kStatusOther);
}

}  // namespace
}  // namespace vlk::test
