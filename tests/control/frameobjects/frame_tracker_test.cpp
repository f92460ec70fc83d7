// The creation tracker of a frame made by dragging: its spans, its anchor box and refusals, the
// centring alignment, and the frame the controller makes at its rectangle (an embedded object's
// with the item its make holds).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/frameobjects/frame_caret_site.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_tracker.h"
#include "control/frames/client_document.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "platform/com/class_registry.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::testing {
namespace {

// One row of the table: a, b and c go to the function in that order, as the fixed point (or
// centre), the dragged point and the minimum extent. From and to are the ends expected back, with
// from the smaller.
struct SpanCase {
    CFrameSpan (*span)(int32_t, int32_t, int32_t);
    int32_t a, b, c;
    int32_t from, to;
};

TEST(FrameSpanTest, SpansKeepTheMinimumAndTheirFixedSide) {
    // The dragged point picks the direction and the minimum is applied on that side. From 100 to
    // 80 is only 20 back, so the fixed end stays 100 and the other is pushed out to 50.
    // CenteredSpan mirrors the distance: 130 is 30 from the centre, giving 70 to 130, while 105 is
    // only 5 away, so half of 40 is used on each side. In the last row 50 more would pass
    // INT32_MAX, so the span ends there and is only 10 long, shorter than the minimum.
    const SpanCase cases[] = {
        {ForwardSpan, 100, 100, 50, 100, 150},   // no movement: the minimum onward
        {BackwardSpan, 100, 100, 50, 50, 100},   // no movement: the minimum backward
        {ForwardSpan, 100, 300, 50, 100, 300},   // past the minimum
        {ForwardSpan, 100, 80, 50, 50, 100},     // backward, still the minimum
        {ForwardSpan, 100, 20, 50, 20, 100},     // backward past the minimum
        {CenteredSpan, 100, 130, 40, 70, 130},   // about the centre
        {CenteredSpan, 100, 105, 40, 80, 120},   // half the minimum each side
        {ForwardSpan, INT32_MAX - 10, INT32_MAX - 10, 50, INT32_MAX - 10, INT32_MAX},  // held at the edge
    };
    for (const SpanCase& c : cases) {
        const CFrameSpan span = c.span(c.a, c.b, c.c);
        EXPECT_EQ(span.From, c.from) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(span.To, c.to) << c.a << " " << c.b << " " << c.c;
    }
}

// The caret as the frame controller sees it: placed and anchoring as told.
class TrackerCaretSite final : public IFrameCaretSite {
public:
    // Of the box key only the kind is kept, which is all the tests compare. Answering true lets
    // the controller go on to anchor the frame.
    bool PlaceCaretInBox(int32_t page, const CALayoutPoint& point, const CALayoutKey& box) override {
        placed.push_back({page, point, box.Kind});
        return true;
    }
    // Both checks hand back the same value: with 0 the frame is made, and with another value
    // nothing is made and that value becomes the controller's pending error.
    uint32_t CheckAnchorAtCaret(int32_t) override { return refusal; }
    bool AnchorAtCaret(int32_t frame, int32_t type) override {
        anchored.emplace_back(frame, type);
        return true;
    }
    bool MarkFrameOnPage(int32_t, bool) override { return true; }
    uint32_t CheckAnchorAtPoint(int32_t, int32_t, const CALayoutPoint&, const CALayoutKey&) override { return refusal; }
    bool MoveAnchorToPoint(int32_t, int32_t, int32_t, const CALayoutPoint&, const CALayoutKey&) override { return false; }
    bool RelayoutAnchor(int32_t, bool) override { return false; }
    bool CaretLineHasRoom() override { return false; }
    // The band is left as the caller passed it, so the false answer is the only thing to go by.
    bool LineBandAtPoint(int32_t, const CALayoutPoint&, const CALayoutKey&, bool, CFrameLineBand&) override { return false; }

    struct Placement {
        int32_t page;
        CALayoutPoint point;
        int32_t boxKind;
    };
    // Public, so that a test can change the answer after the controller has taken the site over.
    uint32_t refusal = 0;
    std::vector<Placement> placed;
    std::vector<std::pair<int32_t, int32_t>> anchored;
};

class FrameTrackerTest : public FrameControllerFixture {
protected:
    // The body column of page 0 (inner rectangle).
    CALayoutRect Body() const {
        // A missing body is reported with EXPECT, because an ASSERT cannot be used in a function
        // that returns a value; the caller then goes on with a default rectangle.
        CALayoutObject* body = document.manager->GetPageRoot(0)->FindByKind(layout_kind::kBody);
        EXPECT_NE(body, nullptr);
        return body != nullptr ? body->GetInnerRect() : CALayoutRect{};
    }
    // The operation has to begin first, since CreateTracker gives null when there is none to make
    // a frame for. The tests change the frame setup before they call this. The caller owns the
    // tracker and later hands it to FinishOperation by reference.
    std::unique_ptr<CFrameTracker> MakeTracker(int32_t operation = CFrameController::kMakeLayoutBox) {
        controller->BeginOperation(operation);
        return controller->CreateTracker();
    }
    TrackerCaretSite& InstallCaret() {
        auto site = std::make_unique<TrackerCaretSite>();
        // The reference is taken before the pointer is moved away. Moving a unique_ptr does not
        // move the object, so the reference stays good for as long as the controller keeps this
        // site.
        TrackerCaretSite& held = *site;
        controller->SetCaretSite(std::move(site));
        return held;
    }
};

TEST_F(FrameTrackerTest, AParagraphFrameSpansFromTheBeginPointInsideItsBox) {
    const CALayoutRect body = Body();
    const CALayoutPoint begin{body.Left + 1000, body.Top + 1000};
    std::unique_ptr<CFrameTracker> tracker = MakeTracker();
    ASSERT_NE(tracker, nullptr);
    ASSERT_EQ(tracker->Begin(begin, 0, false, false), 0);
    const int32_t least = CFrameController::kMinimumMakeExtent;
    // Without any movement the frame already has the minimum extent in both directions, growing
    // right and down from the begin point.
    EXPECT_EQ(tracker->GetRects().front(), (CALayoutRect{begin.X, begin.Y, begin.X + least, begin.Y + least}));
    EXPECT_EQ(tracker->GetAnchorBox().Kind, layout_kind::kBody);
    // A tracker that has begun takes no second Begin, and a Move whose second argument differs
    // from the one given to Begin is turned away too. Neither disturbs the drag, which goes on
    // below.
    EXPECT_EQ(tracker->Begin(begin, 0, false, false), CFrameTracker::kWrongState);
    EXPECT_EQ(tracker->Move({begin.X + 3000, begin.Y + 2000}, 1, false, false), CFrameTracker::kWrongState);

    // Dragged up and left of the begin point, then far past the box: held inside it.
    ASSERT_EQ(tracker->Move({begin.X - 400, begin.Y - 700}, 0, false, false), 0);
    // The two directions are settled apart. 400 to the left is less than the minimum, so the width
    // becomes the minimum; 700 up is more, so it is taken as it is. These numbers hold only while
    // kMinimumMakeExtent lies between 400 and 700.
    EXPECT_EQ(tracker->GetRects().front(), (CALayoutRect{begin.X - least, begin.Y - 700, begin.X, begin.Y}));
    // End takes a last point of its own and measures it from the begin point, not from the
    // rectangle the Move left: the left and top edges are back at the begin point. The right edge
    // is cut at the body's, while 2000 down is inside and stays.
    ASSERT_EQ(tracker->End({body.Right + 50000, begin.Y + 2000}, 0, false, false), 0);
    EXPECT_EQ(tracker->GetRects().front(), (CALayoutRect{begin.X, begin.Y, body.Right, begin.Y + 2000}));
    EXPECT_EQ(tracker->GetState(), CFrameTracker::kEnded);
    // Ending the drag does not end the make. The operation stays open until FinishOperation or
    // EndOperation.
    EXPECT_EQ(CFrameController::kMakeLayoutBox, controller->GetOperationKind());
}

TEST_F(FrameTrackerTest, PlacesWithoutAnAnchorBoxAreRefused) {
    // The same point is refused in two ways, depending on the anchor type: a page anchor needs the
    // point on a page, a paragraph anchor needs a text box under it. A refused Begin leaves the
    // tracker in its reset state.
    controller->GetFrameSetup().SetAnchorType(CFrameTracker::kPageAnchor);
    std::unique_ptr<CFrameTracker> tracker = MakeTracker();
    EXPECT_EQ(tracker->Begin({-5000, -5000}, 0, false, false), CFrameTracker::kOutsidePage);
    EXPECT_EQ(tracker->GetState(), CFrameTracker::kReset);

    controller->GetFrameSetup().SetAnchorType(CFrameTracker::kParagraphAnchor);
    tracker = MakeTracker();
    EXPECT_EQ(tracker->Begin({-5000, -5000}, 0, false, false), CFrameTracker::kNoParagraphBox);
    // No tracker for an operation that makes nothing.
    controller->BeginOperation(CFrameController::kNoOperation);
    EXPECT_EQ(controller->CreateTracker(), nullptr);
}

TEST_F(FrameTrackerTest, ACentredParagraphFrameGrowsAboutTheBoxCentre) {
    controller->GetFrameSetup().SetHAlign(1);
    const CALayoutRect body = Body();
    // The halving drops a remainder, so every edge below is expected relative to this same rounded
    // centre.
    const int32_t center = body.Left + body.Width() / 2;
    std::unique_ptr<CFrameTracker> tracker = MakeTracker();
    // The begin point itself counts as a dragged edge here: 2000 right of the centre gives a frame
    // 4000 wide at once, not the minimum. Moving to 3000 left of the centre then gives 6000, with
    // the distance mirrored to the right.
    ASSERT_EQ(tracker->Begin({center + 2000, body.Top + 500}, 0, false, false), 0);
    EXPECT_EQ(tracker->GetRects().front().Left, center - 2000);
    EXPECT_EQ(tracker->GetRects().front().Right, center + 2000);
    ASSERT_EQ(tracker->Move({center - 3000, body.Top + 1500}, 0, false, false), 0);
    EXPECT_EQ(tracker->GetRects().front().Left, center - 3000);
    EXPECT_EQ(tracker->GetRects().front().Right, center + 3000);
}

TEST_F(FrameTrackerTest, TheFrameIsMadeAtTheRectangleAnchoredAtTheBeginPoint) {
    TrackerCaretSite& caret = InstallCaret();
    const CALayoutRect body = Body();
    const CALayoutPoint begin{body.Left + 1000, body.Top + 1000};
    std::unique_ptr<CFrameTracker> tracker = MakeTracker();
    ASSERT_EQ(tracker->Begin(begin, 0, false, false), 0);
    ASSERT_EQ(tracker->End({begin.X + 4000, begin.Y + 3000}, 0, false, false), 0);
    const int32_t before = frames->GetLiveFrameCount();
    // FinishOperation reads the rectangle and the anchor place from the ended tracker and returns
    // 1 when a frame was made. The slot of the new frame is asked for separately.
    ASSERT_EQ(controller->FinishOperation(*tracker), 1);
    const int32_t made = controller->GetLastCreatedFrame();
    ASSERT_GE(made, 0);
    EXPECT_EQ(frames->GetLiveFrameCount(), before + 1);
    EXPECT_EQ(frames->GetFrameKind(made), CDocFrame::kLayoutBox);
    EXPECT_EQ(frames->GetWidth(made), 4000);
    EXPECT_EQ(frames->GetHeight(made), 3000);
    ASSERT_EQ(caret.placed.size(), 1u);
    // The caret goes to the point where the drag began, not where it ended, so the frame is
    // anchored in the text the user first pressed on.
    EXPECT_EQ(caret.placed[0].point, begin);
    EXPECT_EQ(caret.placed[0].boxKind, layout_kind::kBody);
    // One anchoring call only, naming the new frame. The test sets no anchor type, so the
    // paragraph type comes from the setup as it stands at the start.
    EXPECT_EQ(caret.anchored, (std::vector<std::pair<int32_t, int32_t>>{{made, CFrameTracker::kParagraphAnchor}}));
    // The operation is over and the setup back to a layout box.
    EXPECT_EQ(controller->GetOperationKind(), CFrameController::kNoOperation);

    // A place the caret refuses makes nothing: the refusal is the pending error.
    controller->GetFrameSetup().SetMakeKind(CFrameSetup::kMakeMergeField);
    caret.refusal = 0x0101138E;
    tracker = MakeTracker(CFrameController::kMakeMergeField);
    ASSERT_EQ(tracker->Begin(begin, 0, false, false), 0);
    ASSERT_EQ(tracker->End(begin, 0, false, false), 0);
    EXPECT_EQ(controller->FinishOperation(*tracker), 0);
    // The count still includes the frame made above, so the refused make left nothing behind.
    EXPECT_EQ(frames->GetLiveFrameCount(), before + 1);
    EXPECT_EQ(controller->GetPendingError(), 0x0101138Eu);
    // The setup goes back to a layout box after a refused make as well, so the next make does not
    // inherit the merge field kind.
    EXPECT_EQ(controller->GetFrameSetup().GetMakeKind(), CFrameSetup::kMakeLayoutBox);
}

TEST_F(FrameTrackerTest, AnEmbeddedObjectsMakeHoldsItsItemUntilTheFrameIsDrawn) {
    InstallCaret();
    ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
    const frame_calls::Object setup = controller->GetFrameSetupDispatch();
    ASSERT_TRUE(setup);
    // The result is dropped: a failed make shows in the document's last error and in the operation
    // kind, which the lines below read.
    const auto enter = [&setup](const char16_t* progId) {
        kelto::CMacroValue result;
        frame_calls::Call(*setup, u"EnterOLEObjectMake", frame_calls::kMethod, {test::Text(progId)}, result);
    };
    CVireClientDoc& items = *frames->GetClientDocument();
    enter(u"Kelto.NoSuchClass.1");
    EXPECT_EQ(document.control.GetLastError(), 0x01011454);
    EXPECT_EQ(controller->GetOperationKind(), CFrameController::kNoOperation) << "no item, no make";
    EXPECT_EQ(items.GetItemCount(), 0);

    enter(plat::objects::kTestPictureProgId);
    EXPECT_EQ(controller->GetOperationKind(), CFrameController::kMakeEmbeddedObject);
    CVadFrameInfo* item = controller->GetMakeItem();
    ASSERT_NE(item, nullptr);
    // The pointer in item is dead after this, because the controller lets go of an item no frame
    // took. That is why it is fetched anew after the next make.
    controller->EndOperation();
    EXPECT_EQ(items.GetItemCount(), 0) << "a make ended without a frame lets its item go";

    enter(plat::objects::kTestPictureProgId);
    item = controller->GetMakeItem();
    ASSERT_NE(item, nullptr);
    const CALayoutRect body = Body();
    const CALayoutPoint begin{body.Left + 1000, body.Top + 1000};
    // CreateTracker is called directly, since EnterOLEObjectMake has already begun the operation.
    // MakeTracker would begin a layout box make in its place.
    std::unique_ptr<CFrameTracker> tracker = controller->CreateTracker();
    ASSERT_NE(tracker, nullptr);
    ASSERT_EQ(tracker->Begin(begin, 0, false, false), 0);
    ASSERT_EQ(tracker->End({begin.X + 4000, begin.Y + 3000}, 0, false, false), 0);
    ASSERT_EQ(controller->FinishOperation(*tracker), 1);
    const int32_t made = controller->GetLastCreatedFrame();
    EXPECT_EQ(frames->GetFrameKind(made), CDocFrame::kEmbeddedObject);
    // The same pointer is expected: the item made when the operation began passes from the
    // controller to the frame and is not created a second time.
    EXPECT_EQ(controller->GetFrameOleItem(made), item) << "the frame shows the held item";
    EXPECT_EQ(controller->GetMakeItem(), nullptr);
    EXPECT_EQ(frames->GetWidth(made), 4000);
    auto* picture = dynamic_cast<plat::objects::CTestPicture*>(item->GetObject());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->LastVerb(), plat::OLEIVERB_SHOW) << "the new object is shown";
    EXPECT_EQ(items.GetItemCount(), 1);
    // The items go before the servers are unregistered, so no object is left whose class has gone.
    // Neither item nor picture may be used after this.
    items.DeleteAllItems();
    plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
}

}  // namespace
}  // namespace vlk::testing
