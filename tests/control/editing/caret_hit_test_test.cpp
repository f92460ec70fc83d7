// What lies under a point: the selection margin before the body box, the trackers, the page and
// the box at a point.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/caret_geometry.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using CaretHitTest = EditEngineFixture;

TEST_F(CaretHitTest, SelectionMarginBeforeTheBodyBox) {
    SetBodyText(u"abc\ndef");
    const CALayoutObject* body = Manager().FindObjectForLine(BodyArea(), 0);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->IsVerticalWriting(), 0);
    const CALayoutRect inner = body->GetInnerRect();
    // The middle of the box's height keeps y inside the box, so x alone decides each case.
    const int32_t y = (inner.Top + inner.Bottom) / 2;
    IEditControllerSite controller;
    struct Case {
        int32_t x;
        bool inMargin;
    };
    const Case cases[] = {
        {inner.Left - 500, true}, {inner.Left - 799, true}, {inner.Left - 900, false},
        {inner.Left + 29, true},  {inner.Left + 31, false},  // the band reaches 30 into the box
    };
    for (const Case& c : cases) {
        CAAreaLayout* found = FindMarginBox(Manager(), 0, {c.x, y}, controller);
        // Comparing with the body area turns a null result and a different box into the same
        // answer, a miss.
        EXPECT_EQ(found == BodyArea(), c.inMargin) << c.x - inner.Left;
    }
    // The x here was a hit on page 0, so the null result comes from the page number alone.
    EXPECT_EQ(FindMarginBox(Manager(), 5, {inner.Left - 500, y}, controller), nullptr) << "no such page";
}

// A tracker list with one box edge (index 2) and one frame handle (index 5) at every point.
class TrackedView : public IEditViewSite {
public:
    // The point is ignored and only the kind decides, so a box edge and a frame handle compete at
    // the same spot; -1 means no tracker of that kind.
    int32_t FirstTrackerHit(int32_t, int32_t, int32_t kind) const override {
        if (kind == TrackerHit::kBoxEdge) return 2;
        if (kind == TrackerHit::kFrameHandle && handles) return 5;
        return -1;
    }
    bool handles = true;
};

TEST(CaretTrackerHit, FrameHandleWinsOverBoxEdge) {
    TrackedView view;
    TrackerHit hit;
    ASSERT_EQ(HitTracker(view, {0, 0}, hit), 1);
    EXPECT_EQ(hit.Kind, TrackerHit::kFrameHandle);
    EXPECT_EQ(hit.Index, 5);
    // With the handle gone, the same point falls through to the box edge. The hit record is
    // reused, so kind and index must both be rewritten, from 5 to 2.
    view.handles = false;
    ASSERT_EQ(HitTracker(view, {0, 0}, hit), 1);
    EXPECT_EQ(hit.Kind, TrackerHit::kBoxEdge);
    EXPECT_EQ(hit.Index, 2);
    // The base site's default answers report no tracker, so the result is 0.
    IEditViewSite none;
    EXPECT_EQ(HitTracker(none, {0, 0}, hit), 0);
}

TEST_F(CaretHitTest, PageAndBoxAtAPoint) {
    SetBodyText(u"abc");
    CTextAccess access(State());
    const CALayoutObject* body = Manager().FindObjectForLine(BodyArea(), 0);
    ASSERT_NE(body, nullptr);
    const CALayoutRect rect = body->GetAbsoluteRect();
    // Ten units in from the top left corner keeps the point off the box's edges.
    const int32_t x = rect.Left + 10;
    const int32_t y = rect.Top + 10;
    EXPECT_EQ(PageAtPoint(access, 0, x, y), 0);
    // The same point that was found on page 0 is refused when the page is negative.
    EXPECT_EQ(PageAtPoint(access, -1, x, y), -1);
    CALayoutKey key;
    ASSERT_EQ(BoxKeyAtPoint(access, 0, x, y, key), 1);
    EXPECT_EQ(key, body->GetKey());
    CALayoutRect boxRect;
    ASSERT_EQ(GetBoxRect(access, key, 0, boxRect), 1);
    EXPECT_EQ(boxRect, rect);
    // A default key names no box in the layout, so the lookup reports 0 instead of a rectangle.
    EXPECT_EQ(GetBoxRect(access, CALayoutKey{}, 0, boxRect), 0);
    EXPECT_EQ(PageOfObject(access, *body), 0);

    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPoint(0, x, y), 1);
    EXPECT_EQ(cursor.GetCurrentPara(), 0);
    // The page exists but no box lies at this point, so the seek fails and leaves kErrorNoBox as
    // the reason.
    EXPECT_EQ(cursor.SeekPoint(0, -99999, -99999), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNoBox);
    EXPECT_EQ(cursor.SeekPoint(-1, x, y), 0);
}

// What must agree depends on the kind. Two body keys match although their third numbers are 0 and
// 40. Frames match on the second number, 3 with 3 but not 3 with 4, whatever the third. Header
// keys that differ only in the last number do not match.
TEST(CaretKeys, TheCaretsBoxByKind) {
    const CALayoutKey body{layout_kind::kBody, 0, 0, 0, 0};
    const CALayoutKey otherColumn{layout_kind::kBody, 0, 40, 0, 0};
    const CALayoutKey frame{layout_kind::kLayoutBoxFrame, 3, 1, 0, 0};
    const CALayoutKey sameFrame{layout_kind::kLayoutBoxFrame, 3, 2, 0, 0};
    const CALayoutKey otherFrame{layout_kind::kLayoutBoxFrame, 4, 1, 0, 0};
    const CALayoutKey header{layout_kind::kHeaderFooter, 1, 0, 0, 0};
    const CALayoutKey otherHeader{layout_kind::kHeaderFooter, 1, 0, 0, 1};
    EXPECT_EQ(IsCaretKey(body, otherColumn, header), 1);
    EXPECT_EQ(IsCaretKey(frame, sameFrame, header), 1);
    EXPECT_EQ(IsCaretKey(frame, otherFrame, header), 0);
    EXPECT_EQ(IsCaretKey(header, otherHeader, body), 0);
    EXPECT_EQ(IsCaretKey(header, header, body), 1);
    // The body key does not match the header by kind; equality with the third argument is enough
    // on its own.
    EXPECT_EQ(IsCaretKey(body, header, header), 1) << "equal to the second key";
}

}  // namespace
}  // namespace vlk::testing
