// The geometry of embedded-object frames: a frame fitted into a rectangle keeps its shape and
// is centred along the side it does not fill; a zoom sizes the frame by percentages of its
// object's natural extent; both are one undo step and the presentation follows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/frame_text_format.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frames/client_document.h"
#include "platform/com/class_registry.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using namespace frame_calls;

// Each test starts with one embedded test picture, made through the automation member Add and
// placed on the page. The same frame is then reached in three ways: object for automation calls,
// slot for the controller and the frame store, and Item for what the frame shows.
class OleFrameGeometryTest : public testing::FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        // The servers are registered before Add is called, since Add creates the object from its
        // ProgID. The caret site is in place by then too, as the new frame is anchored through it.
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        controller->SetCaretSite(std::make_unique<FakeCaretSite>());
        CFrameCollection* collection = controller->GetCollectionOfKind(CDocFrame::kEmbeddedObject);
        ASSERT_NE(collection, nullptr);
        objects = collection->GetCollectionDispatch();
        kelto::CMacroValue result;
        frame_calls::Call(*objects, u"Add", kMethod, {test::Text(u""), test::Text(plat::objects::kTestPictureProgId)}, result);
        object = ObjectOf(result);
        ASSERT_TRUE(object);
        slot = static_cast<int32_t>(Number(*object, u"FrameID"));
        // On the page, where any rectangle of the page may take it.
        frames->SetType(slot, 2);
        ASSERT_EQ(document.manager->PlaceTextFrame(slot, nullptr, 0, 0, 0, 0, 0), 1);
    }
    void TearDown() override {
        // The automation references are dropped first, then the items are deleted, and only then
        // do the servers go, so nothing outlives what it depends on.
        object = nullptr;
        objects = nullptr;
        if (CVireClientDoc* items = frames->GetClientDocument()) items->DeleteAllItems();
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    }

    void Put(const char16_t* name, double value) {
        kelto::CMacroValue result;
        frame_calls::Call(*object, name, kelto::invoke_flag::kPropertyPut, {test::Double(value)}, result);
    }
    // The frame at width x height (hundredths), its presentation the same.
    void SizeFrame(int32_t width, int32_t height) {
        // Automation takes millimetres, so 4000 becomes 40. The presentation is set to the same
        // size because the tests expect it to equal the frame after a zoom, which holds only if
        // both start out equal.
        Put(u"Width", width * 0.01);
        Put(u"Height", height * 0.01);
        Put(u"PresWidth", width * 0.01);
        Put(u"PresHeight", height * 0.01);
    }
    CALayoutRect Placed() const {
        CALayoutRect rect;
        EXPECT_NE(document.manager->GetFrameRect(slot, rect), 0);
        return rect;
    }
    // Looked up afresh on each call, so no pointer is kept across an operation that may replace or
    // delete the item.
    CVadFrameInfo* Item() const { return controller->GetFrameOleItem(slot); }

    Object objects;
    Object object;
    int32_t slot = -1;
};

TEST_F(OleFrameGeometryTest, ZoomIntoARectangleKeepsTheShapeAndCentres) {
    struct Case {
        int32_t width, height;        // the frame
        int32_t targetW, targetH;     // the rectangle, at the frame's corner
        int32_t wantW, wantH;         // the frame afterwards
        int32_t shiftX, shiftY;       // its corner against the rectangle's
    };
    // The smaller of the two ratios sets the scale and the space left over is halved. In the first
    // row 3000/4000 is 0.75 and 3000/2000 is 1.5, so 0.75 gives 3000 x 1500; 1500 is left in
    // height and the frame moves down 750. In the last row the ratios are 3 and 2, so 2 gives 4000
    // x 2000 with 1000 on the left.
    const Case cases[] = {
        {4000, 2000, 3000, 3000, 3000, 1500, 0, 750},   // too high a rectangle: centred vertically
        {2000, 4000, 3000, 3000, 1500, 3000, 750, 0},   // too wide: centred horizontally
        {2000, 1000, 6000, 2000, 4000, 2000, 1000, 0},  // growing
    };
    for (const Case& c : cases) {
        // Width and height as one number: 4000 x 2000 shows as 40002000.
        SCOPED_TRACE(c.width * 10000 + c.height);
        SizeFrame(c.width, c.height);
        // Read again in every round, because the round before has left the frame shifted from
        // where it first stood.
        const CALayoutRect before = Placed();
        ASSERT_EQ(before.Width(), c.width);
        CALayoutRect rect{before.Left, before.Top, before.Left + c.targetW, before.Top + c.targetH};
        // The rectangle goes in as the target and comes back as the frame's new place, so before
        // and the row's sizes are what the result is checked against.
        ASSERT_EQ(controller->ZoomFrameToRect(slot, rect), 1);
        const CALayoutRect after = Placed();
        EXPECT_EQ(after.Width(), c.wantW);
        EXPECT_EQ(after.Height(), c.wantH);
        EXPECT_EQ(after.Left - before.Left, c.shiftX);
        EXPECT_EQ(after.Top - before.Top, c.shiftY);
        EXPECT_EQ(rect, after) << "the caller learns where the frame went";
        EXPECT_EQ(Item()->GetSavedExtent().width, c.wantW) << "the presentation follows the frame";
        EXPECT_EQ(Item()->GetSavedExtent().height, c.wantH);
    }
}

TEST_F(OleFrameGeometryTest, ZoomIntoTheSameRectangleChangesNothing) {
    SizeFrame(4000, 2000);
    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    // Counted after the frame is sized, so that steps stored by the property calls do not enter
    // into the comparison.
    const int32_t steps = journal->GetUndoCount();
    CALayoutRect rect = Placed();
    EXPECT_EQ(controller->ZoomFrameToRect(slot, rect), 0);
    EXPECT_EQ(journal->GetUndoCount(), steps) << "no undo step was stored";
    CALayoutRect elsewhere{0, 0, 0, 0};
    EXPECT_EQ(controller->ZoomFrameToRect(slot, elsewhere), 0) << "an empty rectangle is refused";
    EXPECT_EQ(elsewhere, Placed()) << "and the caller is given the frame's own rectangle";
}

TEST_F(OleFrameGeometryTest, ZoomByPercentagesOfTheNaturalExtent) {
    const plat::gfx::Size natural = Item()->GetNaturalExtent();
    // With the frame at the natural extent, 100 percent equals the width and height in before, and
    // the factors can be checked against it directly.
    SizeFrame(natural.width, natural.height);
    const CALayoutRect before = Placed();
    kelto::CMacroValue result;
    frame_calls::Call(*object, u"Zoom", kMethod, {test::Long(200), test::Long(200)}, result);
    CALayoutRect after = Placed();
    EXPECT_EQ(after.Width(), 2 * before.Width());
    EXPECT_EQ(after.Height(), 2 * before.Height());
    EXPECT_EQ(Item()->GetSavedExtent().width, 2 * natural.width);
    // A zoom is to a size, not by a step: the same zoom again stays.
    frame_calls::Call(*object, u"Zoom", kMethod, {test::Long(200), test::Long(200)}, result);
    EXPECT_EQ(Placed().Width(), after.Width());
    // Both percentages are again of the natural extent, not of the doubled frame: 50 gives half of
    // before, not before itself, and 100 brings the height back to its start.
    frame_calls::Call(*object, u"Zoom", kMethod, {test::Long(50), test::Long(100)}, result);
    after = Placed();
    EXPECT_EQ(after.Width(), before.Width() / 2);
    EXPECT_EQ(after.Height(), before.Height());

    CUndoJournal* journal = document.control.GetUndoJournal();
    // Takes back only the 50 by 100 zoom and so returns to the 200 percent size, not to the size
    // before any zoom.
    ASSERT_EQ(journal->Undo(), 1);
    int32_t width = 0;
    int32_t height = 0;
    // Read from the frame store and not from the page, so the check does not depend on the layout
    // having run after the undo.
    frames->GetFrameSize(slot, width, height);
    EXPECT_EQ(width, 2 * before.Width()) << "one zoom is one undo step";
    EXPECT_EQ(Item()->GetSavedExtent().width, 2 * natural.width);
}

TEST_F(OleFrameGeometryTest, ZoomAreaMemberTakesMillimetres) {
    SizeFrame(4000, 2000);
    const CALayoutRect before = Placed();
    kelto::CMacroValue result;
    // The last two values are a width and a height, not a right and bottom edge. 40 x 20 mm into
    // 30 x 30 mm scales by 0.75 to 30 x 15, and half of the 15 mm left over is the 750 checked
    // below.
    frame_calls::Call(*object, u"ZoomArea", kMethod,
         {test::Double(before.Left * 0.01), test::Double(before.Top * 0.01), test::Double(30), test::Double(30)}, result);
    // The member answers 0 for a zoom that was done, whereas ZoomFrameToRect returns 1.
    EXPECT_EQ(result.ToLong(), 0);
    const CALayoutRect after = Placed();
    EXPECT_EQ(after.Width(), 3000);
    EXPECT_EQ(after.Height(), 1500);
    EXPECT_EQ(after.Top, before.Top + 750);
}

TEST_F(OleFrameGeometryTest, ZoomOfATurnedItemKeepsTheFrameTurned) {
    const plat::gfx::Size natural{4000, 2000};
    // SetExtent takes a pointer it could write through, so it gets a copy and natural stays the
    // measure for the checks.
    plat::gfx::Size given = natural;
    ASSERT_EQ(Item()->GetObject()->SetExtent(plat::DVASPECT_CONTENT, &given), plat::S_OK);
    ASSERT_EQ(Item()->GetNaturalExtent().width, natural.width);
    Item()->SetRotated(true);
    // The turned presentation shows the object's width down the frame.
    frames->SetSize(slot, natural.height, natural.width);
    // Setting the size in the frame store is followed by a relayout, so that the placed rectangle
    // matches the turned shape before the zoom starts from it.
    ASSERT_EQ(controller->RelayoutFrame(slot), 1);
    Item()->SetExtents(natural, {});
    // The percentages belong to the object's own directions. 200 on its width of 4000 gives 8000,
    // which runs down the frame, and 100 on its height leaves the frame 2000 wide. The saved
    // extent stays in the object's directions, so there the 8000 is the width.
    ASSERT_EQ(controller->ZoomFrame(slot, 200, 100), 1);
    EXPECT_EQ(Placed().Width(), natural.height) << "the object's height runs across the frame";
    EXPECT_EQ(Placed().Height(), 2 * natural.width);
    EXPECT_EQ(Item()->GetSavedExtent().width, 2 * natural.width) << "the presentation's width follows the frame's height";
}

TEST_F(OleFrameGeometryTest, FrameTakesTheSizeTheItemReports) {
    struct Case {
        const char* what;
        plat::gfx::Size reported;
        bool rotated;
        int16_t hAlign;
        bool fitsPage;  // the frame takes the size as it is
    };
    // Turned, a report of 2000 x 1000 gives a frame 1000 wide and 2000 high, yet the size handed
    // back is still 2000 x 1000. Measured from the right, the width grows from 1000 to 3000 and
    // the left edge gives way. The last size is twice as wide as high, so once cut to the page its
    // height is half the page's width.
    const Case cases[] = {
        {"as reported", {2000, 1000}, false, 0, true},
        {"turned", {2000, 1000}, true, 0, true},
        {"measured from the right", {3000, 1500}, false, 2, true},
        {"larger than the page", {90000, 45000}, false, 0, false},
    };
    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SizeFrame(1000, 1000);
        frames->SetHAlign(slot, c.hAlign);
        Item()->SetRotated(c.rotated);
        ASSERT_EQ(controller->RelayoutFrame(slot), 1);
        // Taken after the alignment and rotation are set and laid out, so the right edge compared
        // later reflects only the change of size.
        const CALayoutRect before = Placed();
        CALayoutRect page;
        ASSERT_EQ(controller->GetFramePageRect(slot, page), 1);
        journal->StoreUndoStep();
        // The call writes the size it settled on into its argument, so it works on a copy and the
        // row keeps what was reported.
        plat::gfx::Size size = c.reported;
        ASSERT_EQ(controller->SetFrameSizeFromItem(slot, size), 1);
        int32_t width = 0;
        int32_t height = 0;
        frames->GetFrameSize(slot, width, height);
        if (c.fitsPage) {
            EXPECT_EQ(width, c.rotated ? c.reported.height : c.reported.width);
            EXPECT_EQ(height, c.rotated ? c.reported.width : c.reported.height);
            EXPECT_EQ(size, c.reported) << "the size goes back in the item's directions";
        } else {
            EXPECT_EQ(width, page.Width()) << "fitted into the page, keeping the shape";
            EXPECT_EQ(height, page.Width() / 2);
            EXPECT_EQ(size.width, width) << "the caller learns the size the frame took";
        }
        if (c.hAlign == 2) EXPECT_EQ(Placed().Right, before.Right) << "the right edge stays";
        EXPECT_EQ(journal->GetUndoCount(), 0) << "the object's own size is not undone";
    }
    // While the item recomposes itself to its frame the frame keeps its size.
    Item()->SetRotated(false);
    SizeFrame(1000, 1000);
    // This stops a circle in which fitting the item to its frame would make the item report a size
    // and change the frame again. The call returns 0 and leaves the passed size at 5000, so a
    // caller must look at the return value to know whether the frame followed.
    controller->SetItemBusy(true);
    plat::gfx::Size size{5000, 5000};
    EXPECT_EQ(controller->SetFrameSizeFromItem(slot, size), 0);
    controller->SetItemBusy(false);
    int32_t width = 0;
    int32_t height = 0;
    frames->GetFrameSize(slot, width, height);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(size.width, 5000);
}

TEST_F(OleFrameGeometryTest, ResizeToTheRectangleTheObjectAsksFor) {
    SizeFrame(2000, 1000);
    CUndoJournal* journal = document.control.GetUndoJournal();
    const CALayoutRect before = Placed();
    // Its own rectangle or an empty one: nothing happens and the caller learns where it is.
    for (CALayoutRect asked : {before, CALayoutRect{before.Left, before.Top, before.Left, before.Top}}) {
        journal->StoreUndoStep();
        const int32_t steps = journal->GetUndoCount();
        EXPECT_EQ(controller->ResizeItemFrame(slot, asked), 0);
        EXPECT_EQ(asked, before);
        EXPECT_EQ(journal->GetUndoCount(), steps) << "no undo step was stored";
    }
    // Moved by 500 and 300 and sized 3000 x 2000. The frame was twice as wide as high and this is
    // not, so the rectangle is taken as asked, without the fitting and centring that
    // ZoomFrameToRect does.
    CALayoutRect asked{before.Left + 500, before.Top + 300, before.Left + 3500, before.Top + 2300};
    ASSERT_EQ(controller->ResizeItemFrame(slot, asked), 1);
    EXPECT_EQ(Placed(), asked) << "the frame stands where the object asked";
    EXPECT_EQ(Placed().Width(), 3000);
    EXPECT_EQ(Placed().Height(), 2000);
    EXPECT_EQ(journal->GetUndoCount(), 0);
}

TEST_F(OleFrameGeometryTest, APresentationChangeIsUndoneToTheRecordedValues) {
    CUndoJournal* journal = document.control.GetUndoJournal();
    journal->StoreUndoStep();
    EXPECT_EQ(controller->SavePresentationUndo(-1, {1, 1}, {1, 1}), 1) << "no frame, nothing recorded";
    // The values to return to come from the caller and are not read from the item. They differ
    // from what the item holds, so getting exactly these back after the undo shows that the
    // recorded ones were used.
    ASSERT_EQ(controller->SavePresentationUndo(slot, {1111, 2222}, {33, 44}), 1);
    Item()->SetExtents({5000, 6000}, {7, 8});
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Item()->GetSavedExtent(), (plat::gfx::Size{1111, 2222}));
    EXPECT_EQ(Item()->GetStoredOffset(), (plat::gfx::Point{33, 44}));
    const int32_t box = PlacedFrame(true);
    // Answers 0 for a frame of another kind, but 1 for no frame at all: having nothing to record
    // is not a failure, a wrong kind of frame is.
    EXPECT_EQ(controller->SavePresentationUndo(box, {1, 1}, {0, 0}), 0) << "a layout box has no presentation";
}

TEST_F(OleFrameGeometryTest, AChangedObjectMarksTheDocumentModified) {
    const int32_t box = PlacedFrame(true);
    // Cleared first, since making the frames may already have marked the document and would hide
    // what OnItemChanged does.
    document.control.SetDocumentStateFlags(0);
    controller->OnItemChanged(box);
    EXPECT_EQ(document.control.GetDocumentStateFlags(), 0u) << "only an embedded object's frame";
    controller->OnItemChanged(slot);
    // Masked and compared with the whole mask, so every modified bit has to be set and other state
    // flags do not matter.
    EXPECT_EQ(document.control.GetDocumentStateFlags() & CVireonControl::kModifiedStateBits,
              CVireonControl::kModifiedStateBits);
}

TEST_F(OleFrameGeometryTest, TheFrameOfAnObjectThatClosedBlankGoesForGood) {
    CUndoJournal* journal = document.control.GetUndoJournal();
    journal->StoreUndoStep();
    // With the second argument true the call returns 0 and the frame stays, but the stored undo
    // steps are lost all the same.
    EXPECT_EQ(controller->DeleteItemFrame(slot, true), 0);
    EXPECT_NE(frames->GetFrame(slot), nullptr) << "skip keeps the frame";
    EXPECT_EQ(journal->GetUndoCount(), 0) << "but the journal is cleared";
    ASSERT_EQ(controller->DeleteItemFrame(slot, false), 1);
    EXPECT_EQ(frames->GetFrame(slot), nullptr);
    CALayoutRect rect;
    // The frame is gone from the page as well as from the frame store, so no rectangle is left for
    // the slot.
    EXPECT_EQ(document.manager->GetFrameRect(slot, rect), 0);
    EXPECT_EQ(journal->GetUndoCount(), 0) << "nothing of the deletion is journaled";
    // Any suspension of the journal during the deletion has been lifted again; one left over would
    // keep later edits from being recorded.
    EXPECT_EQ(journal->GetSuspendCount(), 0);
}

TEST_F(OleFrameGeometryTest, BoxFlagIsTheVerticalWritingOfABoxText) {
    const int32_t box = PlacedFrame(true);
    CFrameTextFormat* format = frames->GetFrameBoxRecord(box);
    ASSERT_NE(format, nullptr);
    // Written straight into the box's own record: the controller reads the flag from there on each
    // call, so no relayout is needed for the answer to change.
    format->TextFlow = 0;
    EXPECT_FALSE(controller->IsBoxFlagSet(box));
    format->TextFlow = 1;
    EXPECT_TRUE(controller->IsBoxFlagSet(box));
    EXPECT_FALSE(controller->IsBoxFlagSet(slot)) << "an embedded object's frame has no box text";
    EXPECT_FALSE(controller->IsBoxFlagSet(-1));
}

}  // namespace
}  // namespace vlk
