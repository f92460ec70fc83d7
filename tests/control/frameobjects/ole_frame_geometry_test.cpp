// The geometry of embedded-object frames: a frame fitted into a rectangle keeps its shape and
// is centred along the side it does not fill; a zoom sizes the frame by percentages of its
// object's natural extent; both are one undo step and the presentation follows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "control/core/shell/undo_journal.h"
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

class OleFrameGeometryTest : public testing::FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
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
    const Case cases[] = {
        {4000, 2000, 3000, 3000, 3000, 1500, 0, 750},   // too high a rectangle: centred vertically
        {2000, 4000, 3000, 3000, 1500, 3000, 750, 0},   // too wide: centred horizontally
        {2000, 1000, 6000, 2000, 4000, 2000, 1000, 0},  // growing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10000 + c.height);
        SizeFrame(c.width, c.height);
        const CALayoutRect before = Placed();
        ASSERT_EQ(before.Width(), c.width);
        CALayoutRect rect{before.Left, before.Top, before.Left + c.targetW, before.Top + c.targetH};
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
    frame_calls::Call(*object, u"Zoom", kMethod, {test::Long(50), test::Long(100)}, result);
    after = Placed();
    EXPECT_EQ(after.Width(), before.Width() / 2);
    EXPECT_EQ(after.Height(), before.Height());

    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_EQ(journal->Undo(), 1);
    int32_t width = 0;
    int32_t height = 0;
    frames->GetFrameSize(slot, width, height);
    EXPECT_EQ(width, 2 * before.Width()) << "one zoom is one undo step";
    EXPECT_EQ(Item()->GetSavedExtent().width, 2 * natural.width);
}

TEST_F(OleFrameGeometryTest, ZoomAreaMemberTakesMillimetres) {
    SizeFrame(4000, 2000);
    const CALayoutRect before = Placed();
    kelto::CMacroValue result;
    frame_calls::Call(*object, u"ZoomArea", kMethod,
         {test::Double(before.Left * 0.01), test::Double(before.Top * 0.01), test::Double(30), test::Double(30)}, result);
    EXPECT_EQ(result.ToLong(), 0);
    const CALayoutRect after = Placed();
    EXPECT_EQ(after.Width(), 3000);
    EXPECT_EQ(after.Height(), 1500);
    EXPECT_EQ(after.Top, before.Top + 750);
}

}  // namespace
}  // namespace vlk
