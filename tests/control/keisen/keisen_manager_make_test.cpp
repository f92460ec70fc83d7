// The ruled-line manager's execution of make gestures on the objects (braces, free lines and
// their changes), and picking and deleting objects at a position.
#include <gtest/gtest.h>

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object_gesture.h"
#include "control/keisen/keisen_search.h"
#include "tests/control/keisen/keisen_manager_fixture.h"

namespace vlk {
namespace {

using G = KeisenObjectGesture;

// Three lines of text 5: positions 10-29, 30-49 and 50-69.
class KeisenManagerMakeTest : public test::KeisenManagerFixture {
protected:
    KeisenManagerMakeTest() { site.text = {5, {{10, 20}, {30, 20}, {50, 20}}}; }

    static KeisenTextPos At(int32_t para, int32_t column, int32_t bottom = 0) { return {5, 0, para, column, 0, bottom}; }
    static G Gesture(int32_t kind, int32_t mode, KeisenTextPos start, KeisenTextPos end) {
        G gesture;
        gesture.Kind = kind;
        gesture.Mode = mode;
        gesture.Start = start;
        gesture.End = end;
        gesture.Looks = {3, 0x00FF00, 0};
        return gesture;
    }
    std::vector<CKeisenObject> Objects() {
        std::vector<CKeisenObject> objects;
        for (int32_t i = 0; i < manager.GetObjectCount(); ++i) objects.push_back(At(i));
        return objects;
    }
    using KeisenManagerFixture::At;
};

// A free line from the lower right to the upper left is stored upper-left first with its
// direction, its arrows exchanged with its ends; drawn again over the same ends (either way
// round) it replaces the first one. The views take the old one off and draw the new one.
TEST_F(KeisenManagerMakeTest, AFreeLineIsStoredInOrderAndReplacesAnIdenticalOne) {
    G line = Gesture(G::kKindLines, G::kModeDraw, At(2, 5), At(0, 2));
    line.StartArrow = true;
    ASSERT_EQ(manager.RunMakeOperation(line), 1);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    CKeisenObject drawn = At(0);
    EXPECT_EQ(drawn.GetKind(), CKeisenObject::kDiagonal);
    EXPECT_EQ(drawn.GetStart(), (KeisenAnchor{12, CKeisenObject::kTopSide, 5}));
    EXPECT_EQ(drawn.GetEnd(), (KeisenAnchor{55, CKeisenObject::kTopSide, 11}));
    EXPECT_EQ(drawn.GetShape(), 2);  // drawn from the lower end, rising to the left
    EXPECT_EQ(drawn.GetLineAttributes(), (KeisenLineAttributes{3, 0x00FF00, 0}));
    EXPECT_EQ(site.drawn, std::vector<int32_t>{0});
    EXPECT_NE(document.control.GetDocumentStateFlags() & CVireonControl::kModifiedStateBits, 0u);

    G again = Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(2, 5));
    again.Looks.LineStyle = 7;
    ASSERT_EQ(manager.RunMakeOperation(again), 1);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    EXPECT_EQ(At(0).GetLineStyle(), 7);
    EXPECT_EQ(site.erased, std::vector<int32_t>{0});
}

// Kind masks keep braces and lines apart: a brace over a line with the same ends removes
// nothing, and erasing braces leaves the line; erasing lines takes it.
TEST_F(KeisenManagerMakeTest, BracesAndLinesWithTheSameEndsAreKeptApart) {
    ASSERT_EQ(manager.RunMakeOperation(Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(2, 2))), 1);
    // More rows than columns apart: the brace snaps to the start's column, onto the line.
    ASSERT_EQ(manager.RunMakeOperation(Gesture(G::kKindBraces, G::kModeDraw, At(0, 2), At(2, 3))), 1);
    ASSERT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(1).GetKind(), CKeisenObject::kBrace);
    EXPECT_EQ(At(1).GetStart(), At(0).GetStart());
    EXPECT_EQ(At(1).GetEndX(), At(0).GetEndX());  // on the line's last row, at its x
    EXPECT_EQ(At(1).GetEndPos() / 20, At(0).GetEndPos() / 20);

    ASSERT_EQ(manager.RunMakeOperation(Gesture(G::kKindBraces, G::kModeErase, At(2, 2), At(0, 2))), 1);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    EXPECT_EQ(At(0).GetKind(), CKeisenObject::kDiagonal);
    ASSERT_EQ(manager.RunMakeOperation(Gesture(G::kKindLines, G::kModeErase, At(2, 2), At(0, 2))), 1);
    EXPECT_EQ(manager.GetObjectCount(), 0);
}

// Positions that make no object are refused with their code and change nothing; a mode without
// an action on the objects answers its own value.
TEST_F(KeisenManagerMakeTest, RefusedGesturesChangeNothing) {
    site.text.outOfPageView = 1;
    struct Case {
        const char* what;
        G gesture;
        int result;
        int32_t error;
    };
    const Case cases[] = {
        {"a brace along one row", Gesture(G::kKindBraces, G::kModeDraw, At(0, 2), At(0, 9)), 0,
         CKeisenManager::kErrorBraceOnOneLine},
        {"a brace down one column", Gesture(G::kKindBraces, G::kModeDraw, At(0, 2), At(2, 2)), 0,
         CKeisenManager::kErrorBraceOnOneLine},
        {"a start equal to the end", Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(0, 2)), 0, 0},
        {"a column past the line", Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(2, 40)), 0,
         CKeisenManager::kErrorBadPositions},
        {"a negative column", Gesture(G::kKindLines, G::kModeDraw, At(0, -1), At(2, 4)), 0,
         CKeisenManager::kErrorBadPositions},
        {"an end on a line out of the page view", Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(1, 4)), 0,
         CKeisenManager::kErrorOutOfPageView},
        {"the corner switch of a change", Gesture(G::kKindLines, 7, At(0, 2), At(2, 4)), 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(manager.RunMakeOperation(c.gesture), c.result);
        EXPECT_EQ(manager.GetLastError(), c.error);
        EXPECT_EQ(manager.GetObjectCount(), 0);
    }
    // The positions of the first brace make a horizontal line.
    EXPECT_EQ(manager.RunMakeOperation(Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(0, 9))), 1);
    EXPECT_EQ(manager.GetObjectCount(), 1);
}

// A change (kind 5) restyles the objects with an end in its rectangle; the colour only while
// the back-colour switch is off. Erase mode deletes them. Without objects it is done at once.
TEST_F(KeisenManagerMakeTest, AChangeRestylesOrDeletesTheObjectsInItsRectangle) {
    EXPECT_EQ(manager.RunMakeOperation(Gesture(G::kKindChange, G::kModeDraw, At(0, 0), At(2, 19))), 1);
    Add(test::Diagonal(5, 12, 32, 5, 9));  // inside
    Add(test::Diagonal(5, 55, 65, 5, 9));  // below the rectangle
    G change = Gesture(G::kKindChange, G::kModeDraw, At(0, 0), At(1, 19, 1));
    change.Looks = {9, 0xFF, 1};
    change.ChangeStyle = true;
    change.ChangeColor = true;
    ASSERT_EQ(manager.RunMakeOperation(change), 1);
    EXPECT_EQ(At(0).GetLineStyle(), 9);
    EXPECT_EQ(At(0).GetLineColor(), 0u);  // a back colour keeps the line's colour
    EXPECT_EQ(At(1).GetLineStyle(), 0);
    change.Looks.BackColor = 0;
    ASSERT_EQ(manager.RunMakeOperation(change), 1);
    EXPECT_EQ(At(0).GetLineColor(), 0xFFu);

    ASSERT_EQ(manager.RunMakeOperation(Gesture(G::kKindChange, G::kModeErase, At(1, 19, 1), At(0, 0))), 1);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    EXPECT_EQ(At(0).GetStartPos(), 55);
}

// Replace mode: the picked object goes and the new one takes its looks and arrows.
TEST_F(KeisenManagerMakeTest, ReplaceDrawsThePickedObjectAnewWithItsLooks) {
    Add(test::Diagonal(5, 12, 55, 5, 11));
    Add(test::Diagonal(5, 60, 61, 1, 3));
    G replace = Gesture(G::kKindLines, G::kModeReplace, At(0, 2), At(1, 7));
    replace.PickedIndex = 0;
    replace.PickedLooks = {4, 0x123456, 0};
    replace.PickedShapeWord = 0x010100;  // both arrows
    ASSERT_EQ(manager.RunMakeOperation(replace), 1);
    ASSERT_EQ(manager.GetObjectCount(), 2);
    const CKeisenObject moved = At(0);
    EXPECT_EQ(moved.GetEnd(), (KeisenAnchor{37, CKeisenObject::kTopSide, 15}));
    EXPECT_EQ(moved.GetLineAttributes(), replace.PickedLooks);
    EXPECT_EQ(moved.GetStartArrow(), 1);
    EXPECT_EQ(moved.GetEndArrow(), 1);
    EXPECT_EQ(At(1).GetStartPos(), 60);
}

// The search service runs the make kinds only: the modify kinds (6, 7) are done without a
// change; its position check leaves the last error of a failure that sets none.
TEST_F(KeisenManagerMakeTest, TheServiceLeavesTheObjectsToTheMakeKinds) {
    Add(test::Diagonal(5, 12, 13));
    CKeisenSearch search(manager);
    for (const int32_t kind : {6, 7}) {
        EXPECT_EQ(search.RunMakeOperation(Gesture(kind, G::kModeDraw, At(0, 2), At(2, 5))), 1) << kind;
        ASSERT_EQ(manager.GetObjectCount(), 1);
        EXPECT_EQ(At(0), test::Diagonal(5, 12, 13));
    }
    EXPECT_EQ(search.RunMakeOperation(Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(2, 5))), 1);
    EXPECT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(search.CheckMakePositions(Gesture(G::kKindBraces, G::kModeDraw, At(0, 2), At(0, 5))), 0);
    EXPECT_EQ(search.GetLastError(), CKeisenManager::kErrorBraceOnOneLine);
    EXPECT_EQ(search.CheckMakePositions(Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(0, 2))), 0);
    EXPECT_EQ(search.GetLastError(), CKeisenManager::kErrorBraceOnOneLine);
}

// Picking the drawn start of a line gives its other end with the arrows as seen from there;
// the next index steps to the next object ending at the same point.
TEST_F(KeisenManagerMakeTest, PickingStepsThroughTheObjectsEndingAtAPoint) {
    G line = Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(2, 5));
    line.StartArrow = true;
    ASSERT_EQ(manager.RunMakeOperation(line), 1);
    ASSERT_EQ(manager.RunMakeOperation(Gesture(G::kKindLines, G::kModeDraw, At(0, 2), At(1, 9))), 1);
    CKeisenSearch search(manager);
    int32_t index = 0;
    KeisenTextPos other;
    KeisenTextPos tip;
    KeisenShapeBlock shape;
    ASSERT_EQ(search.PickObject(At(0, 2), CKeisenManager::kKindLines, index, other, shape, tip), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(other.Para, 2);
    EXPECT_EQ(other.Column, 5);
    EXPECT_EQ(shape.Mark, 0);
    EXPECT_EQ(shape.EndMark, 1);
    ++index;
    ASSERT_EQ(search.PickObject(At(0, 2), CKeisenManager::kKindLines, index, other, shape, tip), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(other.Para, 1);
    ++index;
    EXPECT_EQ(search.PickObject(At(0, 2), CKeisenManager::kKindLines, index, other, shape, tip), 0);
    index = 0;
    EXPECT_EQ(search.PickObject(At(0, 2), CKeisenManager::kKindBraces, index, other, shape, tip), 0);
    EXPECT_TRUE(manager.HasObjectEndAt(At(2, 5)));
    EXPECT_FALSE(manager.HasObjectEndAt(At(2, 6)));
}

// Deleting at a position takes every object ending there; a region takes those with both ends
// inside. Each is one undo step of the journal.
TEST_F(KeisenManagerMakeTest, DeletingAtAPositionOrInARegionTakesTheirObjects) {
    CUndoJournal& journal = document.Journal();
    {
        CUndoSuspension unrecorded(&journal);
        Add(test::Diagonal(5, 12, 55, 5, 11));
        Add(test::Diagonal(5, 12, 37, 5, 15));
        Add(test::Diagonal(5, 31, 33, 3, 7));
    }
    journal.StoreUndoStep();
    CKeisenSearch search(manager);
    EXPECT_EQ(search.DeleteAtPosition(At(0, 2), CKeisenManager::kKindsBoth), 1);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    EXPECT_EQ(At(0).GetStartPos(), 31);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(manager.GetObjectCount(), 3);

    EXPECT_EQ(search.DeleteInRegion(5, 1, 30, 1, 1, 49, 9), 1);
    ASSERT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(1).GetStartPos(), 12);
}

}  // namespace
}  // namespace vlk
