// The frame controller's order and layer commands on frames in the page layout, its targets
// and its drawing-object queries.

#include "control/frameobjects/frame_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::testing {
namespace {

class FrameControllerTest : public FrameControllerFixture {
protected:
    bool InFirstList(int32_t frame) {
        const CALayoutObject* box = document.manager->FindFrameObject(frame);
        return box != nullptr && box->GetOwnerList() == &document.manager->GetPage(0)->FirstList;
    }
};

TEST_F(FrameControllerTest, OrderCommandsMoveBoxesBetweenTheLayers) {
    const int32_t front = PlacedFrame(true);
    const int32_t back = PlacedFrame(false);
    const int32_t kept = PlacedFrame(true);
    ASSERT_TRUE(InFirstList(front));

    // To the back: behind the text, lowest order.
    const int32_t toBack[] = {front};
    controller->SendFiguresToBack(toBack);
    EXPECT_FALSE(InFirstList(front));
    EXPECT_EQ(frames->IsFrontLayer(front), 0);
    EXPECT_EQ(frames->GetFrameZOrder(front), 1);

    // To the front: in front of the text, highest order.
    const int32_t toFront[] = {back};
    controller->BringFiguresToFront(toFront);
    EXPECT_TRUE(InFirstList(back));
    EXPECT_EQ(frames->GetFrameZOrder(back), 3);

    // Keeping the layer: lowest order, still in front and first in its list.
    const int32_t keep[] = {kept};
    controller->SendFiguresToBackKeepLayer(keep);
    EXPECT_TRUE(InFirstList(kept));
    EXPECT_EQ(frames->GetFrameZOrder(kept), 1);
    EXPECT_EQ(document.manager->GetPage(0)->FirstList.front()->GetKey().Number, kept);
}

TEST_F(FrameControllerTest, PageAndWritingDirectionOfAFrame) {
    const int32_t frame = PlacedFrame(true);
    EXPECT_EQ(controller->GetFramePage(frame), 0);
    EXPECT_EQ(controller->GetFramePage(-1), -1);
    EXPECT_FALSE(controller->IsFrameVertical(frame));
    EXPECT_FALSE(controller->IsFrameAnchorVertical(frame)) << "a page frame has no anchor line";
    EXPECT_FALSE(controller->IsFrameVertical(-1));

    auto made = std::make_unique<CLayoutBoxDocFrame>();
    made->SetTextLayoutByte5(1);  // vertical text
    const int32_t vertical = frames->RegisterFrame(std::move(made));
    frames->SetType(vertical, 2);
    frames->SetSize(vertical, 1000, 1000);
    ASSERT_EQ(document.manager->PlaceTextFrame(vertical, nullptr, 0, 0, 0, 0, 0), 1);
    EXPECT_TRUE(controller->IsFrameVertical(vertical));
}

TEST_F(FrameControllerTest, TargetsAndTheirFit) {
    CALayoutRect root;
    ASSERT_EQ(document.manager->GetObjectInnerRectOnPage(0, layout_kind::kPageRoot, 0, root), 1);
    controller->GetFigureEditor().SetPage(0);
    controller->GetFigureEditor().SetTarget(CFigureEditor::kOnPage, 0);
    EXPECT_EQ(controller->FiguresFitTarget({root.Left + 10, root.Top + 10, root.Left + 20, root.Top + 20}), 1);
    // Touching the edge counts; wholly outside does not.
    EXPECT_EQ(controller->FiguresFitTarget({root.Right, root.Top, root.Right + 50, root.Top + 50}), 1);
    EXPECT_EQ(controller->FiguresFitTarget({root.Right + 1, root.Top, root.Right + 50, root.Top + 50}), 0);
    // No object of the named kind and number on the page: no target.
    controller->GetFigureEditor().SetTarget(layout_kind::kHeaderFooter, 7);
    EXPECT_EQ(controller->FiguresFitTarget({root.Left, root.Top, root.Left + 1, root.Top + 1}), 0);
    EXPECT_EQ(controller->FindFigureTarget(root.Left, root.Top), nullptr);

    // Page targets: the pending drop key names the column, else the column under the point.
    controller->GetFigureEditor().SetTarget(CFigureEditor::kOnPage, 0);
    CALayoutObject* column = document.Column(0);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(controller->FindFigureTarget(root.Left + 1, root.Top + 1), column);
    controller->SetPendingDropKey(column->GetKey());
    EXPECT_EQ(controller->FindFigureTarget(-5000, -5000), column);
    controller->ClearPendingDropKey();
    EXPECT_EQ(controller->GetPendingDropKey(), CALayoutKey{});
}

TEST_F(FrameControllerTest, DrawingObjectQueries) {
    const CFigureCaret caret{0, document.Column(0)->GetKey()};
    EXPECT_EQ(controller->ExistDrawingObject(1, nullptr), 0);
    EXPECT_EQ(controller->ExistDrawingObject(1, &caret), 0);
    EXPECT_EQ(controller->ExistDrawingObject(2, &caret), 0);
    EXPECT_EQ(controller->ExistDrawingObject(3, &caret), 0);
    EXPECT_EQ(controller->ExistDrawingObject(4, &caret), 0);
    EXPECT_EQ(controller->IsFigurePlaced(0), 0);
    // Figures without frames cannot be brought to the front: nothing is journaled.
    const int32_t figures[] = {0};
    EXPECT_EQ(controller->SetFiguresToFront(figures), 0);
}

}  // namespace
}  // namespace vlk::testing
