// The frame-selection mark: outline and handles, their hit tests and public codes, the anchor
// mark drawn opaquely and invalidated when hidden, handles measured again at a new scale, and a
// frame moved over two areas.

#include "control/view/feedback/frame_tracker.h"

#include <gtest/gtest.h>

#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "tests/support/bitmap_mark_sheets.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

// The fixture puts one sheet under the mark, with page 0 at the origin and page 1 starting 150
// lower. The list owns both the fake sheets and the mark, so sheets_ and mark_ are borrowed
// pointers that hold only while list_ lives.
class FrameMarkFixture : public ::testing::Test {
protected:
    FrameMarkFixture() {
        sheet_.ShowPage(0, {0, 0});
        sheet_.ShowPage(1, {0, 150});
        auto sheets = std::make_unique<FakeMarkSheets>(std::vector{&sheet_});
        // Read before the move below empties the unique_ptr.
        sheets_ = sheets.get();
        list_ = std::make_unique<CATrackerList>(nullptr, std::move(sheets));
        mark_ = dynamic_cast<CAFrameTracker*>(list_->Create(404, kFrameMark));
    }
    // Declared before list_ and so destroyed after it: the sheets inside the list point at this
    // object.
    FakeMarkSheet sheet_{1};
    FakeMarkSheets* sheets_ = nullptr;
    std::unique_ptr<CATrackerList> list_;
    CAFrameTracker* mark_ = nullptr;
};

TEST_F(FrameMarkFixture, HitsOnTheBorderInsideOnHandlesAndTheAnchor) {
    ASSERT_NE(mark_, nullptr);
    CFrameMarkRecord* frame = mark_->AddFrame({50, 50, {0, 0}}, {150, 120}, kAllHandles);
    ASSERT_NE(frame, nullptr);
    // One outline and eight handles.
    EXPECT_EQ(mark_->PrimitiveCount(), 1 + 8);
    // A handle is a box of six centred on its point: the corner (150, 120) gives 147 to 153 and
    // 117 to 123. The left one sits at half height, (50 + 120) / 2 = 85, hence 82 to 88.
    EXPECT_EQ(mark_->HandleOf(frame, kHandleBottomRight)->GetRect(), (gfx::Rect{147, 117, 153, 123}));
    EXPECT_EQ(mark_->HandleOf(frame, kHandleLeft)->GetRect(), (gfx::Rect{47, 82, 53, 88}));
    ASSERT_EQ(mark_->ShowAnchor({200, 200, {0, 0}}), 1);
    // Showing the anchor where it already stands changes nothing and answers 0.
    EXPECT_EQ(mark_->ShowAnchor({200, 200, {0, 0}}), 0);

    struct Case {
        gfx::Point point;
        bool anchorAnswers;
        int32_t code;
        int32_t handle;
        int32_t publicCode;
    };
    // The public code is 1 for no hit, 2 for the border, 3 for the inside, 4 plus the handle's
    // index for a handle and 12 for the anchor. The point (52, 52) is inside the frame as well as
    // in the top-left handle's box of 47 to 53, and the handle wins.
    const Case cases[] = {
        {{120, 50}, false, kHitBorder, 0, 2},
        {{100, 80}, false, kHitInside, 0, 3},
        {{52, 52}, false, kHitHandle, kHandleTopLeft, 4 + 4},
        {{149, 119}, false, kHitHandle, kHandleBottomRight, 4 + 7},
        {{205, 205}, true, kHitAnchor, 0, 12},
        {{205, 205}, false, 0, 0, 1},  // the view does not let the anchor answer
        {{300, 20}, true, 0, 0, 1},    // outside every frame: no hit, not the first frame
    };
    for (const Case& c : cases) {
        // A reference into the view settings, so the bit outlives the turn of the loop; each case
        // therefore sets or clears it explicitly.
        uint32_t& deco = sheet_.ViewSettings().Image().pageDeco;
        deco = c.anchorAnswers ? deco | CAFrameTracker::kAnchorHitDeco : deco & ~CAFrameTracker::kAnchorHitDeco;
        // Starts with values no hit produces, so the checks below prove that HitTest wrote all
        // three fields, including the null frame of an anchor hit.
        TrackHit hit{reinterpret_cast<void*>(1), -1, -1};
        const int32_t found = mark_->HitTest({c.point.x, c.point.y, {0, 0}}, hit);
        EXPECT_EQ(found != 0, c.code != 0) << c.point.x << "," << c.point.y;
        if (c.code != 0) {
            EXPECT_EQ(hit.code, c.code) << c.point.x << "," << c.point.y;
            EXPECT_EQ(hit.handle, c.handle) << c.point.x << "," << c.point.y;
            EXPECT_EQ(hit.frame, c.code == kHitAnchor ? nullptr : frame);
        }
        EXPECT_EQ(mark_->HitTestPoint(c.point.x, c.point.y).second, c.publicCode) << c.point.x << "," << c.point.y;
    }
    TrackHit elsewhere;
    EXPECT_EQ(mark_->HitTest({100, 80, {0, 1}}, elsewhere), 0);  // another page
}

TEST_F(FrameMarkFixture, OutlineHandlesAndAnchorOnScreen) {
    CFrameMarkRecord* frame = mark_->AddFrame({50, 50, {0, 0}}, {150, 120}, kAllHandles);
    ASSERT_EQ(mark_->ShowAnchor({200, 200, {0, 0}}), 1);
    EXPECT_EQ(sheet_.Inked(), 0);
    mark_->Show();
    EXPECT_NE(sheet_.At(120, 50), gfx::kWhite);    // the outline
    // The top handle is centred on (100, 50). This pixel lies two above the outline, so only a
    // filled handle can ink it.
    EXPECT_NE(sheet_.At(98, 48), gfx::kWhite);     // the top handle, filled
    EXPECT_EQ(sheet_.At(100, 80), gfx::kWhite);    // inside
    EXPECT_EQ(sheet_.At(207, 201), gfx::kBlack);   // the anchor picture
    EXPECT_EQ(sheet_.At(200, 200), gfx::kWhite);
    mark_->Hide();
    EXPECT_EQ(sheet_.At(120, 50), gfx::kWhite);
    EXPECT_EQ(sheet_.At(98, 48), gfx::kWhite);
    ASSERT_FALSE(sheet_.Invalidated().empty());
    // The anchor's box, 17 by 17 from its point, comes last in the list of invalidated areas.
    EXPECT_EQ(sheet_.Invalidated().back(), (gfx::Rect{200, 200, 217, 217}));

    // A new scale measures the handles again: six pixels stay six pixels.
    ASSERT_TRUE(sheet_.Canvas()->SetScale(2000, 2000));
    mark_->Show();
    const gfx::Rect handle = mark_->HandleOf(frame, kHandleBottomRight)->GetRect();
    // Six pixels are now three logical units, so the box runs from 150 - 1 = 149 to 152.
    EXPECT_EQ(handle, (gfx::Rect{149, 119, 152, 122}));
    mark_->Hide();
    EXPECT_EQ(mark_->RemoveFrame(frame), 1);
    EXPECT_EQ(mark_->RemoveFrame(frame), 0);
    // The outline and all eight handles go with their frame.
    EXPECT_EQ(mark_->PrimitiveCount(), 0);
}

TEST_F(FrameMarkFixture, AFrameMovedOverTwoAreasHasAPieceInEach) {
    CFrameMarkRecord* frame = mark_->AddFrame({50, 50, {0, 0}}, {150, 120}, kAllHandles);
    CFrameMarkRecord* other = mark_->AddFrame({200, 20, {0, 0}}, {260, 60}, kHandleTopLeft);
    ASSERT_NE(other, nullptr);
    const CTrackShape areas[] = {{{0, 0, 300, 100}, DrawHint{0, 0}}, {{0, 0, 300, 100}, DrawHint{0, 1}}};
    mark_->Show();
    ASSERT_EQ(mark_->MoveFrame(frame, {50, 50, {0, 0}}, {150, 50, {0, 1}}, areas), 1);
    ASSERT_EQ(frame->pieces.size(), 2u);
    EXPECT_EQ(frame->pieces[0].clip, (gfx::Rect{50, 50, 150, 100}));
    EXPECT_EQ(frame->pieces[1].clip, (gfx::Rect{50, 0, 150, 50}));
    // Two outline pieces and eight handles for the moved frame, one piece and eight handles for
    // the other. A handle left out of the mask still has its primitive.
    EXPECT_EQ(mark_->PrimitiveCount(), 2 + 8 + 1 + 8);
    EXPECT_EQ(mark_->HandleOf(frame, kHandleBottomRight)->GetRect(), (gfx::Rect{147, 47, 153, 53}));
    // Records 0 and 1 are the pieces and 2 to 9 the handles, the bottom-right one last.
    EXPECT_EQ(mark_->Record(9)->page.page, 1);  // the bottom-right handle, on the second page
    // Half height is measured along both pieces: 50 on the first page and 50 on the second make
    // 100, so the middle is 50 below the top, at y = 100 on the first page.
    EXPECT_EQ(mark_->HandleOf(frame, kHandleLeft)->GetRect(), (gfx::Rect{47, 97, 53, 103}));
    // The other frame's handles stay where they were; only its top-left one exists.
    EXPECT_EQ(mark_->HandleOf(other, kHandleTopLeft)->GetRect(), (gfx::Rect{197, 17, 203, 23}));
    EXPECT_TRUE(mark_->HandleOf(other, kHandleBottomRight)->GetRect().IsEmpty());
    mark_->Hide();
    // The frame moved while shown, so ink left here would mean that the old shape was not erased
    // or the new one was drawn unevenly.
    EXPECT_EQ(sheet_.Inked(), 0);

    // A value with two bits set names no single handle and is refused.
    EXPECT_EQ(mark_->SetHotHandle(frame, 0x3), 0);
    EXPECT_EQ(mark_->SetHotHandle(frame, kHandleTop), 1);
    // A null frame with 0 clears the hot handle set just above, which counts as a change.
    EXPECT_EQ(mark_->SetHotHandle(nullptr, 0), 1);
    EXPECT_EQ(mark_->SetOutlineShown(frame, true), 0);  // unchanged
    EXPECT_EQ(mark_->SetOutlineShown(frame, false), 1);
    EXPECT_EQ(mark_->SetHandleMask(nullptr, 1), 0);
}

}  // namespace
}  // namespace vlk::testing
