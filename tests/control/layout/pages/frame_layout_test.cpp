// Frames in the page layout: boxes placed by type and order, chains whose boxes share one text,
// parking, removal, layers and the queries about frame boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

// Checks how the layout manager keeps boxes for the frames held in the document's frame table. A
// test registers frames in the table and sets their type, size, links and order there, then has
// the manager place them and reads the outcome from the page's lists, the parked objects and the
// boxes themselves. The fixture lays out page 0 before a test starts, because page frames go on
// that page and anchored frames hang in its first column. Table and manager are tied together by
// the frame's index, from which Box() looks the current box up again.
class FrameLayoutTest : public LineFlowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(6, 30)));
        // Page 0 must exist before a test runs: Page0() dereferences the page without a check, and
        // Column0() needs a laid out column.
        ASSERT_EQ(manager().LayoutPagesTo(0), 1);
        model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
        frames = model->GetFrameTable();
        ASSERT_NE(frames, nullptr);
    }

    CALayoutManager& manager() { return *document.manager; }

    // A text store holding the text; its id.
    uint16_t NewStore(const std::u16string& text) {
        // If the store can't be made, the expectation below fails but the test goes on with
        // whatever id the call left, at first 0. Empty text skips the insertion, so the store is
        // returned as it was created.
        uint16_t id = 0;
        CTextStore* store = nullptr;
        EXPECT_TRUE(model->GetTextStores()->CreateStore(0, id, store));
        if (store != nullptr && !text.empty()) {
            EXPECT_EQ(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                      static_cast<int32_t>(text.size()));
        }
        return id;
    }

    // A layout box of the type and size showing the store, on top of the z-order; its index.
    int32_t AddBox(int16_t type, int32_t width, int32_t height, int32_t store = -1) {
        // The table takes ownership of the frame; from here on the returned index is the handle
        // for both the table and the manager.
        const int32_t index = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
        EXPECT_GE(index, 0);
        frames->SetType(index, type);
        frames->SetSize(index, width, height);
        return index;
    }

    // A square layout box of the side showing a store of eight paragraphs (written vertically
    // when asked), its outline the polygon, which its text follows when followsOutline is 1;
    // placed on page 0. Its index.
    int32_t AddShapedBox(int32_t side, std::initializer_list<plat::gfx::Point> polygon, int16_t followsOutline,
                         bool vertical = false) {
        // The text is made longer than a box of this size can show, so that narrower lines visibly
        // end earlier in it. A text that fits whole would end at the same place in any shape.
        const int32_t frame = AddBox(2, side, side, NewStore(JapaneseParagraphs(8, 60)));
        // Direction, outline and the follow setting are all in the table before the frame is
        // placed at the end, since the lines read by the tests are the ones made by that placing.
        if (vertical) frames->GetFrameBoxRecord(frame)->TextFlow = 1;
        CFrameOutline& outline = frames->GetDecoration(frame)->outline;
        outline.kind = CFrameOutline::kPolygon;
        // The fifth value carries the number of corners, 3 for the triangles and 4 for the half
        // box used below. The polygon must not have more corners than the points array holds, as
        // the copy does not check.
        outline.values[4] = static_cast<int32_t>(polygon.size());
        std::copy(polygon.begin(), polygon.end(), outline.points.begin());
        frames->SetTextAlignAsDecoration(frame, followsOutline);
        EXPECT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        return frame;
    }

    CALayoutPage& Page0() { return *manager().GetPage(0); }
    CALayoutObject* Column0() { return document.Column(0); }
    // Finds parked boxes as well as those on a page, so a test has to ask for the owner list to
    // tell the two apart. The result is null once the frame has been removed.
    CALayoutObject* Box(int32_t frame) { return manager().FindFrameObjectAnywhere(manager().MakeFrameKey(frame)); }
    // The frame numbers of the frame boxes of a list, in order.
    static std::vector<int32_t> FramesIn(const CALayoutObjectList& list) {
        // Other objects in the list, such as the body's boxes, are passed over, so a test can
        // compare the order of frames without knowing what else stands there.
        std::vector<int32_t> out;
        for (const std::unique_ptr<CALayoutObject>& object : list) {
            if (object->IsFrameBox() != 0) out.push_back(object->GetKey().Number);
        }
        return out;
    }

    FlowDocument document;
    // Both pointers are borrowed from the document above and are null until SetUp has run.
    CDocumentModel* model = nullptr;
    CDocFrameTable* frames = nullptr;
};

TEST_F(FrameLayoutTest, TextOverflowingTheFirstBoxOfAChainFlowsIntoTheSecond) {
    const uint16_t store = NewStore(JapaneseParagraphs(8, 40));
    const int32_t first = AddBox(2, 6000, 3000, store);
    const int32_t second = AddBox(2, 6000, 3000, store);
    ASSERT_EQ(frames->LinkFrames(first, second), 1);
    frames->SetOffset(second, FramePoint{0, 5000});

    ASSERT_EQ(manager().AddFrame(first), 1);
    ASSERT_EQ(manager().PlaceTextFrame(first, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().PlaceTextFrame(second, nullptr, 0, 0, 0, 0, 0), 1);

    CALayoutObject* a = Box(first);
    CALayoutObject* b = Box(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->GetAreaLayout(), nullptr);
    // The same pointer, not merely equal contents: one area layout serves both boxes.
    EXPECT_EQ(a->GetAreaLayout(), b->GetAreaLayout());
    EXPECT_EQ(manager().IsFrameArea(a->GetAreaLayout()), 1);
    EXPECT_EQ(a->GetFirstLine(), 0);
    EXPECT_GT(a->GetLastLine(), 0);
    EXPECT_EQ(b->GetFirstLine(), a->GetLastLine() + 1);
    EXPECT_GT(b->GetLastLine(), b->GetFirstLine());
    // A start position above 0 shows that the second box carries on within the text instead of
    // beginning it again.
    const CALayoutLine* continued = a->GetAreaLayout()->GetLine(b->GetFirstLine());
    ASSERT_NE(continued, nullptr);
    EXPECT_GT(continued->StartPos(), 0);
    // Within the chain the first box answers 1 and the one it flows into answers 0, although both
    // show lines of the same area.
    EXPECT_EQ(a->IsFlowBox(), 1);
    EXPECT_EQ(b->IsFlowBox(), 0);
    EXPECT_EQ(manager().GetFramePage(first), 0);
    EXPECT_EQ(manager().GetFramePage(second), 0);
    // The table keeps its own note of the page, which has to agree with what the manager answers.
    EXPECT_EQ(frames->GetPlacedPage(second), 0);
    CALayoutRect rect;
    ASSERT_EQ(manager().GetFrameRect(second, rect), 1);
    EXPECT_EQ(rect.Width(), 6000);
    EXPECT_EQ(rect.Height(), 3000);
}

// The first line of c depends on where b ends, and that of b on where a ends. So placing c brings
// boxes for a and b into being too, but those stay among the parked objects with page -1.
TEST_F(FrameLayoutTest, PlacingALaterBoxOfAChainFirstLeavesTheBoxesBeforeItParked) {
    const uint16_t store = NewStore(JapaneseParagraphs(4, 30));
    const int32_t a = AddBox(2, 6000, 2000, store);
    const int32_t b = AddBox(2, 6000, 2000, store);
    const int32_t c = AddBox(2, 6000, 2000, store);
    ASSERT_EQ(frames->LinkFrames(a, b), 1);
    ASSERT_EQ(frames->LinkFrames(b, c), 1);
    ASSERT_EQ(manager().PlaceTextFrame(c, nullptr, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(FramesIn(Page0().MainList), std::vector<int32_t>{c});
    for (const int32_t frame : {a, b}) {
        ASSERT_NE(Box(frame), nullptr);
        EXPECT_EQ(Box(frame)->GetOwnerList(), &manager().GetParkedObjects());
        EXPECT_EQ(manager().GetFramePage(frame), -1);
    }
    EXPECT_EQ(Box(c)->GetFirstLine(), Box(b)->GetLastLine() + 1);
}

// Links between chained frames run both ways, and here the two directions disagree. The first
// frame's forward link is made to end the chain, to point at the frame itself, or to jump straight
// to the third. Placing the third must then fail and leave nothing on the page.
TEST_F(FrameLayoutTest, AChainWhoseForwardLinksMissTheFrameMakesNoStrayBoxes) {
    const uint16_t store = NewStore(JapaneseParagraphs(4, 30));
    enum class Damage { kEnds, kLoops, kSkips };
    for (const Damage damage : {Damage::kEnds, Damage::kLoops, Damage::kSkips}) {
        SCOPED_TRACE(static_cast<int>(damage));
        const int32_t a = AddBox(2, 6000, 2000, store);
        const int32_t b = AddBox(2, 6000, 2000, store);
        const int32_t c = AddBox(2, 6000, 2000, store);
        ASSERT_EQ(frames->LinkFrames(a, b), 1);
        ASSERT_EQ(frames->LinkFrames(b, c), 1);
        // Walking back from c reaches a, walking on from a never reaches b.
        const int32_t next = damage == Damage::kEnds ? -1 : damage == Damage::kLoops ? a : c;
        // Overwrites the forward link of a alone; the backward links made by LinkFrames still lead
        // from c through b to a.
        ASSERT_EQ(frames->SetNextLinkOf(a, next), 1);

        EXPECT_EQ(manager().PlaceTextFrame(c, nullptr, 0, 0, 0, 0, 0), 0);
        EXPECT_TRUE(FramesIn(Page0().MainList).empty());
        const std::vector<int32_t> parked = FramesIn(manager().GetParkedObjects());
        // Boxes may be left parked by the failed attempt, but no frame may have two of them. None
        // at all is accepted too, hence at most 1.
        for (const int32_t frame : {a, b, c}) EXPECT_LE(std::count(parked.begin(), parked.end(), frame), 1);
        EXPECT_EQ(manager().GetFramePage(c), -1);
        // Clears the way for the next round, which registers three new frames and counts the
        // parked boxes again. The result is not checked, since a frame may have been left without
        // a box.
        for (const int32_t frame : {a, b, c}) manager().RemoveFrame(frame);
    }
}

// Adding is repeatable: a second and third call answer 1 like the first, and the number of areas
// stays at 1 instead of growing to 2 and 3.
TEST_F(FrameLayoutTest, AddingAnUnplacedTextFrameAgainKeepsOneArea) {
    const int32_t frame = AddBox(2, 6000, 3000, NewStore(JapaneseParagraphs(2, 20)));
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(manager().AddFrame(frame), 1);
        ASSERT_NE(Box(frame), nullptr);
        EXPECT_EQ(manager().GetFrameAreas().size(), 1u);
        // The one area left must be the one the current box shows; a count of 1 alone would also
        // hold for a stale area.
        EXPECT_EQ(manager().GetFrameAreas().front(), Box(frame)->GetAreaLayout());
    }
    ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    // The same holds for a frame that already stands on a page.
    ASSERT_EQ(manager().AddFrame(frame), 1);
    EXPECT_EQ(manager().GetFrameAreas().size(), 1u);
}

// The area lives as long as some box of the chain shows it. With two boxes, the first removal
// leaves it in place and the second takes it away.
TEST_F(FrameLayoutTest, RemovingAChainBoxKeepsTheSharedAreaForTheOthers) {
    const uint16_t store = NewStore(JapaneseParagraphs(2, 20));
    const int32_t first = AddBox(2, 6000, 3000, store);
    const int32_t second = AddBox(2, 6000, 3000, store);
    ASSERT_EQ(frames->LinkFrames(first, second), 1);
    // Adding the first frame is enough to give the second a box as well, which is why removing the
    // second answers 1 below.
    ASSERT_EQ(manager().AddFrame(first), 1);
    CAAreaLayout* area = Box(first)->GetAreaLayout();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(manager().RemoveFrame(second), 1);
    EXPECT_EQ(Box(first)->GetAreaLayout(), area);
    EXPECT_EQ(manager().IsFrameArea(area), 1);
    ASSERT_EQ(manager().RemoveFrame(first), 1);
    // The address is merely looked for among the areas here. Nothing may be read through it any
    // more, as the last box showing the area is gone.
    EXPECT_EQ(manager().IsFrameArea(area), 0);
}

TEST_F(FrameLayoutTest, BoxesHangByTypeAndOrder) {
    CALayoutObject* column = Column0();
    ASSERT_NE(column, nullptr);
    const int32_t pageFrame = AddBox(2, 1000, 1000);
    const int32_t anchoredHigh = AddBox(1, 1000, 1000);
    const int32_t anchoredLow = AddBox(1, 1000, 1000);
    // Made last, it is on top of the z-order, and it is placed last as well. That it still comes
    // first among the column's children is therefore due to its type 0, not to its order value or
    // the time of placing.
    const int32_t inLine = AddBox(0, 500, 500);
    // Without this the two anchored frames would stand in the order they were made, high before
    // low, and the test could not tell sorting from appending.
    frames->MoveToZOrder(anchoredLow, 1);  // lowest order value
    ASSERT_EQ(manager().PlaceTextFrame(pageFrame, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().PlaceTextFrame(anchoredHigh, column, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().PlaceTextFrame(anchoredLow, column, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().PlaceTextFrame(inLine, column, 0, 0, 100, 0, 0), 1);

    // A page frame is a top object of its page; the others hang in their anchor box, the in-line
    // frame before every other frame box, the rest by ascending order value.
    EXPECT_EQ(FramesIn(Page0().MainList), std::vector<int32_t>{pageFrame});
    EXPECT_EQ(Box(pageFrame)->GetParent(), nullptr);
    EXPECT_EQ(FramesIn(column->GetChildren()), (std::vector<int32_t>{inLine, anchoredLow, anchoredHigh}));
    EXPECT_EQ(Box(anchoredLow)->GetParent(), column);
    EXPECT_EQ(manager().AreFramesInSameContainer(anchoredLow, inLine), 1);
    // One hangs in the column and the other in the page's main list, so sharing page 0 does not
    // count as sharing a container.
    EXPECT_EQ(manager().AreFramesInSameContainer(anchoredLow, pageFrame), 0);

    // Anchored boxes stand in their anchor's coordinates and report where they stand.
    CALayoutRect rect;
    ASSERT_EQ(manager().GetFrameRect(anchoredLow, rect), 1);
    EXPECT_EQ(rect.Left, column->GetInnerRect().Left);
    int32_t anchorLine = -1;
    CALayoutKey anchorKey;
    ASSERT_EQ(manager().GetFrameAnchorBox(anchoredLow, anchorLine, anchorKey), 1);
    EXPECT_EQ(anchorKey, column->GetKey());
    // A page frame was placed with a null anchor, yet the query succeeds and names a body box for
    // it.
    ASSERT_EQ(manager().GetFrameAnchorBox(pageFrame, anchorLine, anchorKey), 1);
    EXPECT_EQ(anchorKey.Kind, layout_kind::kBody);
}

// Parking keeps the frame's box but takes it off the page; removal does away with the box. Both
// set the page in the frame table back to -1, so that number alone does not tell them apart.
TEST_F(FrameLayoutTest, ParkedAndRemovedFramesStandOnNoPage) {
    const int32_t frame = AddBox(2, 1000, 1000);
    ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(frames->GetPlacedPage(frame), 0);

    manager().ParkFrame(frame);
    CALayoutObject* parked = Box(frame);
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->GetOwnerList(), &manager().GetParkedObjects());
    EXPECT_EQ(manager().GetFramePage(frame), -1);
    EXPECT_EQ(frames->GetPlacedPage(frame), -1);
    EXPECT_EQ(manager().IsFramePlaced(frame), 0);

    // Placing it again takes it out of the parked objects.
    ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(manager().IsFramePlaced(frame), 1);
    EXPECT_TRUE(manager().GetParkedObjects().empty());

    EXPECT_EQ(manager().RemoveFrame(frame), 1);
    EXPECT_EQ(Box(frame), nullptr);
    EXPECT_EQ(frames->GetPlacedPage(frame), -1);
    // A second removal finds no box and answers 0 without further effect, so callers may repeat
    // it.
    EXPECT_EQ(manager().RemoveFrame(frame), 0);
    CALayoutRect rect;
    EXPECT_EQ(manager().GetFrameRect(frame, rect), 0);
}

TEST_F(FrameLayoutTest, SwitchingTheLayerMovesTheBoxToTheOtherList) {
    CALayoutObject* column = Column0();
    ASSERT_NE(column, nullptr);
    const int32_t pageFrame = AddBox(2, 1000, 1000);
    const int32_t anchored = AddBox(1, 1000, 1000);
    // Set before placing, as the layer decides the list the box goes into: a page frame in front
    // of the text lands in FirstList, one behind it in MainList.
    ASSERT_EQ(frames->BringInFrontOfText(pageFrame), 1);
    ASSERT_EQ(manager().PlaceTextFrame(pageFrame, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().PlaceTextFrame(anchored, column, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(FramesIn(Page0().FirstList), std::vector<int32_t>{pageFrame});
    EXPECT_EQ(FramesIn(column->GetChildren()), std::vector<int32_t>{anchored});

    // Each call flips the layer. The page frame moves between the page's two lists, the anchored
    // one from its column's children to the attached objects.
    manager().SwitchFrameLayer(pageFrame);
    manager().SwitchFrameLayer(anchored);
    EXPECT_TRUE(FramesIn(Page0().FirstList).empty());
    EXPECT_EQ(FramesIn(Page0().MainList), std::vector<int32_t>{pageFrame});
    EXPECT_TRUE(FramesIn(column->GetChildren()).empty());
    EXPECT_EQ(FramesIn(column->GetAttached()), std::vector<int32_t>{anchored});
    // Changing the layer leaves the anchor alone: the box is in another list of the same column.
    EXPECT_EQ(Box(anchored)->GetParent(), column);

    manager().SwitchFrameLayer(pageFrame);
    EXPECT_EQ(FramesIn(Page0().FirstList), std::vector<int32_t>{pageFrame});
}

TEST_F(FrameLayoutTest, ReorderFollowsNewOrderValuesAndRefusesUnknownFrames) {
    const int32_t a = AddBox(2, 1000, 1000);
    const int32_t b = AddBox(2, 1000, 1000);
    ASSERT_EQ(manager().PlaceTextFrame(a, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().PlaceTextFrame(b, nullptr, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(FramesIn(Page0().MainList), (std::vector<int32_t>{a, b}));
    frames->MoveToZOrder(b, 1);
    // The array says which frames to sort, not in what order. It names a before b, but the result
    // is b, a, because b now has the lower order value.
    const int32_t both[] = {a, b};
    EXPECT_EQ(manager().ReorderFrames(both, 2), 1);
    EXPECT_EQ(FramesIn(Page0().MainList), (std::vector<int32_t>{b, a}));

    // No frame has index 99. One unknown entry refuses the whole request, and the order stays as
    // it was.
    const int32_t withUnknown[] = {a, 99};
    EXPECT_EQ(manager().ReorderFrames(withUnknown, 2), 0);
    EXPECT_EQ(FramesIn(Page0().MainList), (std::vector<int32_t>{b, a}));
}

// Two frames overlap when their centres are closer than half the sum of their heights. A
// rectangle's height counts both edge rows, so 0 to 8 is 9 high. Counted as 8 and 12, the heights
// below would give a half sum of 10, no more than the distance of the centres, and the overlap
// would be missed.
TEST_F(FrameLayoutTest, OverlapCountsBothEdgesAndHalvesTheSums) {
    const int32_t a = AddBox(2, 1000, 9);
    const int32_t b = AddBox(2, 1000, 13);
    const int32_t c = AddBox(2, 1000, 13);
    // Placing comes first because it creates the boxes; the rectangles set afterwards replace the
    // ones it worked out.
    for (const int32_t frame : {a, b, c}) ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    // Heights 9 and 13 with both edges counted: centres 10 apart overlap (half sum 11).
    Box(a)->SetRect({0, 0, 999, 8});
    Box(b)->SetRect({0, 8, 999, 20});
    Box(c)->SetRect({0, 100, 999, 112});
    int32_t out = 0;
    // From a, direction 1 finds b lower down; from b, direction 0 finds a higher up. The centres
    // are at 4 and 14.
    EXPECT_EQ(manager().FindOverlappingFrame(a, 1, out, 1), 1);
    EXPECT_EQ(out, b);
    EXPECT_EQ(manager().FindOverlappingFrame(b, 0, out, 0), 1);
    EXPECT_EQ(out, a);
    EXPECT_EQ(manager().FindOverlappingFrame(c, 0, out, 1), 0);
    // A search without a match sets the result to -1 and does not leave the frame found before.
    // The centre of c is at 106, that of b at 14, far more than their half sum of 13.
    EXPECT_EQ(out, -1);
    // Centres 12 apart do not overlap; another direction answers 0.
    Box(b)->SetRect({0, 10, 999, 22});
    EXPECT_EQ(manager().FindOverlappingFrame(a, 1, out, 1), 0);
    EXPECT_EQ(manager().FindOverlappingFrame(a, 2, out, 1), 0);
}

// Being inside follows the parent links upwards from the frame and does not count the frame
// itself, so outer is not inside outer.
TEST_F(FrameLayoutTest, AFrameIsInsideTheBoxItIsAnchoredIn) {
    const uint16_t store = NewStore(JapaneseParagraphs(1, 10));
    const int32_t outer = AddBox(2, 6000, 3000, store);
    const int32_t inner = AddBox(1, 500, 500);
    ASSERT_EQ(manager().PlaceTextFrame(outer, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().PlaceTextFrame(inner, Box(outer), 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(manager().IsFrameInside(inner, outer), 1);
    EXPECT_EQ(manager().IsFrameInside(outer, inner), 0);
    EXPECT_EQ(manager().IsFrameInside(outer, outer), 0);
    // A box never hangs in itself or in a box that hangs in it.
    frames->SetType(outer, 1);
    // As type 1, outer would have to hang in the anchor it is given. Hanging in itself or in inner
    // would close the parent links into a ring, so both are refused and the boxes stay where they
    // were.
    for (const int32_t anchor : {outer, inner}) {
        EXPECT_EQ(manager().PlaceTextFrame(outer, Box(anchor), 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(Box(outer)->GetOwnerList(), &Page0().MainList);
        EXPECT_EQ(Box(inner)->GetParent(), Box(outer));
    }
    frames->SetType(outer, 2);
    // Removing the outer box parks what hangs in it.
    ASSERT_EQ(manager().RemoveFrame(outer), 1);
    // The inner box outlives its parent, so its parent link must be cleared along with the move to
    // the parked objects.
    ASSERT_NE(Box(inner), nullptr);
    EXPECT_EQ(Box(inner)->GetOwnerList(), &manager().GetParkedObjects());
    EXPECT_EQ(Box(inner)->GetParent(), nullptr);
}

// The frame starts as far down as the column is high, so it can't fit above the body's end.
// Placing answers 0 then, yet the box exists and is parked, ready for another attempt. The line
// after the first is used because the first line is exempt from the rule.
TEST_F(FrameLayoutTest, AnAnchoredFrameThatPassesTheBodyEndIsParked) {
    CALayoutObject* column = Column0();
    ASSERT_NE(column, nullptr);
    ASSERT_GT(column->GetLastLine(), column->GetFirstLine());
    const int32_t frame = AddBox(1, 1000, 1000);
    const int32_t line = column->GetFirstLine() + 1;
    const int32_t below = column->GetInnerRect().Height();
    EXPECT_EQ(manager().PlaceTextFrame(frame, column, 0, line, 0, below, 0), 0);
    ASSERT_NE(Box(frame), nullptr);
    EXPECT_EQ(Box(frame)->GetOwnerList(), &manager().GetParkedObjects());
    // On the column's first line it stays, whatever its place.
    EXPECT_EQ(manager().PlaceTextFrame(frame, column, 0, column->GetFirstLine(), 0, below, 0), 1);
}

// The cursor must stand on a line and know which line it is placing before it can take frames:
// both calls come first, and the frame's anchor line is taken from them.
TEST_F(FrameLayoutTest, TheCursorPlacesAnchoredFramesOfItsLine) {
    CALayoutObject* column = Column0();
    ASSERT_NE(column, nullptr);
    CALayoutCursor* cursor = manager().GetLayoutCursor(*manager().GetMainArea());
    ASSERT_NE(cursor, nullptr);
    const int32_t line = column->GetFirstLine() + 1;
    ASSERT_EQ(cursor->MoveToLine(*manager().GetMainArea(), line, 0), 1);
    cursor->SetPlacingLine(line);
    const int32_t fits = AddBox(1, 1000, 500);
    const int32_t tooLow = AddBox(1, 1000, 500);
    EXPECT_EQ(cursor->PlaceAnchoredFrame(fits, 300, 7), 1);
    EXPECT_EQ(Box(fits)->GetParent(), column);
    EXPECT_EQ(Box(fits)->GetAnchorLine(), line);
    EXPECT_EQ(Box(fits)->GetAnchorValue(), 7);
    // A frame the table does not hold ends nothing.
    EXPECT_EQ(cursor->PlaceAnchoredFrame(99, column->GetInnerRect().Height(), 8), 0);
    // An unknown frame and one that doesn't fit both answer 0. The cursor's box tells them apart:
    // here it is still the column, although the position given was past the end.
    EXPECT_EQ(cursor->Box(), column);
    // A frame that passes the body's end is parked and the column ends before its line.
    EXPECT_EQ(cursor->PlaceAnchoredFrame(tooLow, column->GetInnerRect().Height(), 9), 0);
    EXPECT_EQ(Box(tooLow)->GetOwnerList(), &manager().GetParkedObjects());
    // The line goes over to the next column together with its frame. As it was the column's second
    // line, the column keeps just its first.
    EXPECT_EQ(column->GetLastLine(), line - 1);
    // The cursor has no box after that, so a caller must check for null before it goes on in the
    // column.
    EXPECT_EQ(cursor->Box(), nullptr);
}

// A negative size becomes 0 and one that is too large becomes kMaxExtent. The bound has to hold
// after refreshing, moving and parking as well as after placing, since adding a position to the
// largest integer would overflow.
TEST_F(FrameLayoutTest, SizesFarOutsideThePaperAreHeldToTheLargestExtent) {
    CALayoutObject* column = Column0();
    ASSERT_NE(column, nullptr);
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (const int16_t type : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        for (const int32_t size : {kMin, kMax}) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(size));
            const int32_t frame = AddBox(type, size, size);
            // Anchored on the column's first line, where a frame stays however far it reaches
            // down; on a later line the huge type 1 frame would be parked.
            ASSERT_EQ(manager().PlaceTextFrame(frame, column, 0, column->GetFirstLine(), 100, 0, 0), 1);
            EXPECT_EQ(manager().RefreshFrame(frame), 1);
            EXPECT_EQ(manager().SetFrameBoxPosition(frame, 100, 100), 1);
            CALayoutRect rect;
            ASSERT_EQ(manager().GetFrameRect(frame, rect), 1);
            const int32_t extent = size < 0 ? 0 : CFrameGeometry::kMaxExtent;
            EXPECT_EQ(rect.Width(), extent);
            EXPECT_EQ(rect.Height(), extent);
            manager().ParkFrame(frame);
            EXPECT_EQ(Box(frame)->GetRect().Width(), extent);
            EXPECT_EQ(manager().RemoveFrame(frame), 1);
        }
    }
}

TEST_F(FrameLayoutTest, TheShapeOfALayoutBoxNarrowsTheLinesOfItsText) {
    // The same box and text, its outline a triangle over its top left half, whose width at
    // height y is kSide - y; the text follows the outline only when the frame says so. Written
    // vertically, the columns from the right edge leftwards reach down as far as the triangle
    // does at their left.
    constexpr int32_t kSide = 6000;
    struct Case {
        int16_t followsOutline;
        bool vertical;
    };
    // Indexed by vertical, then followsOutline. Each line overwrites the entry, so after the loop
    // it holds the text position following the last line shown.
    int32_t textEnd[2][2] = {};
    for (const Case c : {Case{0, false}, Case{1, false}, Case{0, true}, Case{1, true}}) {
        SCOPED_TRACE(::testing::Message() << c.followsOutline << (c.vertical ? " vertical" : ""));
        const int32_t frame = AddShapedBox(kSide, {{0, 0}, {kSide, 0}, {0, kSide}}, c.followsOutline, c.vertical);
        const CALayoutObject* box = Box(frame);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetAreaLayout(), nullptr);
        ASSERT_EQ(box->GetInnerRect().Width(), kSide);  // a box without insets
        // At least five lines, so that the width is compared at several heights of the triangle.
        ASSERT_GT(box->GetLastLine(), box->GetFirstLine() + 3);
        for (int32_t n = box->GetFirstLine(); n <= box->GetLastLine(); ++n) {
            const CALayoutLine& line = *box->GetAreaLayout()->GetLine(n);
            ASSERT_EQ(line.SegmentCount(), 1) << n;
            const CALineSegment& segment = line.Segments.front();
            // Each line ends where the outline leaves its band.
            const int32_t top = line.Y + line.SpaceBefore;
            // A line gets the widest reach of the outline within its band. Across, that is at the
            // band's top: with top 1000 the width is 5000. Vertically it is at the column's left
            // edge: with top 1000 and height 400 it is 1400. The minimum holds the last column to
            // the box, as 5800 + 400 would give 6200.
            const int32_t shaped = c.vertical ? std::min(kSide, top + line.Height) : kSide - top;
            EXPECT_EQ(segment.FrameLeft, 0) << n;
            EXPECT_EQ(segment.FrameLeft + segment.FrameWidth, c.followsOutline == 1 ? shaped : kSide) << n;
            textEnd[c.vertical][c.followsOutline] = line.NextStart;
        }
        EXPECT_EQ(manager().RemoveFrame(frame), 1);
    }
    // Shorter lines hold less of the text.
    EXPECT_LT(textEnd[0][1], textEnd[0][0]);
    EXPECT_LT(textEnd[1][1], textEnd[1][0]);
}

// Bands that the outline does not touch hold no line, so the text starts further down and no part
// of it is lost in the empty half.
TEST_F(FrameLayoutTest, LinesMoveDownPastTheBandsTheShapeOfTheirBoxMisses) {
    // The outline covers the lower half of the box only: the first line starts in it.
    constexpr int32_t kSide = 6000;
    const int32_t frame = AddShapedBox(kSide, {{0, 3000}, {kSide, 3000}, {kSide, kSide}, {0, kSide}}, 1);
    const CALayoutObject* box = Box(frame);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetAreaLayout(), nullptr);
    const CALayoutLine& first = *box->GetAreaLayout()->GetLine(box->GetFirstLine());
    // With a height of 400, this and the next check allow a start between 2600 and 3800: the line
    // reaches into the outline but does not skip further bands.
    EXPECT_GT(first.Y + first.SpaceBefore + first.Height, 3000);
    EXPECT_LT(first.Y, 3000 + 2 * first.Height);
    EXPECT_EQ(first.Segments.front().FrameWidth, kSide);
    // The line has to hold text; an empty line at the right height would not do.
    EXPECT_GT(first.NextStart, first.StartPos());
}

TEST_F(FrameLayoutTest, AFrameIsHitWhereItsOwnShapeIsHit) {
    // A box whose outline is a triangle over its top left half: with the text following the
    // outline, a point of the other half is not on the frame, but for its border.
    constexpr int32_t kSide = 6000;
    struct Case {
        int16_t followsOutline;
        int32_t x, y;  // from the box's top left corner
        int expected;
    };
    // The slanting side runs where x + y is 6000. The first point adds up to 2000 and is inside,
    // the second to 10000 and is outside. The third adds up to 8950 but lies 50 from the right
    // edge, near enough to count as the border.
    const Case cases[] = {
        {1, 1000, 1000, 1},             // inside the triangle
        {1, 5000, 5000, 0},             // the other half
        {1, kSide - 50, kSide / 2, 1},  // the other half, on the border
        {0, 5000, 5000, 1},             // the rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.followsOutline << " " << c.x << "," << c.y);
        const int32_t frame = AddShapedBox(kSide, {{0, 0}, {kSide, 0}, {0, kSide}}, c.followsOutline);
        const CALayoutObject* box = Box(frame);
        ASSERT_NE(box, nullptr);
        // Points are given in page coordinates, so the corner has to come from the absolute
        // rectangle.
        const CALayoutRect rect = box->GetAbsoluteRect();
        const int32_t x = rect.Left + c.x;
        const int32_t y = rect.Top + c.y;
        EXPECT_EQ(manager().HitTest(*box, x, y), c.expected);
        // The search over the page must agree with the test of the single box. When a miss is
        // expected, any answer other than this box will do.
        EXPECT_EQ(manager().FindFrameAtPoint(0, x, y) == box, c.expected == 1);
        EXPECT_EQ(manager().RemoveFrame(frame), 1);
    }
}

// Nothing is registered here, so 7 is as unknown as -3. Each query has its own way to say so: kind
// 0, page -1 or a result of 0.
TEST_F(FrameLayoutTest, FramesTheTableDoesNotHoldHaveNoBoxes) {
    EXPECT_EQ(manager().MakeFrameKey(7).Kind, 0);
    EXPECT_EQ(manager().AddFrame(7), 0);
    EXPECT_EQ(manager().PlaceTextFrame(7, nullptr, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(manager().GetFramePage(-3), -1);
    EXPECT_EQ(manager().ReorderFrames(nullptr, 1), 0);
    // An empty list is a valid request even with a null pointer, whereas a null pointer with a
    // count of 1 is refused above.
    EXPECT_EQ(manager().ReplaceFrames(nullptr, 0), 1);
    int32_t line = 0;
    CALayoutKey key;
    EXPECT_EQ(manager().GetFrameAnchorBox(7, line, key), 0);
}

}  // namespace
}  // namespace vlk::testing
