// An embedded object active in place follows its frame: after an alignment change the object
// is given its position and clip rectangles where the active sheet shows the frame; an item
// that is not active in place, and other frames, are left alone. The controller's rectangles of
// frames and layout objects on the page and in the sheet, and the frame whose hyperlink applies
// (an object active in place first).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "control/frameobjects/frame_alignment.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"
#include "tests/platform/com/ole_test_doubles.h"

namespace vlk::item_rects_test {
namespace {

// A sheet that shows page 0 at a tenth of its size, shifted by (5, 7), through a 640 x 480
// client area.
struct TenthScaleSheet final : IFigureViewSite {
    bool MapPageRect(int32_t page, const CALayoutRect& rect, plat::gfx::Rect& client,
                     plat::gfx::Rect& clip) const override {
        // Returning before the assignments leaves client and clip as the caller set them, so they
        // mean something only after a true result.
        if (page != 0) return false;
        // The divisions are in whole numbers. The page rectangle {1000, 500, 3000, 2000} becomes
        // {105, 57, 305, 207}.
        client = {rect.Left / 10 + 5, rect.Top / 10 + 7, rect.Right / 10 + 5, rect.Bottom / 10 + 7};
        clip = {0, 0, 640, 480};
        return true;
    }
};

// Repeats the sheet's arithmetic for the expected values, so the two have to be changed together.
// It has no page check and holds for page 0 only.
plat::gfx::Rect Client(const CALayoutRect& page) {
    return {page.Left / 10 + 5, page.Top / 10 + 7, page.Right / 10 + 5, page.Bottom / 10 + 7};
}

// Owns the items, the sheet and the object itself and lends their addresses to the frames and the
// controller. The links have to be cut before the fixture's members are destroyed.
class FrameItemRectsTest : public testing::FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        controller->SetViewSite(&sheet);
    }
    void TearDown() override {
        // The frames outlive this step but the items do not outlive the fixture, so the item
        // pointers are taken out. The cast holds because made lists only frames that PlacedObject
        // created as CEmbedDocFrame.
        for (const int32_t frame : made) static_cast<CEmbedDocFrame*>(frames->GetFrame(frame))->SetOleItem(nullptr);
        controller->SetViewSite(nullptr);
    }

    // A page-anchored embedded frame of 2000 x 1500 on page 0 whose item holds the object.
    int32_t PlacedObject(int32_t state, plat::gfx::Size extent = {}) {
        const int32_t index = frames->RegisterFrame(std::make_unique<CEmbedDocFrame>());
        EXPECT_GE(index, 0);
        frames->SetType(index, 2);
        frames->SetSize(index, 2000, 1500);
        // Held by unique_ptr, so an item's address, which its frame keeps, stays the same when the
        // vector grows. Items are in the order of the calls: items[0] belongs to the first
        // PlacedObject.
        items.push_back(std::make_unique<CVadFrameInfo>(index));
        CVadFrameInfo& item = *items.back();
        // The qualified name calls the base class's version, even if the derived class has one of
        // its own. All items share the one object, so its list of given rectangles covers every
        // frame of the test.
        item.CVlClientItem::AttachObject(&object);
        item.SetItemState(state);
        item.SetExtents(extent, {});
        static_cast<CEmbedDocFrame*>(frames->GetFrame(index))->SetOleItem(&item);
        made.push_back(index);
        // Placed after the item is attached. Being laid out is a condition of the later checks, as
        // the controller finds no rectangle for a frame that is not.
        EXPECT_EQ(document.manager->PlaceTextFrame(index, nullptr, 0, 0, 0, 0, 0), 1);
        return index;
    }

    // __SetAlignment's settings with the type kept and the horizontal offset given.
    static FrameAlignment MoveTo(double hOffset) {
        FrameAlignment alignment;
        alignment.HOffset = hOffset;
        alignment.VOffset = 10;
        return alignment;
    }

    CALayoutRect FrameRect(int32_t frame) const {
        // A failed lookup does not stop the test; it reports the failure and returns the rectangle
        // as it was default-made.
        CALayoutRect rect;
        EXPECT_EQ(document.manager->GetFrameRect(frame, rect), 1);
        return rect;
    }

    TenthScaleSheet sheet;
    plat::test::InPlaceRectsObject object;
    std::vector<std::unique_ptr<CVadFrameInfo>> items;
    std::vector<int32_t> made;
};

TEST_F(FrameItemRectsTest, AnObjectActiveInPlaceFollowsItsFrameAfterAnAlignmentChange) {
    for (const int32_t state : {CVadFrameInfo::kInPlaceActive, CVadFrameInfo::kUiActive}) {
        // The object is shared by both rounds, so its list is emptied to let the count below cover
        // only this round's alignment change.
        object.given.clear();
        const int32_t frame = PlacedObject(state);
        ASSERT_EQ(controller->SetFrameAlignment(frame, MoveTo(30)), FrameAlignmentResult::kAligned);
        // Read after the alignment change, so the expectation is built on where the frame stands
        // now and not on where it was placed.
        const CALayoutRect rect = FrameRect(frame);
        ASSERT_EQ(object.given.size(), 1u) << "state " << state;
        EXPECT_EQ(object.given[0].position, Client(rect)) << "the whole frame while the item has no extent";
        EXPECT_EQ(object.given[0].clip, (plat::gfx::Rect{0, 0, 640, 480}));
    }
}

TEST_F(FrameItemRectsTest, ThePositionIsTheFramesCornerAtTheItemsExtent) {
    const int32_t frame = PlacedObject(CVadFrameInfo::kInPlaceActive, {800, 600});
    ASSERT_EQ(controller->SetFrameAlignment(frame, MoveTo(40)), FrameAlignmentResult::kAligned);
    CALayoutRect rect = FrameRect(frame);
    // Only the top left corner comes from the frame of 2000 x 1500; the size is the item's 800 x
    // 600, which the sheet shows as 80 x 60.
    rect.Right = rect.Left + 800;
    rect.Bottom = rect.Top + 600;
    ASSERT_EQ(object.given.size(), 1u);
    EXPECT_EQ(object.given[0].position, Client(rect));
}

TEST_F(FrameItemRectsTest, ItemsNotActiveInPlaceAndOtherFramesAreLeftAlone) {
    for (const int32_t state : {CVadFrameInfo::kLoadedState, CVadFrameInfo::kOpenState}) {
        const int32_t frame = PlacedObject(state);
        ASSERT_EQ(controller->SetFrameAlignment(frame, MoveTo(30)), FrameAlignmentResult::kAligned);
        // The alignment itself succeeded; asked for directly, the update returns 0 because the
        // item is loaded or open and not active in place.
        EXPECT_EQ(controller->UpdateOleFrameItem(frame), 0);
    }
    const int32_t box = PlacedFrame(true);
    EXPECT_EQ(controller->SetFrameAlignment(box, MoveTo(30)), FrameAlignmentResult::kAligned);
    EXPECT_EQ(controller->UpdateOleFrameItem(box), 0);
    EXPECT_EQ(controller->UpdateOleFrameItem(-1), 0);
    // The list is not cleared anywhere in this test, so one check at the end covers the two items,
    // the other frame and the bad id.
    EXPECT_TRUE(object.given.empty());
}

TEST_F(FrameItemRectsTest, NothingIsGivenWhenTheSheetDoesNotShowTheFrameOrTheObjectRefuses) {
    const int32_t frame = PlacedObject(CVadFrameInfo::kInPlaceActive);
    controller->SetViewSite(nullptr);  // no views: no sheet shows the page
    EXPECT_EQ(controller->UpdateOleFrameItem(frame), 0);
    EXPECT_TRUE(object.given.empty());
    controller->SetViewSite(&sheet);
    EXPECT_EQ(controller->UpdateOleFrameItem(frame), 1);
    object.refuse = true;
    // The result is 0, yet the count below rises to 2: the object logs the rectangles it is
    // offered before refusing them, so 0 does not mean it was never called.
    EXPECT_EQ(controller->UpdateOleFrameItem(frame), 0);
    EXPECT_EQ(object.given.size(), 2u);
    // Takes the frame out of the layout while it stays registered with its item. Unlike the
    // refusal, this stops the update before the object is called, and the count stays 2.
    ASSERT_EQ(document.manager->RemoveFrame(frame), 1);
    EXPECT_EQ(controller->UpdateOleFrameItem(frame), 0) << "not laid out";
    EXPECT_EQ(object.given.size(), 2u);
}

TEST_F(FrameItemRectsTest, RectanglesOfAFrameOnItsPageAndInTheSheet) {
    const int32_t frame = PlacedObject(CVadFrameInfo::kLoadedState);
    const CALayoutRect rect = FrameRect(frame);
    // The layout is searched by key and not by frame number, so GetObjectRect and IsBoxVertical
    // need this conversion first.
    const CALayoutKey key = document.manager->MakeFrameKey(frame);
    CALayoutRect out;
    ASSERT_EQ(controller->GetFrameRectOnPage(frame, 0, out), 1);
    EXPECT_EQ(out, rect);
    ASSERT_EQ(controller->GetObjectRect(0, key, out), 1);
    EXPECT_EQ(out, rect);
    EXPECT_FALSE(controller->IsBoxVertical(0, key));
    plat::gfx::Rect client;
    ASSERT_EQ(controller->GetFrameClientRect(frame, client), 1);
    EXPECT_EQ(client, Client(rect));
    plat::gfx::Rect clip;
    ASSERT_TRUE(controller->PageRectToClient(0, rect, client, clip));
    EXPECT_EQ(client, Client(rect));
    EXPECT_EQ(clip, (plat::gfx::Rect{0, 0, 640, 480}));

    // Another page, another key, a bad id: nothing found.
    EXPECT_EQ(controller->GetFrameRectOnPage(frame, 1, out), 0);
    EXPECT_EQ(controller->GetFrameRectOnPage(-1, 0, out), 0);
    EXPECT_EQ(controller->GetObjectRect(1, key, out), 0);
    // A key can be made for a number no frame has; the lookup then finds nothing on the page and
    // returns 0.
    EXPECT_EQ(controller->GetObjectRect(0, document.manager->MakeFrameKey(999), out), 0);
    EXPECT_FALSE(controller->IsBoxVertical(1, key));
    EXPECT_FALSE(controller->PageRectToClient(1, rect, client, clip)) << "the sheet shows page 0 only";
    // Without a view site there is no mapping to the client area, although the frame still has its
    // place on the page.
    controller->SetViewSite(nullptr);
    EXPECT_EQ(controller->GetFrameClientRect(frame, client), 0) << "no sheet";
    controller->SetViewSite(&sheet);
    ASSERT_EQ(document.manager->RemoveFrame(frame), 1);
    EXPECT_EQ(controller->GetFrameClientRect(frame, client), 0) << "not laid out";
}

TEST_F(FrameItemRectsTest, TheHyperlinkOfAnObjectActiveInPlaceAppliesFirst) {
    const int32_t active = PlacedObject(CVadFrameInfo::kLoadedState);
    const int32_t selected = PlacedObject(CVadFrameInfo::kLoadedState);
    const int32_t bare = PlacedObject(CVadFrameInfo::kLoadedState);
    // The third frame, bare, is left without an address on purpose, for the last check.
    for (const int32_t frame : {active, selected}) {
        ASSERT_EQ(frames->GetHyperlinkRecord(frame)->Address.Set(u"http://a"), 1);
    }
    // Starts at 0, which could pass for a frame number, so the -1 below shows that a failed call
    // writes its outputs too.
    int32_t frame = 0;
    const CHyperlinkRecord* link = nullptr;
    EXPECT_EQ(controller->GetHyperlinkFrame(frame, link), 0) << "nothing selected, no caret";
    EXPECT_EQ(frame, -1);
    EXPECT_EQ(link, nullptr);

    ASSERT_EQ(controller->GetFrameSelection().Add(selected), 1);
    ASSERT_EQ(controller->GetHyperlinkFrame(frame, link), 1);
    EXPECT_EQ(frame, selected);
    // Compares addresses: the caller gets the frame's own record and not a copy.
    EXPECT_EQ(link, frames->GetHyperlinkRecord(selected));

    // Item 0 belongs to the frame called active. That frame is not selected, so its activation
    // alone has to put it ahead of the selection.
    items[0]->SetItemState(CVadFrameInfo::kInPlaceActive);
    ASSERT_EQ(controller->GetHyperlinkFrame(frame, link), 1);
    EXPECT_EQ(frame, active) << "the object active in place, before the selection";
    // Set back to loaded, so that the checks below depend on the selection again.
    items[0]->SetItemState(CVadFrameInfo::kLoadedState);

    ASSERT_EQ(controller->GetFrameSelection().Add(bare), 1);
    EXPECT_EQ(controller->GetHyperlinkFrame(frame, link), 0) << "two frames selected";
    // Leaves bare as the only selected frame, which separates the case of no hyperlink from that
    // of two frames selected.
    ASSERT_EQ(controller->GetFrameSelection().Remove(selected), 1);
    EXPECT_EQ(controller->GetHyperlinkFrame(frame, link), 0) << "the selected frame has no hyperlink";
    EXPECT_EQ(frame, -1);
}

}  // namespace
}  // namespace vlk::item_rects_test
