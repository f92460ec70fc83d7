// The frame selection snapshot: a copy that the live selection no longer changes, read by
// cursor and index, tested for one kind and ordered by stacking position.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/frameobjects/frame_selection.h"
#include "control/frameobjects/frame_selection_snapshot.h"
#include "control/frames/merge_field_doc_frame.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

// Gives the tests the live selection of the controller beside the snapshots they take from it, so
// each can change one and check the other.
class FrameSelectionSnapshotTest : public testing::FrameControllerFixture {
protected:
    CFrameSelection& Selection() { return controller->GetFrameSelection(); }

    // Reads from the snapshot's present cursor to its end and leaves it there, so a second walk
    // over the same snapshot needs a Fill in between to rewind it.
    std::vector<int32_t> Walk(CFrameSelectionSnapshot& snapshot) {
        std::vector<int32_t> ids;
        int32_t id = -1;
        while (snapshot.Next(id)) ids.push_back(id);
        return ids;
    }
};

// Frames are selected as b and then a, against the order they were made in, so the expected lists
// can only come from the order of selection.
TEST_F(FrameSelectionSnapshotTest, TheCopyStaysWhileTheSelectionChanges) {
    const int32_t a = PlacedFrame(true);
    const int32_t b = PlacedFrame(true);
    ASSERT_EQ(Selection().Add(b), 1);
    ASSERT_EQ(Selection().Add(a), 1);

    CFrameSelectionSnapshot snapshot(*controller);
    int32_t id = -1;
    EXPECT_FALSE(snapshot.Next(id)) << "nothing to walk before the copy";
    EXPECT_EQ(snapshot.GetAt(0), -1);
    // Before the first Fill the count comes from the live selection while Next and GetAt find
    // nothing, so the count must not be used as a loop bound until a copy has been taken.
    EXPECT_EQ(snapshot.GetCount(), 2) << "the live count before the copy";

    ASSERT_TRUE(snapshot.Fill(true));
    ASSERT_EQ(Selection().Remove(b), 1);
    EXPECT_EQ(snapshot.GetCount(), 2);
    EXPECT_EQ(Walk(snapshot), (std::vector<int32_t>{b, a})) << "in selection order";
    EXPECT_EQ(snapshot.GetAt(1), a);
    EXPECT_EQ(snapshot.GetAt(2), -1);
    EXPECT_EQ(snapshot.GetAt(-1), -1);

    // By now b has left the live selection, so a real recopy would give only a; getting both back
    // shows that Fill(false) keeps the stored ids.
    ASSERT_TRUE(snapshot.Fill(false));
    EXPECT_EQ(Walk(snapshot), (std::vector<int32_t>{b, a})) << "a refill without copying only rewinds";
}

// The argument -1 means the kind of the first frame in the copy, and any other value is the kind
// to compare with. An empty copy answers true for either, so callers that need at least one frame
// must check the count as well.
TEST_F(FrameSelectionSnapshotTest, AllOfKindComparesWithTheFirstOrTheGivenKind) {
    CFrameSelectionSnapshot empty(*controller);
    ASSERT_TRUE(empty.Fill(true));
    EXPECT_TRUE(empty.AllOfKind(-1));
    EXPECT_TRUE(empty.AllOfKind(7));

    const int32_t a = PlacedFrame(true);
    const int32_t b = PlacedFrame(true);
    ASSERT_EQ(Selection().Add(a), 1);
    ASSERT_EQ(Selection().Add(b), 1);
    const int32_t boxKind = frames->GetFrameKind(a);
    CFrameSelectionSnapshot boxes(*controller);
    ASSERT_TRUE(boxes.Fill(true));
    EXPECT_TRUE(boxes.AllOfKind(-1));
    EXPECT_TRUE(boxes.AllOfKind(boxKind));
    EXPECT_FALSE(boxes.AllOfKind(boxKind + 1));

    const int32_t merge = frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    ASSERT_EQ(Selection().Add(merge), 1);
    // Guards the check below: if both kinds had the same code, the mixed copy would rightly count
    // as one kind.
    ASSERT_NE(frames->GetFrameKind(merge), boxKind);
    CFrameSelectionSnapshot mixed(*controller);
    ASSERT_TRUE(mixed.Fill(true));
    EXPECT_FALSE(mixed.AllOfKind(-1));
}

TEST_F(FrameSelectionSnapshotTest, SortingFollowsTheStackingPositions) {
    const int32_t a = PlacedFrame(true);
    const int32_t b = PlacedFrame(true);
    const int32_t c = PlacedFrame(true);
    frames->MoveToZOrder(b, 1);
    frames->MoveToZOrder(c, 2);
    frames->MoveToZOrder(a, 3);
    ASSERT_LT(frames->GetFrameZOrder(b), frames->GetFrameZOrder(c));
    ASSERT_LT(frames->GetFrameZOrder(c), frames->GetFrameZOrder(a));
    // The selection order a, b, c matches neither sorted result, so a sort that did nothing would
    // fail both checks.
    for (const int32_t frame : {a, b, c}) ASSERT_EQ(Selection().Add(frame), 1);

    CFrameSelectionSnapshot snapshot(*controller);
    ASSERT_TRUE(snapshot.Fill(true));
    snapshot.SortByStackOrder(false);
    EXPECT_EQ(Walk(snapshot), (std::vector<int32_t>{b, c, a})) << "bottom first";
    snapshot.SortByStackOrder(true);
    // The first walk left the cursor at the end; this rewinds it without copying again, which
    // would bring back the selection order and lose the sort.
    ASSERT_TRUE(snapshot.Fill(false));
    EXPECT_EQ(Walk(snapshot), (std::vector<int32_t>{a, c, b})) << "top first";
}

}  // namespace
}  // namespace vlk
