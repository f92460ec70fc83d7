/*
 * Checks the objects that make up a page's layout: how they are made by kind, found, chained,
 * placed and deleted. The fixture's manager creates them, and the helpers give them a key, a
 * rectangle, an area and lines. An object sits in an owning list, either a page's main list or the
 * children or attached list of another object, and separately may be linked to neighbours by plain
 * next and previous pointers. Deleting or shrinking has to keep both structures in step. A page
 * must be laid out before an object can be added to it, so the tests that use a page start there.
 */
#include "control/layout/pages/layout_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/pages/layout_object_kinds.h"
#include "tests/control/layout/pages/counting_cursor.h"
#include "tests/control/layout/pages/layout_pages_fixture.h"

namespace vlk::testing {
namespace {

class LayoutObjectTest : public LayoutPagesFixture {
protected:
    // The kind must be one the factory knows, because the object is used right after a check that
    // does not stop the test. The key gets the kind and zeros, so the object's number is 0 until a
    // test sets another key.
    std::unique_ptr<CALayoutObject> Make(int32_t kind, CALayoutRect rect = {}) {
        std::unique_ptr<CALayoutObject> object = manager->CreateObject(kind);
        EXPECT_NE(object, nullptr);
        object->SetKey({kind, 0, 0, 0, 0}, 0, 0, 0);
        object->SetRect(rect);
        return object;
    }
    // A text box of the area showing lines first..last.
    std::unique_ptr<CALayoutObject> Box(int32_t kind, CAAreaLayout* area, int32_t first, int32_t last) {
        // The lines are set after Make has set the key. A body column keeps its first line in the
        // key, so the reverse order would overwrite it with 0. Both lines belong to the box.
        std::unique_ptr<CALayoutObject> box = Make(kind);
        box->SetAreaLayout(area);
        box->SetFirstLine(first);
        box->SetLastLine(last);
        return box;
    }
    // A page root with columns 0 and 1 (lines 0-4 and 5-9 of the area) and a separator between,
    // chained: column, separator, column.
    CALayoutObject& PageWithTwoColumns(CAAreaLayout* area) {
        // Creates the record of page 0. Without it AddToPage gives null and there would be no root
        // to build on.
        LayOutPapers({1});
        // The root is 1000 wide and 2000 high with its corner at (100, 200). The rectangle, hit
        // and shrinking tests take their numbers from this.
        CALayoutObject* root = manager->AddToPage(Make(layout_kind::kPageRoot, {100, 200, 1100, 2200}), 0);
        EXPECT_NE(root, nullptr);
        CALayoutObject& first = root->AddChild(Box(layout_kind::kBody, area, 0, 4));
        CALayoutObject& separator = root->AddChild(Make(layout_kind::kColumnSeparator));
        CALayoutObject& second = root->AddChild(Box(layout_kind::kBody, area, 5, 9));
        // Two columns are stored as count 1, with the indexes 0 and 1. The separator takes the
        // index of the column after it.
        for (CALayoutObject* o : {&first, &separator, &second}) o->SetColumnCount(1);
        first.SetColumnIndex(0);
        separator.SetColumnIndex(1);
        second.SetColumnIndex(1);
        // The links are set in both directions and in the order of the children, so walking the
        // chain forwards and backwards meets the same three objects.
        first.SetNext(&separator);
        separator.SetPrev(&first);
        separator.SetNext(&second);
        second.SetPrev(&separator);
        return *root;
    }
};

TEST_F(LayoutObjectTest, TheFactoryMakesTheFourteenKindsAndNothingElse) {
    for (int32_t kind = -1; kind <= 18; ++kind) {
        // Of the 17 numbers from 1 to 17, three have no object, which leaves fourteen. The loop
        // also tries -1, 0 and 18 to cover both ends of the range.
        const bool known = kind >= 1 && kind <= 17 && kind != 5 && kind != 10 && kind != 12;
        std::unique_ptr<CALayoutObject> object = manager->CreateObject(kind);
        ASSERT_EQ(object != nullptr, known) << "kind " << kind;
        if (!known) continue;
        EXPECT_EQ(object->Kind(), kind);
        EXPECT_EQ(object->GetAreaKey().AreaKind, -1);
        EXPECT_EQ(object->GetKey(), CALayoutKey{});
        EXPECT_EQ(object->IsFrameBox(), kind == 4 || kind == 6 || kind == 8 || kind == 13 ? 1 : 0);
    }
}

TEST_F(LayoutObjectTest, KindsStartWithTheirOwnFieldsAndIgnoreOthers) {
    struct Case {
        int32_t kind;
        int32_t firstLine;
        int32_t anchorLine;
    };
    for (const Case c : {Case{2, -1, 0}, Case{3, -1, -1}, Case{4, -1, -1}, Case{6, 0, -1}, Case{9, -1, 0},
                         Case{11, -1, 0}, Case{13, 0, -1}, Case{14, 0, 0}, Case{16, 0, 0}}) {
        // Calls the factory directly, since Make would set a key and so replace the starting first
        // line of a body column.
        std::unique_ptr<CALayoutObject> o = manager->CreateObject(c.kind);
        EXPECT_EQ(o->GetFirstLine(), c.firstLine) << "kind " << c.kind;
        EXPECT_EQ(o->GetAnchorLine(), c.anchorLine) << "kind " << c.kind;
    }
    // a page root has none of the fields: setters do nothing, getters answer 0 or null
    std::unique_ptr<CALayoutObject> root = manager->CreateObject(layout_kind::kPageRoot);
    root->SetFirstLine(7);
    root->SetValue1(3);
    // Even a link to itself is ignored, so the chain functions can be called on a root without
    // going round in a circle.
    root->SetNext(root.get());
    EXPECT_EQ(root->GetFirstLine(), 0);
    EXPECT_EQ(root->GetValue1(), 0);
    EXPECT_EQ(root->GetNext(), nullptr);
    EXPECT_EQ(root->Unlink(), nullptr);
    // Starts at 5 so that a getter which leaves its outputs untouched is noticed.
    int32_t a = 5;
    int32_t b = 5;
    root->GetReference(a, b);
    EXPECT_EQ(a + b, 0);
}

TEST_F(LayoutObjectTest, ABodyColumnKeepsItsFirstLineInItsKey) {
    std::unique_ptr<CALayoutObject> column = Make(layout_kind::kBody);
    column->SetFirstLine(42);
    // The first line is the third key field, so moving a column to another line also changes the
    // key it is found by.
    EXPECT_EQ(column->GetKey(), (CALayoutKey{2, 0, 42, 0, 0}));
}

TEST_F(LayoutObjectTest, ObjectsMadeForAKeyAreFlowBoxesWithThatKey) {
    const CAAreaKey area{CAAreaKey::kLayoutBox, 17, 0, 0};
    std::unique_ptr<CALayoutObject> box = manager->CreateForKey({4, 17, 1, 2, 3}, area, 12);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKey(), (CALayoutKey{4, 17, 1, 2, 3}));
    EXPECT_EQ(box->GetAreaKey(), area);
    EXPECT_EQ(box->GetAnchorLine(), 12);
    EXPECT_EQ(box->IsFlowBox(), 1);
    EXPECT_EQ(box->NeedsPlacement(), 0);
    // Kind 5 is one of the gaps in the factory, and a key of that kind gives null instead of an
    // object.
    EXPECT_EQ(manager->CreateForKey({5, 0, 0, 0, 0}, area, 0), nullptr);
}

TEST_F(LayoutObjectTest, TopObjectsWithANumberGoLastOthersFirst) {
    LayOutPapers({1});
    std::unique_ptr<CALayoutObject> header = Make(layout_kind::kHeaderFooter);
    // The second key field is the number. With 3 the header goes to the back, while the root with
    // number 0 goes to the front although it is added later.
    header->SetKey({9, 3, 0, 0, 0}, 0, 0, 0);
    manager->AddToPage(std::move(header), 0);
    manager->AddToPage(Make(layout_kind::kPageRoot), 0);
    const CALayoutObjectList& list = manager->GetPage(0)->MainList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->Kind(), layout_kind::kPageRoot);
    EXPECT_EQ(list.back()->Kind(), layout_kind::kHeaderFooter);
    EXPECT_EQ(list.back()->GetOwnerList(), &list);
    // Page 5 has no record here, so there is no list to take the object.
    EXPECT_EQ(manager->AddToPage(Make(1), 5), nullptr);
}

TEST_F(LayoutObjectTest, SearchesVisitTheObjectThenChildrenThenAttached) {
    CAAreaLayout* area = manager->GetOrCreateMainArea();
    CAAreaLayout* other = manager->GetHeaderFooterArea(1);
    CALayoutObject& root = PageWithTwoColumns(area);
    CALayoutObject& second = *root.GetChildren().back();
    CALayoutObject& figure = second.AddAttached(Make(layout_kind::kFigureFrame));
    figure.SetKey({13, 77, 0, 0, 0}, 0, 0, 0);

    EXPECT_EQ(root.FindByKind(13), &figure);  // nested in the attached list of a column
    EXPECT_EQ(root.FindByKindAndNumber(13, 77), &figure);
    EXPECT_EQ(root.FindByKindAndNumber(13, 78), nullptr);
    EXPECT_EQ(root.FindByKey({13, 77, 0, 0, 0}), &figure);
    // An empty key matches nothing, although objects start with one.
    EXPECT_EQ(root.FindByKey({}), nullptr);
    EXPECT_EQ(root.FindByLine(area, 7), &second);
    // Line -2 asks for the first box of the given area whatever its lines, and -1 below for the
    // first text box of any area. Other values must lie within a box's lines, as 7 does in 5 to 9.
    EXPECT_EQ(root.FindByLine(area, -2), root.GetChildren().front().get());
    EXPECT_EQ(root.FindByLine(other, -1), root.GetChildren().front().get());  // any text box
    EXPECT_EQ(root.FindByLine(other, 7), nullptr);
    EXPECT_EQ(root.HoldsLine(area, 9), 1);
    EXPECT_EQ(root.HoldsLine(area, 10), 0);
    // a box without lines holds none, not even line -1
    std::unique_ptr<CALayoutObject> empty = Box(layout_kind::kBody, area, -1, -1);
    // A plain range test would accept -1 between -1 and -1, so a box without lines has to be ruled
    // out separately.
    EXPECT_EQ(empty->HoldsLine(area, -1), 0);
}

TEST_F(LayoutObjectTest, TheChainPassesFromColumnToColumnOverSeparators) {
    CALayoutObject& root = PageWithTwoColumns(manager->GetOrCreateMainArea());
    CALayoutObject* first = root.GetChildren().front().get();
    CALayoutObject* separator = first->GetNext();
    CALayoutObject* second = root.GetChildren().back().get();
    // The direct next link leads to the separator, so the column functions have to step over it to
    // reach the other column.
    EXPECT_EQ(first->GetNextColumnBox(), second);
    EXPECT_EQ(second->GetPrevColumnBox(), first);
    EXPECT_EQ(second->GetNextColumnBox(), nullptr);
    EXPECT_EQ(first->GetNextBox(), second);
    EXPECT_EQ(second->GetPrevBox(), first);
    EXPECT_EQ(separator->GetChainHead(), first);
    EXPECT_EQ(first->GetChainTail(), second);
    EXPECT_EQ(first->GetLastColumnBox(), second);
    EXPECT_EQ(second->GetFirstColumnBox(), first);
    // The separator has column index 1, yet the search goes back along the chain to the column
    // with index 0.
    EXPECT_EQ(separator->GetFirstColumnBox(), first);
}

TEST_F(LayoutObjectTest, DeletingAlongTheChainRemovesTheObjectFromItsList) {
    CALayoutObject& root = PageWithTwoColumns(manager->GetOrCreateMainArea());
    CALayoutObject* first = root.GetChildren().front().get();
    CALayoutObject* second = root.GetChildren().back().get();
    // the second object's predecessor is the first one, which has none: the survivor's link is null
    CALayoutObject* separator = first->GetNext();
    // The result equals the address of the removed object. It may be compared, as here, but not
    // used to reach the object.
    EXPECT_EQ(separator->DeletePrev(), first);
    EXPECT_EQ(separator->GetPrev(), nullptr);
    EXPECT_EQ(root.GetChildren().size(), 2u);
    EXPECT_NE(separator->DeleteNext(), nullptr);
    EXPECT_EQ(separator->GetNext(), nullptr);
    // With both columns gone only the separator is left, which shows that removal along the chain
    // also takes an object out of the parent's children.
    ASSERT_EQ(root.GetChildren().size(), 1u);
    EXPECT_EQ(root.GetChildren().front().get(), separator);
    static_cast<void>(second);
}

TEST_F(LayoutObjectTest, DeletingAPageRootDeletesItsWholeTree) {
    CAAreaLayout* footnotes = manager->GetFootnoteArea();
    ASSERT_NE(footnotes, nullptr);
    CountingCursor cursor;
    footnotes->BindCursor(&cursor);
    CALayoutObject& root = PageWithTwoColumns(manager->GetOrCreateMainArea());
    // The three footnote boxes sit at different places: attached to a column, child of a column
    // and attached to the root. Each has to be reached for the count to come to three.
    root.GetChildren().front()->AddAttached(Box(layout_kind::kFootnote, footnotes, 0, 1));
    root.GetChildren().back()->AddChild(Box(layout_kind::kFootnoteArea, footnotes, 2, 3));
    root.AddAttached(Box(layout_kind::kFootnote, footnotes, 4, 5));
    // It shares the footnote area and its cursor, so a count of four would mean that the kind of
    // box was not considered.
    root.AddAttached(Box(layout_kind::kHeaderFooter, footnotes, 4, 5));  // forgets nothing
    // its place in the page list goes first; then the tree goes with it
    std::unique_ptr<CALayoutObject> detached = root.Detach();
    EXPECT_TRUE(manager->GetPage(0)->MainList.empty());
    detached.reset();
    EXPECT_EQ(cursor.forgotten, 3);
}

TEST_F(LayoutObjectTest, RectanglesAreRelativeToTheParentsInnerRectangle) {
    CALayoutObject& root = PageWithTwoColumns(manager->GetOrCreateMainArea());
    CALayoutObject& column = *root.GetChildren().front();
    column.SetRect({10, 20, 410, 1020});
    // The root's corner is added to both corners: 10 + 100 and 20 + 200 give (110, 220), and 410 +
    // 100 and 1020 + 200 give (510, 1220).
    EXPECT_EQ(column.GetAbsoluteRect(), (CALayoutRect{110, 220, 510, 1220}));
    EXPECT_EQ(column.GetInnerRect(), column.GetAbsoluteRect());  // the main text has no insets
    EXPECT_EQ(column.GetSize(), (CALayoutRect{0, 0, 400, 1000}));
    column.Offset(5, -5);
    // Moves all four edges and keeps the size. From top 15 to bottom 1015 the extent is 1015 - 15
    // + 1 = 1001.
    EXPECT_EQ(column.GetRect(), (CALayoutRect{15, 15, 415, 1015}));
    EXPECT_EQ(column.GetBlockExtent(), 1001);  // both edges count
}

TEST_F(LayoutObjectTest, AHeaderOrFooterBoxNumberZeroDoesNotFitAndFrameBoxesMustLieInside) {
    std::unique_ptr<CALayoutObject> header = Make(layout_kind::kHeaderFooter, {0, 0, 10, 10});
    // Make leaves the number at 0, which alone decides the answer here, as the rectangle stays the
    // same for the second check.
    EXPECT_EQ(header->FitsInParent(), 0);
    header->SetKey({9, 1, 0, 0, 0}, 0, 0, 0);
    EXPECT_EQ(header->FitsInParent(), 1);

    CALayoutObject& root = PageWithTwoColumns(manager->GetOrCreateMainArea());
    // Exactly as large as the root's inner rectangle, so touching the edges still fits. The next
    // box is one unit wider and does not.
    CALayoutObject& inside = root.AddAttached(Make(layout_kind::kEmbedFrame, {0, 0, 1000, 2000}));
    CALayoutObject& across = root.AddAttached(Make(layout_kind::kEmbedFrame, {0, 0, 1001, 2000}));
    EXPECT_EQ(inside.FitsInParent(), 1);
    EXPECT_EQ(across.FitsInParent(), 0);
    CALayoutObject& nested = inside.AddChild(Make(layout_kind::kFigureFrame, {10, 10, 20, 20}));
    EXPECT_EQ(nested.FitsInParent(), 1);
    // the deepest hit frame box, children before attached; figures are not hit
    EXPECT_EQ(root.FindFrameAt(115, 215), &inside);
    CALayoutObject& deeper = inside.AddChild(Make(layout_kind::kEmbedFrame, {10, 10, 20, 20}));
    EXPECT_EQ(root.FindFrameAt(115, 215), &deeper);
    // Relative to the root this is x = 1000. The first frame ends there and does not include its
    // right edge, while the second reaches to 1001 and is hit.
    EXPECT_EQ(root.FindFrameAt(1100, 215), &across);
    EXPECT_EQ(root.FindFrameAt(99, 215), nullptr);
}

TEST_F(LayoutObjectTest, ShrinkingAPageRootDropsChildrenOutsideAndClipsTheRest) {
    CALayoutObject& root = PageWithTwoColumns(manager->GetOrCreateMainArea());
    CALayoutObjectList& children = root.GetChildren();
    CALayoutObject* first = children.front().get();
    CALayoutObject* separator = first->GetNext();
    CALayoutObject* second = children.back().get();
    first->SetRect({0, 0, 450, 2000});
    separator->SetRect({450, 0, 550, 2000});
    second->SetRect({550, 0, 1000, 2000});
    // The second column starts at 550, beyond the new width of 500, and is deleted. The separator
    // from 450 to 550 is cut at 500, and heights of 2000 become 1500. The pointer to the second
    // column must not be followed after this.
    root.SetRootRect({100, 200, 600, 1700});  // 500 x 1500: the second column is outside
    ASSERT_EQ(children.size(), 2u);
    // The separator pointed to the deleted column, so its next link has to be cleared along with
    // the removal from the list.
    EXPECT_EQ(separator->GetNext(), nullptr);
    EXPECT_EQ(separator->GetRect(), (CALayoutRect{450, 0, 500, 1500}));
    EXPECT_EQ(first->GetRect(), (CALayoutRect{0, 0, 450, 1500}));
    static_cast<void>(second);
}

}  // namespace
}  // namespace vlk::testing
