// A plain sheet's delayed redraw requests, deferred update and paint context.

#include <gtest/gtest.h>

#include "control/view/canvas/rir_canvas.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/base/clock.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using plat::gfx::Rect;

class PlainSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::win::ResetWindows();
        host_ = plat::win::CreateWindow({u"Host", 0, Rect{0, 0, 200, 150}, true, plat::win::DefaultWindowProc});
        ASSERT_NE(host_, 0u);
        sheet_ = new CTileSheet(nullptr);
        ASSERT_EQ(sheet_->Create(Rect{0, 0, 120, 90}, host_, 404), 1);
        ASSERT_EQ(sheet_->CreateDelayObject(), 1);
        // The first paints go first, so that only timers are left in the queue.
        plat::win::Message message;
        // The limit of 100 rounds ends the loop even if a window keeps asking for paint.
        for (int round = 0; round < 100 && plat::win::PeekMessage(message, true); ++round) {
            plat::win::DispatchMessage(message);
        }
    }
    void TearDown() override { plat::win::ResetWindows(); }

    CADelayObject& Delay() { return *sheet_->GetDelayObject(); }

    // Whether the delay timer's message waits in the queue now.
    bool DelayTimerDue() {
        // Peeking with false leaves the message in the queue, so asking does not run the delayed
        // work. Only the message at the front is looked at, which is why SetUp has to drain the
        // paints first.
        plat::win::Message message;
        return plat::win::PeekMessage(message, false) && message.message == plat::win::WM_TIMER &&
               message.window == sheet_->GetHandle() && message.wParam == kDelayTimerId;
    }

    // The clock is declared before the scope that refers to it: members are built in this order
    // and destroyed in reverse, so the scope never outlives its clock.
    plat::VirtualClock clock_;
    plat::ScopedClock scope_{clock_};
    plat::win::WindowHandle host_ = 0;
    CTileSheet* sheet_ = nullptr;  // owned by its window
};

TEST_F(PlainSheetTest, EachTypeStartsWithItsMaskAndUnknownTypesAreRefused) {
    const struct {
        int32_t type;
        int32_t result;
        uint32_t mask;
    } cases[] = {{1, 1, 0x1018}, {2, 1, 0x3FDA}, {3, 1, 0x10FD}, {4, 1, 0x0E02}, {5, 1, 0x0100},
                 {6, 1, 0x0018}, {7, -1, 0},     {0, -1, 0},     {-1, -1, 0}};
    // The requests all go to one delay object, so the six accepted types leave six entries behind,
    // one for each type.
    for (const auto& c : cases) {
        const Rect area{10, 20, 30, 40};
        EXPECT_EQ(sheet_->AddDelayRequestNow(c.type, &area, 5), c.result) << c.type;
        DelayRequest request;
        if (c.result == 1) {
            ASSERT_TRUE(Delay().GetCurrent(request)) << c.type;
            EXPECT_EQ(request.mask, c.mask) << c.type;
            EXPECT_EQ(request.type, c.type);
        } else {
            // A refused type also clears the current entry: type 6 was current just before type 7,
            // yet afterwards there is none and the index is -1. The entries themselves stay.
            EXPECT_FALSE(Delay().GetCurrent(request)) << c.type;
            EXPECT_EQ(Delay().GetCurrentIndex(), -1);
        }
    }
    EXPECT_EQ(Delay().Requests().size(), 6u);  // the refused types appended nothing
}

TEST_F(PlainSheetTest, RepeatedRequestsUniteTheirAreasAndResetTheirValue) {
    // Type 3 goes in first so that the type 2 entry gets index 1. The second type 2 request must
    // then find that entry again instead of appending another.
    ASSERT_EQ(sheet_->AddDelayRequestNow(3, nullptr, 1), 1);
    const Rect first{10, 10, 20, 20};
    const Rect second{40, 5, 50, 15};
    ASSERT_EQ(sheet_->AddDelayRequestNow(2, &first, 7), 1);
    ASSERT_EQ(sheet_->AddDelayRequest(2, &second, 9, 0, 0), 1);
    DelayRequest request;
    ASSERT_TRUE(Delay().GetCurrent(request));
    EXPECT_EQ(Delay().GetCurrentIndex(), 1);
    // The union takes the smaller left and top and the larger right and bottom: left 10 of 10 and
    // 40, top 5 of 10 and 5, right 50 of 20 and 50, bottom 20 of 20 and 15.
    EXPECT_EQ(request.accumulated, (Rect{10, 5, 50, 20}));
    EXPECT_EQ(request.last, second);
    EXPECT_EQ(request.value, 7);  // kept without reset
    // The fourth argument is the reset: with 0 the earlier value 7 stayed although 9 was passed,
    // with 1 the 9 replaces it.
    ASSERT_EQ(sheet_->AddDelayRequest(2, &first, 9, 1, 0), 1);
    ASSERT_TRUE(Delay().GetCurrent(request));
    EXPECT_EQ(request.value, 9);

    // A changed line adds 0x2000 to the starting mask of type 1, so 0x1018 becomes 0x3018.
    sheet_->lineChanged = 1;
    ASSERT_EQ(sheet_->AddDelayRequestNow(1, &first, 0), 1);
    ASSERT_TRUE(Delay().GetCurrent(request));
    EXPECT_EQ(request.mask, 0x1018u | 0x2000u);
}

TEST_F(PlainSheetTest, TimedRequestStartsTheDelayTimerAtFiveHundredMilliseconds) {
    const Rect area{0, 0, 10, 10};
    ASSERT_EQ(sheet_->AddDelayRequestTimed(1, &area, 0, 0), 1);
    EXPECT_TRUE(Delay().IsTimerRunning());
    EXPECT_EQ(Delay().GetState(), kDelayTimerRunning);
    // The virtual clock moves only when told to, so both sides of the limit can be tested exactly:
    // nothing at 499, the timer message at 500.
    clock_.Advance(499);
    EXPECT_FALSE(DelayTimerDue());
    clock_.Advance(1);
    EXPECT_TRUE(DelayTimerDue());

    // A new request stops the timer first; one without the timer leaves it stopped.
    ASSERT_EQ(sheet_->AddDelayRequestNow(1, &area, 0), 1);
    EXPECT_FALSE(Delay().IsTimerRunning());
    EXPECT_EQ(Delay().GetState(), kDelayIdle);

    // Without a delay object nothing is recorded.
    sheet_->DeleteDelayObject();
    // The result is 0 here, distinct from the -1 that an unknown type gets.
    EXPECT_EQ(sheet_->AddDelayRequestTimed(1, &area, 0, 0), 0);
}

TEST_F(PlainSheetTest, DeferredUpdateIsEnteredOnce) {
    EXPECT_EQ(sheet_->BeginDeferredUpdate(), 1);
    EXPECT_TRUE(sheet_->IsDeferredUpdate());
    // The state does not nest: the second begin is turned down with 0, and the single end below
    // leaves the state although begin was called twice.
    EXPECT_EQ(sheet_->BeginDeferredUpdate(), 0);
    EXPECT_EQ(sheet_->EndDeferredUpdate(), 1);
    EXPECT_FALSE(sheet_->IsDeferredUpdate());
}

TEST_F(PlainSheetTest, PaintContextCoversTheAreaAndIsMadeOnce) {
    const Rect area{10, 10, 50, 40};
    CSheetPaintContext* context = sheet_->CreatePaintContext(nullptr, 1, &area, 1);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->IsOffscreen());
    // The bitmap reaches the area's right and bottom edges.
    ASSERT_NE(context->GetDrawingDC().device, nullptr);
    // The size is measured from the client origin, not from the area's corner: 50 by 40, where the
    // area itself is only 40 by 30.
    EXPECT_EQ(context->GetDrawingDC().device->Extent(), (plat::gfx::Size{50, 40}));
    EXPECT_FALSE(context->OwnsTarget());  // the own client context is let go once the bitmap exists
    EXPECT_TRUE(sheet_->IsPaintContextAttached());
    // The canvas now draws on the bitmap's device, so what it paints goes off-screen until the
    // context is released.
    EXPECT_EQ(sheet_->GetCanvas()->GetDC()->device, context->GetDrawingDC().device);
    // Only one context can be attached at a time. Even a direct one is refused until
    // ReleasePaintContext has run, which also takes the canvas's drawing context away.
    EXPECT_EQ(sheet_->CreatePaintContext(nullptr, 0, nullptr, 0), nullptr);

    sheet_->ReleasePaintContext();
    EXPECT_EQ(sheet_->GetPaintContext(), nullptr);
    EXPECT_FALSE(sheet_->IsPaintContextAttached());
    EXPECT_EQ(sheet_->GetCanvas()->GetDC(), nullptr);

    // Direct painting keeps its own client context; an empty bitmap is refused.
    context = sheet_->CreatePaintContext(nullptr, 0, nullptr, 0);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->OwnsTarget());
    sheet_->ReleasePaintContext();
    const Rect empty{0, 0, 0, 0};
    EXPECT_EQ(sheet_->CreatePaintContext(nullptr, 1, &empty, 1), nullptr);
    // A refused creation leaves nothing attached, so it needs no release.
    EXPECT_FALSE(sheet_->IsPaintContextAttached());
}

TEST_F(PlainSheetTest, LiveSheetsAreCounted) {
    // The fixture's own sheet is already alive, so the test compares with a starting count instead
    // of fixed numbers. The count rises on construction, before the sheet has a window.
    const int32_t before = CTileSheet::LiveSheetCount();
    auto* other = new CTileSheet(nullptr);
    EXPECT_EQ(CTileSheet::LiveSheetCount(), before + 1);
    ASSERT_EQ(other->Create(Rect{0, 0, 10, 10}, host_, 405), 1);
    ASSERT_TRUE(other->DestroyWindowObject());  // the window deletes its sheet
    EXPECT_EQ(CTileSheet::LiveSheetCount(), before);
}

}  // namespace
}  // namespace vlk
