// The frame operations as trackers: the duplicate's and the move's steps (the axis key, the push
// back inside at an edge, a point on another page), the refusals at their ends, a frame in a line
// moved to another line, the drop's first place, and the resize's box, centring key and fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "control/frameobjects/frame_setup.h"
#include "control/frameobjects/frame_tracker.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/automation/edit/frame_operation_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kShift = CFrameOperation::kAxisKey;
constexpr uint32_t kControl = CFrameOperation::kCentreKey;

class FrameTrackersTest : public FrameOperationFixture {
protected:
    CFrameController& Controller() { return *GetDocumentModel(Control())->GetFrameController(); }
    CALayoutRect PageRect() {
        CALayoutRect page;
        EXPECT_TRUE(Manager().GetPageRect(0, Manager().GetPageStyle(0), page));
        return page;
    }
    // A character-anchored layout box of 1000 by 500 anchored at the body's first paragraph.
    int32_t AddLineFrame() {
        const int32_t index = AddParagraphBox({0, 0});
        Frames().SetType(index, 0);
        Frames().SetSize(index, 1000, 500);
        static_cast<void>(Manager().RefreshFrame(index));
        return index;
    }
    // Marks the page's body lines as paragraphs that refuse anchors (all of them, or one).
    void MarkLines(int32_t only = -1) {
        CAAreaLayout* area = Manager().GetMainArea();
        ASSERT_NE(area, nullptr);
        for (int32_t n = Manager().FirstLineOfPage(0); n <= Manager().LastLineOfPage(0); ++n) {
            if (only >= 0 && n != only) continue;
            CALayoutLine* line = area->Table().GetLine(n);
            ASSERT_NE(line, nullptr);
            line->Flags |= 0x8;
        }
    }
    // An operation of the kind on the frame, selected alone.
    std::unique_ptr<CFrameOperation> OperationOn(int32_t frame, int32_t kind) {
        EXPECT_EQ(FrameOpAtPage(EditRoot(), frame, false), 1);
        return MakeFrameOperation(Controller(), kind);
    }
};

TEST_F(FrameTrackersTest, ADuplicateFollowsInItsBoxAndEndsWhereItsCopiesFit) {
    const int32_t frame = AddPageFrame();  // 3000 by 2000 at (4000, 5000)
    const CALayoutRect from = RectOf(frame);
    const CALayoutRect page = PageRect();
    struct Case {
        uint32_t keys;
        CALayoutPoint to;  // from (5000, 6000)
        int32_t copies;
        CALayoutPoint step;
        int32_t end;
    } cases[] = {
        {0, {6000, 7000}, 3, {1000, 1000}, 0},
        {kShift, {5030, 5950}, 1, {0, -50}, 0},                     // the axis key keeps the larger component
        {0, {5000 + page.Width(), 6000}, 1, {0, 0}, 0},             // pushed back inside the page
        {0, {9000, 6000}, 1000, {4000, 0}, CFrameOperation::kCopiesDoNotFit},
        {0, {5000, 6000}, 2'000'000'000, {0, 0}, 0},                // no step: every copy stands in place
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFrameOperation> duplicate = OperationOn(frame, CFrameOperation::kDuplicate);
        ASSERT_NE(duplicate, nullptr);
        duplicate->SetCopyCount(c.copies);
        ASSERT_EQ(duplicate->Begin({5000, 6000, 0}, c.keys), 0);
        EXPECT_EQ(duplicate->Track({c.to.X, c.to.Y, 1}, c.keys), CFrameOperation::kWrongState) << "another page";
        ASSERT_EQ(duplicate->Track({c.to.X, c.to.Y, 0}, c.keys), 0);
        if (c.to.X > page.Right) {
            EXPECT_EQ(duplicate->Items().front().To.Right, page.Right);
        } else {
            EXPECT_EQ(duplicate->CopyStep(), c.step) << c.to.X << " " << c.to.Y;
        }
        EXPECT_EQ(duplicate->End({c.to.X, c.to.Y, 0}, c.keys), c.end) << c.to.X << " " << c.copies;
    }
    EXPECT_EQ(RectOf(frame), from) << "a duplicate moves nothing";

    const int32_t inLine = AddLineFrame();
    std::unique_ptr<CFrameOperation> duplicate = OperationOn(inLine, CFrameOperation::kDuplicate);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->Begin({5000, 6000, 0}, 0), CFrameOperation::kWrongState) << "a frame in a line";
    EXPECT_FALSE(duplicate->HasBegun());
}

TEST_F(FrameTrackersTest, AMoveKeepsTheAxisPushesBackAtTheEdgeAndStaysOnItsPage) {
    const int32_t first = AddPageFrame();
    const int32_t second = AddPageFrame();
    Frames().SetOffset(second, FramePoint{9000, 9000});
    ASSERT_EQ(Manager().PlaceTextFrame(second, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(FrameOpAtPage(EditRoot(), first, false), 1);
    ASSERT_EQ(FrameOpAtPage(EditRoot(), second, true), 1);
    const CALayoutRect page = PageRect();
    const CALayoutRect a = RectOf(first);
    const CALayoutRect b = RectOf(second);
    struct Step {
        CFrameStepPoint to;  // from (5000, 6000)
        uint32_t keys;
        int32_t code;
        int32_t dx, dy;  // where both frames stand, from where they began
    } steps[] = {
        {{5030, 5950, 0}, kShift, 0, 0, -50},
        {{5030, 5950, 0}, 0, 0, 30, -50},
        // The pointer at the page's right edge: the frames stop with the second one at it.
        {{page.Right - 1, 6000, 0}, 0, 0, page.Right - b.Right, 0},
        {{5100, 6100, 1}, 0, CFrameOperation::kWrongState, page.Right - b.Right, 0},  // another page
        {{5100, 6100, 0}, 0, 0, 100, 100},
    };
    std::unique_ptr<CFrameOperation> move = MakeFrameOperation(Controller(), CFrameOperation::kMove);
    ASSERT_EQ(move->Items().size(), 2u);
    ASSERT_EQ(move->Begin({5000, 6000, 0}, 0), 0);
    for (const Step& step : steps) {
        EXPECT_EQ(move->Track(step.to, step.keys), step.code) << step.to.X << " " << step.to.Page;
        const std::vector<CFrameOperation::Item>& items = move->Items();
        EXPECT_EQ(items[0].To.Left - a.Left, step.dx) << step.to.X;
        EXPECT_EQ(items[0].To.Top - a.Top, step.dy) << step.to.X;
        EXPECT_EQ(items[1].To.Left - b.Left, step.dx) << step.to.X;
        EXPECT_EQ(items[1].To.Top - b.Top, step.dy) << step.to.X;
    }
}

TEST_F(FrameTrackersTest, AMoveEndsRefusedWhereNoPlaceWasAcceptedOrThePageTakesNoFrame) {
    const CALayoutRect page = PageRect();
    struct Case {
        int32_t left, width;       // the page-anchored frame's offset and width
        bool marked;               // every body line of the page refuses anchors
        CFrameStepPoint end;
        int32_t code;
    } cases[] = {
        {4000, 3000, false, {5100, 6000, 0}, 0},
        // Sticking out of the page at the start, pushed back inside at the first step.
        {page.Width() - 1000, 3000, false, {5100, 6000, 0}, 0},
        // Wider than its page: no place ever takes it.
        {0, page.Width() + 1000, false, {5100, 6000, 0}, CFrameOperation::kNoAcceptedPlace},
        {4000, 3000, true, {5100, 6000, 0}, CFrameTracker::kNoUsableParagraph},
    };
    const int32_t frame = AddPageFrame();
    for (const Case& c : cases) {
        Frames().SetSize(frame, c.width, 2000);
        Frames().SetOffset(frame, FramePoint{c.left, 5000});
        ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        if (c.marked) MarkLines();
        std::unique_ptr<CFrameOperation> move = OperationOn(frame, CFrameOperation::kMove);
        ASSERT_NE(move, nullptr);
        ASSERT_EQ(move->Begin({5000, 6000, 0}, 0), 0);
        EXPECT_EQ(move->End(c.end, 0), c.code) << c.left << " " << c.width;
        if (c.code == 0) EXPECT_LE(move->Items().front().To.Right, page.Right);
    }
    // The creation tracker refuses a page of marked paragraphs too.
    CFrameSetup& setup = Controller().GetFrameSetup();
    setup.SetAnchorType(1);
    CFrameCreateTracker tracker(Controller(), setup);
    tracker.Reset();
    EXPECT_EQ(tracker.Begin({5000, 6000}, 0, false, false), CFrameTracker::kNoUsableParagraph);
}

TEST_F(FrameTrackersTest, AFrameInALineMovesToTheLineUnderThePointer) {
    SetBodyText(u"\u4E00\r\u4E8C\r\u4E09\r\u56DB\r\u4E94\r");
    const int32_t frame = AddLineFrame();
    const CALayoutRect from = RectOf(frame);
    CALayoutRect body;
    ASSERT_EQ(Controller().GetFramePageRect(frame, body), 1);
    CALayoutKey key;
    int32_t line = -1;
    ASSERT_NE(Manager().GetFrameAnchorBox(frame, line, key), 0);
    // The band of the fourth line: each band found below the one before.
    CFrameLineBand fourth;
    ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, body.Top + 10}, key, false, fourth), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, fourth.Band.Bottom + 10}, key, false, fourth), 1);
    }
    const CALayoutRect band = fourth.Band;
    ASSERT_GT(band.Top, from.Top);
    const CALayoutPoint grip{from.Left + 10, from.Top + 10};
    const CALayoutPoint target{body.Left + 2000, band.Top + 10};
    std::unique_ptr<CFrameOperation> move = OperationOn(frame, CFrameOperation::kMove);
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->Begin({grip.X, grip.Y, 0}, 0), 0);
    ASSERT_EQ(move->Track({target.X, target.Y, 0}, 0), 0);
    // At the start of the line, standing on it (its bottom at the line's bottom).
    const CALayoutRect& to = move->Items().front().To;
    EXPECT_EQ(to, (CALayoutRect{body.Left, band.Bottom - 500, body.Left + 1000, band.Bottom}));
    EXPECT_EQ(move->End({target.X, target.Y, 0}, 0), 0);
    ASSERT_EQ(move->Apply(), 1);
    const CALayoutRect moved = RectOf(frame);
    EXPECT_GT(moved.Top, from.Top) << "the anchor went into the line under the pointer";

    // A begin point on a line that refuses anchors: the move ends refused there.
    MarkLines(Manager().FirstLineOfPage(0));
    const CALayoutPoint onFirst{body.Left + 10, body.Top + 10};
    move = OperationOn(frame, CFrameOperation::kMove);
    ASSERT_EQ(move->Begin({onFirst.X, onFirst.Y, 0}, 0), 0);
    EXPECT_EQ(move->End({onFirst.X, onFirst.Y, 0}, 0), CFrameOperation::kCharacterAnchorRefused);
}

TEST_F(FrameTrackersTest, AParagraphFrameTakenAboveOrBelowItsLineStandsWhereItWasLeftAndStaysThere) {
    CALayoutRect body;
    ASSERT_TRUE(Manager().GetBodyRect(0, Manager().GetPageStyle(0), body));
    CALayoutKey key;
    int32_t line = -1;
    struct Case {
        const char* name;
        int32_t kind;
        int32_t dy;  // the pointer's movement, in halves of a line; 0: to the body's top
        int32_t anchorLine;  // the body line the anchor stands on afterwards (from the page's first)
    } cases[] = {
        {"moved into the line above", CFrameOperation::kMove, -2, 0},
        {"moved to the body's top", CFrameOperation::kMove, 0, 0},
        {"moved down within its line", CFrameOperation::kMove, 1, 1},
        {"moved down two lines", CFrameOperation::kMove, 4, 1},
        {"its top edge taken above its line", CFrameOperation::kResize, -2, 0},
    };
    for (const Case& c : cases) {
        SetBodyText(u"\u4E00\r\u4E8C\r\u4E09\r\u56DB\r\u4E94\r");
        // Anchored at the second paragraph: its top stands on the second line.
        const int32_t frame = AddParagraphBox({500, 0});
        ASSERT_NE(Manager().GetFrameAnchorBox(frame, line, key), 0);
        ASSERT_EQ(line, Manager().FirstLineOfPage(0) + 1) << c.name;
        CFrameLineBand first;
        ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, body.Top + 10}, key, false, first), 1);
        const int32_t half = first.Band.Height() / 2;
        const CALayoutRect from = RectOf(frame);
        ASSERT_GT(from.Top, first.Band.Top) << c.name;
        const CALayoutPoint grip{from.Left + 10, from.Top + 10};
        std::unique_ptr<CFrameOperation> operation = OperationOn(frame, c.kind);
        ASSERT_NE(operation, nullptr);
        operation->SetHandle(8);  // a resize's top left corner
        ASSERT_EQ(operation->Begin({grip.X, grip.Y, 0}, 0), 0);
        const int32_t dy = c.dy != 0 ? c.dy * half : body.Top - from.Top;
        ASSERT_EQ(operation->End({grip.X, grip.Y + dy, 0}, 0), 0) << c.name;
        const CALayoutRect dropped = operation->Items().front().To;
        ASSERT_EQ(dropped.Top - from.Top, dy) << c.name;
        ASSERT_EQ(operation->Apply(), 1);
        EXPECT_EQ(RectOf(frame), dropped) << c.name;
        ASSERT_NE(Manager().GetFrameAnchorBox(frame, line, key), 0);
        EXPECT_EQ(line, Manager().FirstLineOfPage(0) + c.anchorLine) << c.name;
        // Placed again from what the frame table keeps, as a load of the document does.
        ASSERT_EQ(Manager().RefreshFrame(frame), 1);
        EXPECT_EQ(RectOf(frame), dropped) << c.name;
        EXPECT_GE(Frames().GetVOffset(frame), 0) << c.name;
        EXPECT_EQ(Frames().GetHOffset(frame), 500) << c.name;
    }
}

TEST_F(FrameTrackersTest, AFrameInALineStandsAcrossItByItsBaseOrTheLinesBaseLine) {
    SetBodyText(u"\u4E00\r\u4E8C\r\u4E09\r\u56DB\r\u4E94\r");
    const int32_t frame = AddLineFrame();
    CALayoutRect body;
    ASSERT_EQ(Controller().GetFramePageRect(frame, body), 1);
    CALayoutKey key;
    int32_t anchorLine = -1;
    ASSERT_NE(Manager().GetFrameAnchorBox(frame, anchorLine, key), 0);
    CFrameLineBand line;
    ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, body.Top + 10}, key, false, line), 1);
    ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, line.Band.Bottom + 10}, key, false, line), 1);
    ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, line.Band.Bottom + 10}, key, false, line), 1);
    const CALayoutRect band = line.Band;  // the third line's
    CALayoutLine* record = Manager().GetMainArea()->Table().GetLine(Manager().FirstLineOfPage(0) + 2);
    ASSERT_NE(record, nullptr);
    const int32_t centred = band.Top + band.Height() / 2 - 250;
    struct Case {
        int16_t base;
        uint16_t baselineMode;
        int32_t top;
    } cases[] = {
        {0, 0, band.Bottom - 500},  // the line's base line at its bottom
        {0, 1, centred},
        {0, 2, band.Top},
        {1, 1, band.Top},  // the frame's own base wins
        {2, 2, centred},
        {3, 2, band.Bottom - 500},
    };
    const CALayoutRect from = RectOf(frame);
    for (const Case& c : cases) {
        Frames().SetCharFrameBase(frame, c.base);
        record->BaselineMode = c.baselineMode;
        std::unique_ptr<CFrameOperation> move = OperationOn(frame, CFrameOperation::kMove);
        ASSERT_EQ(move->Begin({from.Left + 10, from.Top + 10, 0}, 0), 0);
        ASSERT_EQ(move->Track({body.Left + 2000, band.Top + 10, 0}, 0), 0);
        EXPECT_EQ(move->Items().front().To.Top, c.top) << c.base << " " << c.baselineMode;
        EXPECT_EQ(move->Items().front().To.Left, body.Left) << c.base << " " << c.baselineMode;
    }
}

TEST_F(FrameTrackersTest, AFrameInALineMovedPastTheBoxsEndGoesToItsParagraphsLastLine) {
    SetBodyText(u"\u4E00\r" + std::u16string(150, u'\u4E8C') + u"\r\u4E09\r");
    const int32_t frame = AddLineFrame();
    CALayoutRect body;
    ASSERT_EQ(Controller().GetFramePageRect(frame, body), 1);
    CALayoutKey key;
    int32_t anchorLine = -1;
    ASSERT_NE(Manager().GetFrameAnchorBox(frame, anchorLine, key), 0);
    // The second paragraph's first and last lines.
    CFrameLineBand first;
    ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, body.Top + 10}, key, false, first), 1);
    ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, first.Band.Bottom + 10}, key, false, first), 1);
    CFrameLineBand last;
    ASSERT_EQ(Controller().GetLineAt(0, {body.Left + 10, first.Band.Bottom - 10}, key, true, last), 1);
    ASSERT_GT(last.Band.Top, first.Band.Bottom) << "the paragraph runs over three lines at least";
    struct Case {
        const char* name;
        CALayoutPoint at;
        CALayoutRect to;
    } cases[] = {
        {"before the end: the line's start", {body.Right - 2, first.Band.Top + 10},
         {body.Left, first.Band.Bottom - 500, body.Left + 1000, first.Band.Bottom}},
        {"at the end: after the last line's text", {body.Right - 1, first.Band.Top + 10},
         {body.Right, last.Band.Bottom - 500, body.Right + 1000, last.Band.Bottom}},
        {"at the end of the last line: its start", {body.Right - 1, last.Band.Top + 10},
         {body.Left, last.Band.Bottom - 500, body.Left + 1000, last.Band.Bottom}},
    };
    const CALayoutRect from = RectOf(frame);
    for (const Case& c : cases) {
        std::unique_ptr<CFrameOperation> move = OperationOn(frame, CFrameOperation::kMove);
        ASSERT_EQ(move->Begin({from.Left + 10, from.Top + 10, 0}, 0), 0);
        ASSERT_EQ(move->Track({c.at.X, c.at.Y, 0}, 0), 0) << c.name;
        EXPECT_EQ(move->Items().front().To, c.to) << c.name;
    }
    // Ended there, the anchor goes into the last line.
    std::unique_ptr<CFrameOperation> move = OperationOn(frame, CFrameOperation::kMove);
    ASSERT_EQ(move->Begin({from.Left + 10, from.Top + 10, 0}, 0), 0);
    ASSERT_EQ(move->End({body.Right - 1, first.Band.Top + 10, 0}, 0), 0);
    ASSERT_EQ(move->Apply(), 1);
    const CALayoutRect moved = RectOf(frame);
    EXPECT_GE(moved.Top, last.Band.Top);
    EXPECT_LE(moved.Bottom, last.Band.Bottom);
}

TEST_F(FrameTrackersTest, ADropTakesItsFirstPlaceInABoxAndGuidesNothing) {
    const int32_t frame = AddPageFrame();
    const CALayoutRect from = RectOf(frame);
    const CALayoutRect page = PageRect();
    struct Case {
        CFrameStepPoint at;
        int32_t code;
        CALayoutRect to;
    } cases[] = {
        {{10000, 10000, 0}, 0, {9900, 9900, 12900, 11900}},  // the rectangle relative to the point, moved there
        {{page.Right - 1, 10000, 0}, 0, {page.Right - 3000, 9900, page.Right, 11900}},  // pushed inside
        {{page.Right + 5000, 10000, 0}, CFrameOperation::kWrongState, from},            // no box: where it was
    };
    for (const Case& c : cases) {
        log_.lines.clear();
        CFrameOperation drop(Controller(), CFrameOperation::kDrop);
        drop.SetDropFrames({frame}, {{-100, -100, 2900, 1900}});
        drop.OnStart(false);
        EXPECT_EQ(drop.Begin(c.at, 0), c.code) << c.at.X;
        EXPECT_EQ(drop.Items().front().To, c.to) << c.at.X;
        if (c.code == 0) EXPECT_EQ(drop.End(c.at, 0), 0);
        EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    }
}

TEST_F(FrameTrackersTest, AResizeStaysInItsBoxGrowsAboutItsCentreAndMustFitAtTheEnd) {
    const CALayoutRect page = PageRect();
    CALayoutRect body;
    ASSERT_TRUE(Manager().GetBodyRect(0, Manager().GetPageStyle(0), body));
    // The offset (from the body) that lets a 3000-wide frame stick out of the page by 1000.
    const int32_t stickingOut = page.Right - body.Left - 2000;
    struct Case {
        int32_t left;     // the frame's offset (3000 by 2000)
        int32_t handle;   // the operation's handle number
        uint32_t keys;
        CALayoutPoint to; // the pointer from (0, 0)
        int32_t code;
        int32_t width;    // the width the end gives (0: not looked at)
    } cases[] = {
        {4000, 6, 0, {page.Width(), 0}, 0, 0},  // the right edge stops at the page's
        {4000, 6, kControl, {600, 0}, 0, 4200},   // about the centre
        {4000, 4, kControl, {2000, 0}, 0, 2},     // past the centre: the least extent about it
        // Sticking out of the page at the start: anywhere on it, but the end must fit.
        {stickingOut, 6, 0, {500, 0}, CFrameOperation::kResizeDoesNotFit, 0},
        {stickingOut, 4, 0, {-2500, 0}, CFrameOperation::kResizeDoesNotFit, 0},
        {stickingOut, 6, 0, {-1000, 0}, 0, 2000},
    };
    const int32_t frame = AddPageFrame();
    for (const Case& c : cases) {
        Frames().SetSize(frame, 3000, 2000);
        Frames().SetOffset(frame, FramePoint{c.left, 5000});
        ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        std::unique_ptr<CFrameOperation> resize = OperationOn(frame, CFrameOperation::kResize);
        ASSERT_NE(resize, nullptr);
        resize->SetHandle(c.handle);
        ASSERT_EQ(resize->Begin({0, 0, 0}, c.keys), 0);
        ASSERT_EQ(resize->Track({c.to.X, c.to.Y, 0}, c.keys), 0);
        EXPECT_EQ(resize->End({c.to.X, c.to.Y, 0}, c.keys), c.code) << c.left << " " << c.handle << " " << c.to.X;
        const CALayoutRect& to = resize->Items().front().To;
        if (c.to.X == page.Width()) EXPECT_EQ(to.Right, page.Right);
        if (c.width > 0) EXPECT_EQ(to.Width(), c.width) << c.handle << " " << c.to.X;
        EXPECT_EQ(resize->GetSymmetric(), c.keys == kControl ? 1 : 0);
    }
    // A size given outright must fit the box of a frame that stood in it.
    Frames().SetOffset(frame, FramePoint{4000, 5000});
    ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    std::unique_ptr<CFrameOperation> resize = OperationOn(frame, CFrameOperation::kResize);
    EXPECT_EQ(resize->ResizeTo(page.Width() + 100, 100, false), CFrameOperation::kResizeDoesNotFit);
    EXPECT_FALSE(resize->HasChange());
    EXPECT_EQ(resize->ResizeTo(5000, 100, false), 0);
}

TEST_F(FrameTrackersTest, AProportionalCornerResizeFollowsTheAxisTheKeysMovedMore) {
    struct Case {
        int32_t handle;
        int32_t keys;           // the drag word: 1 stepped by keys
        CALayoutPoint by;       // the pointer from the origin
        int32_t width, height;  // of a 3000 by 2000 frame
    } cases[] = {
        {11, 0, {120, 100}, 3150, 2100},   // by the pointer: the larger change for its size leads
        {11, 1, {120, 100}, 3120, 2080},   // by keys: the axis moved the more leads
        {11, 1, {0, 100}, 3150, 2100},
        {11, 1, {100, 0}, 3100, 2066},
        {8, 1, {-120, -100}, 3120, 2080},  // from the fixed bottom right corner
        {8, 0, {-120, -100}, 3150, 2100},
    };
    const int32_t frame = AddPageFrame();
    for (const Case& c : cases) {
        Frames().SetSize(frame, 3000, 2000);
        Frames().SetOffset(frame, FramePoint{4000, 5000});
        ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        const CALayoutRect from = RectOf(frame);
        std::unique_ptr<CFrameOperation> resize = OperationOn(frame, CFrameOperation::kResize);
        ASSERT_NE(resize, nullptr);
        resize->SetHandle(c.handle);
        resize->SetProportional(1);
        resize->SetDrag(c.keys);
        ASSERT_EQ(resize->Begin({0, 0, 0}, 0), 0);
        ASSERT_EQ(resize->End({c.by.X, c.by.Y, 0}, 0), 0);
        const CALayoutRect& to = resize->Items().front().To;
        EXPECT_EQ(to.Width(), c.width) << c.handle << " " << c.keys << " " << c.by.X;
        EXPECT_EQ(to.Height(), c.height) << c.handle << " " << c.keys << " " << c.by.X;
        // The corner opposite the handle stays.
        if (c.handle == 8) EXPECT_EQ((CALayoutPoint{to.Right, to.Bottom}), (CALayoutPoint{from.Right, from.Bottom}));
        if (c.handle == 11) EXPECT_EQ((CALayoutPoint{to.Left, to.Top}), (CALayoutPoint{from.Left, from.Top}));
    }
}

}  // namespace
}  // namespace vlk::testing
