// The sheets' delayed pass and its reactions, the delayed and deferred repaints, the redraw
// broadcasts and the plain sheet's scroll helpers, on a plain sheet in the first tile of a
// control window (its paint only invalidates, so what it paints shows as the update area).

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "control/core/shell/control_event_sink.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/layout_paper_page.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/sheet_broadcasts.h"
#include "control/window/sheets/sheet_walkers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/window_dc.h"
#include "tests/support/pane_fixture.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

constexpr int32_t kPlainSheetId = 410;
// The sheet made under this id is an ordinary CTileSheet, so the delayed pass can tell it from the
// other one only by the window id and the lack of a delay object.
constexpr int32_t kFootnoteSheetId = 406;

class InputStyleSink final : public IControlEventSink {
public:
    void InputStyleChanged(bool a, bool b, bool c, bool d, bool e) override { fired.push_back({a, b, c, d, e}); }
    std::vector<std::array<bool, 5>> fired;
};

// The colour shown at a client point of a window.
gfx::Colour ShownAt(win::WindowHandle window, gfx::Point point) {
    // The device context must stay alive while the surface view taken from it is read.
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(window);
    const gfx::SurfaceView view = dc->GetSurface();
    // The window's client area may begin anywhere on the surface, so the view's offset is added to
    // the client point.
    return view.surface->ColourAt({view.offset.x + point.x, view.offset.y + point.y});
}

// A plain sheet that records what it is asked to paint.
class RecordingSheet final : public CTileSheet {
public:
    using CTileSheet::CTileSheet;
    struct Call {
        std::optional<gfx::Rect> rect;
        int32_t grow;
    };
    // The rectangle is copied because the pointer need not outlive the call, and a null pointer is
    // kept as an empty optional. The base paint still runs, so the update area behaves as on a
    // plain sheet.
    int32_t Paint(const DeviceContext* dc, const gfx::Rect* rect, int32_t grow, int32_t offscreen) override {
        calls.push_back({rect != nullptr ? std::optional<gfx::Rect>(*rect) : std::nullopt, grow});
        return CTileSheet::Paint(dc, rect, grow, offscreen);
    }
    std::vector<Call> calls;
};

class DelayedSheetUpdates : public PaneFixture {
protected:
    // A plain sheet of the given client size at the tile's top-left corner.
    CTileSheet& MakeSheet(int32_t id, gfx::Size size, bool withDelay = true) {
        auto* sheet = new CTileSheet(FirstTile().GetViewPacket());
        // EXPECT is used because the helper returns a reference and a fatal assertion could not
        // leave it.
        EXPECT_EQ(sheet->Create({0, 0, size.width, size.height}, FirstTile().GetHandle(), id), 1);
        // Without a delay object the sheet can't hold requests; some tests need just that.
        if (withDelay) {
            EXPECT_EQ(sheet->CreateDelayObject(), 1);
        }
        return *sheet;
    }
    // Paints everything pending, so that only what follows shows as an update area.
    void Settle() {
        // Messages are pumped first so that pending paints run, then the tile's window is
        // validated. A sheet's own window is not validated here, so tests that look at its update
        // area do that themselves afterwards.
        PumpMessages();
        (void)win::ValidateRect(FirstTile().GetHandle(), nullptr);
    }
    static bool HasUpdate(const CTileSheet& sheet) {
        const auto update = win::GetUpdateRect(sheet.GetHandle());
        // No update rectangle and an empty one both count as nothing pending.
        return update && !update->IsEmpty();
    }
};

TEST_F(DelayedSheetUpdates, AFootnoteOnlyRequestRefreshesOnlyTheFootnoteSheetAndEnds) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    CTileSheet& footnotes = MakeSheet(kFootnoteSheetId, {300, 100}, false);
    const gfx::Rect area{0, 0, 2000, 2000};
    ASSERT_EQ(sheet.AddDelayRequestNow(4, &area, 0), 1);
    // The mask that came with the request is replaced, which leaves 0x2 as the only work for the
    // pass: the footnote sheet's refresh.
    sheet.GetDelayObject()->Requests()[0].mask = 0x2;
    Settle();
    (void)win::ValidateRect(sheet.GetHandle(), nullptr);
    (void)win::ValidateRect(footnotes.GetHandle(), nullptr);

    // The timer's handler is called directly, so the test doesn't depend on the waiting time.
    sheet.DelayedRequestTimer();
    EXPECT_TRUE(HasUpdate(footnotes));
    EXPECT_FALSE(HasUpdate(sheet));
    // With no work left in its mask the request is dropped, and an empty list must not start the
    // timer again.
    EXPECT_TRUE(sheet.GetDelayObject()->Requests().empty());
    EXPECT_FALSE(sheet.GetDelayObject()->IsTimerRunning());
}

TEST_F(DelayedSheetUpdates, APassWhilePanningWaitsAnother500Milliseconds) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    const gfx::Rect area{100, 100, 1500, 1500};
    ASSERT_EQ(sheet.AddDelayRequestTimed(1, &area, 0, 0), 1);
    sheet.SetPanning(true);
    // The pass comes due while the sheet is panning: it must keep the request and set the timer
    // again instead of painting.
    Advance(500);
    ASSERT_EQ(sheet.GetDelayObject()->Requests().size(), 1u);
    EXPECT_TRUE(sheet.GetDelayObject()->IsTimerRunning());

    sheet.SetPanning(false);
    // 499 and then 1 pin down the length of the second wait. The request is still held one
    // millisecond before the end and gone at 500, counted from the pass that was put off.
    Advance(499);
    EXPECT_EQ(sheet.GetDelayObject()->Requests().size(), 1u);
    Advance(1);
    EXPECT_TRUE(sheet.GetDelayObject()->Requests().empty());
    EXPECT_FALSE(sheet.GetDelayObject()->IsTimerRunning());
}

TEST_F(DelayedSheetUpdates, ThePassRepaintsAHeldAreaWidenedAndCutToTheClient) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    const gfx::Rect area{1000, 1000, 1200, 1200};
    ASSERT_EQ(sheet.AddDelayRequestNow(6, &area, 0), 1);
    Settle();
    (void)win::ValidateRect(sheet.GetHandle(), nullptr);
    sheet.DelayedRequestTimer();
    const auto update = win::GetUpdateRect(sheet.GetHandle());
    ASSERT_TRUE(update);
    gfx::Rect expected;
    // The held area 1000 to 1200 grows by 500 at the left and the bottom and by 400 at the top and
    // the right: 1000 - 500 = 500, 1000 - 400 = 600, 1200 + 400 = 1600 and 1200 + 500 = 1700.
    ASSERT_EQ(sheet.LogicalToDeviceRect({500, 600, 1600, 1700}, expected), 1);
    // The plain sheet's paint invalidates the rectangle, which contains the widened area.
    EXPECT_LE(update->left, expected.left);
    EXPECT_LE(update->top, expected.top);
    EXPECT_GE(update->right, expected.right);
    EXPECT_GE(update->bottom, expected.bottom);
    EXPECT_TRUE(sheet.GetDelayObject()->Requests().empty());
}

TEST_F(DelayedSheetUpdates, ReportEditStateFiresTheFiveInputStyleFlags) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    InputStyleSink sink;
    Control().SetEventSink(&sink);
    // 0x15 is binary 10101, so the five flags alternate, beginning and ending with true. The event
    // depends on bit 0x400 in the last argument: the third call has all five flags set but comes
    // with 0x800 and fires nothing.
    EXPECT_EQ(sheet.ReportEditState(&Control(), 0x15, 0x400 | 0x1), 0x1u);
    EXPECT_EQ(sheet.ReportEditState(&Control(), 0, 0x400), 0u);      // no value: no event
    EXPECT_EQ(sheet.ReportEditState(&Control(), 0x1F, 0x800), 0u);   // no input-style bit
    // The sink is a local object, so it is detached before the first ASSERT that could leave the
    // test early and let the control keep a dangling pointer.
    Control().SetEventSink(nullptr);
    ASSERT_EQ(sink.fired.size(), 1u);
    EXPECT_EQ(sink.fired[0], (std::array<bool, 5>{true, false, true, false, true}));
}

TEST_F(DelayedSheetUpdates, AfterPaintHoldRecordsInTheNormalStateAndServesThePaintingClassesInThePass) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    CADelayObject& delay = *sheet.GetDelayObject();
    // With nothing held there is no request to add the rectangle to, and 0 tells the caller so.
    EXPECT_EQ(sheet.AfterPaintHold({0, 0, 10, 10}), 0);  // no request
    const gfx::Rect area{0, 0, 100, 100};
    ASSERT_EQ(sheet.AddDelayRequestNow(3, &area, 0), 1);
    ASSERT_EQ(delay.GetState(), kDelayIdle);

    EXPECT_EQ(sheet.AfterPaintHold({200, 300, 400, 500}), 1);
    EXPECT_EQ(delay.Current()->last, (gfx::Rect{200, 300, 400, 500}));
    // In the idle state the new rectangle replaces the last one and is joined to the gathered
    // area: {0, 0, 100, 100} with {200, 300, 400, 500} gives {0, 0, 400, 500}.
    EXPECT_EQ(delay.Current()->accumulated, (gfx::Rect{0, 0, 400, 500}));
    EXPECT_TRUE(delay.IsTimerRunning());

    // The state is set by hand to act as if a pass were under way, where the same call works on
    // the request's mask instead of its areas.
    delay.SetState(kDelayedPass);
    delay.Current()->mask = 0x12345 | 0x107D;
    EXPECT_EQ(sheet.AfterPaintHold({0, 0, 1, 1}), 1);
    // 0xFFFFEF82 is the complement of 0x107D, so exactly those bits count as served. The mask
    // starts as 0x1337D and 0x12300 remains for the rest of the pass.
    EXPECT_EQ(delay.Current()->mask, (0x12345u | 0x107Du) & 0xFFFFEF82u);
    delay.Current()->mask = 0;
    // An empty mask leaves nothing to serve, so the call returns 0 even though the request is
    // still there.
    EXPECT_EQ(sheet.AfterPaintHold({0, 0, 1, 1}), 0);
}

TEST_F(DelayedSheetUpdates, ARepaintWithDelayPaintsAtOnceAndHoldsATypeTwoRequest) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    const DrawHint hint{0, 0};
    // Left equals right, so the area has no width: nothing is painted and 0 comes back.
    const gfx::Rect empty{10, 10, 10, 50};
    EXPECT_EQ(sheet.RepaintWithDelay(&empty, &hint, 0), 0);
    Settle();
    (void)win::ValidateRect(sheet.GetHandle(), nullptr);
    const gfx::Rect area{100, 100, 900, 700};
    ASSERT_EQ(sheet.RepaintWithDelay(&area, &hint, 1), 1);
    EXPECT_TRUE(HasUpdate(sheet));  // the plain sheet's paint invalidates
    CADelayObject& delay = *sheet.GetDelayObject();
    ASSERT_EQ(delay.Requests().size(), 1u);
    EXPECT_EQ(delay.Requests()[0].type, 2);
    EXPECT_EQ(delay.Requests()[0].mask, 0x3FDAu | 0x40u);
    EXPECT_TRUE(delay.IsTimerRunning());
    // A request can be cancelled only while no timer runs.
    EXPECT_EQ(sheet.CancelDelayedRequest(2), 0);
    // Stopping the timer this way keeps the request in the list, which the cancelling below needs.
    delay.StopTimer(false);
    // No request of type 5 is held, so there is nothing to cancel.
    EXPECT_EQ(sheet.CancelDelayedRequest(5), 0);
    EXPECT_EQ(sheet.CancelDelayedRequest(2), 1);
    // Cancelling clears the request's work but leaves its entry in the list, so code that walks
    // the list must expect entries with a zero mask.
    EXPECT_EQ(delay.Requests()[0].mask, 0u);
}

TEST_F(DelayedSheetUpdates, ARepaintWithDelayPaintsItsLogicalAreaCutToTheClient) {
    // Made by hand because MakeSheet creates a plain CTileSheet, which would not record its paint
    // calls.
    auto* sheet = new RecordingSheet(FirstTile().GetViewPacket());
    ASSERT_EQ(sheet->Create({0, 0, 300, 200}, FirstTile().GetHandle(), kPlainSheetId), 1);
    ASSERT_EQ(sheet->CreateDelayObject(), 1);
    Settle();
    (void)win::ValidateRect(sheet->GetHandle(), nullptr);
    gfx::Rect client;
    // The client area is taken in logical units, the same units as the areas passed to
    // RepaintWithDelay, so the two can be intersected directly.
    ASSERT_TRUE(sheet->ClientAreaLogical(client));
    const DrawHint hint{0, 0};
    // Inside the client, and reaching past its right and bottom edges.
    for (const gfx::Rect area : {gfx::Rect{100, 100, 900, 700}, gfx::Rect{200, 300, client.right + 5000, client.bottom + 5000}}) {
        (void)win::ValidateRect(sheet->GetHandle(), nullptr);  // no pending update to paint first
        sheet->calls.clear();
        ASSERT_EQ(sheet->RepaintWithDelay(&area, &hint, 0), 1);
        ASSERT_EQ(sheet->calls.size(), 1u);
        // The area goes to the paint in logical units (grow 0), not converted to pixels first.
        EXPECT_EQ(sheet->calls[0].grow, 0);
        ASSERT_TRUE(sheet->calls[0].rect);
        // The first area lies inside the client and arrives unchanged. The second keeps its left
        // 200 and top 300, while its right and bottom edges come back to the client's own.
        EXPECT_EQ(*sheet->calls[0].rect, area.Intersect(client));
        // The timer is stopped so that the delayed pass of this round can't add a paint call to
        // the next one.
        sheet->GetDelayObject()->StopTimer(true);
    }
}

TEST_F(DelayedSheetUpdates, KnobsOfRuledLineObjectsSwitchOnAndOffOnEverySheet) {
    CViewSettings* settings = FirstTile().GetActiveSheet()->GetViewSettings();
    ASSERT_NE(settings, nullptr);
    ShowObjectKnobsAll(&Control());
    // The broadcast must reach the settings of more than one view kind, not just the one on show,
    // so draft and print-image are both read here, and draft and print after switching off.
    EXPECT_NE(settings->Draft().markFlags & 0x2000, 0u);
    EXPECT_NE(settings->Image().markFlags & 0x2000, 0u);
    HideObjectKnobsAll(&Control());
    EXPECT_EQ(settings->Draft().markFlags & 0x2000, 0u);
    EXPECT_EQ(settings->Print().markFlags & 0x2000, 0u);
}

TEST_F(DelayedSheetUpdates, QueuedRedrawsNeedADelayObjectAndAnArea) {
    CTileSheet& bare = MakeSheet(kPlainSheetId, {300, 200}, false);
    const DrawHint hint{0, 0};
    // A null rectangle would stand for the whole client area, but without a delay object there is
    // nowhere to queue it.
    EXPECT_EQ(bare.QueueDelayedRedraw(nullptr, &hint), 0);

    // The id differs by one so that both sheets can live in the same tile.
    CTileSheet& sheet = MakeSheet(kPlainSheetId + 1, {300, 200});
    const gfx::Rect empty{50, 50, 50, 80};
    // An empty rectangle means no area and is refused, unlike the null pointer below, which asks
    // for the whole client area.
    EXPECT_EQ(sheet.QueueDelayedRedraw(&empty, &hint), 0);
    EXPECT_TRUE(sheet.GetDelayObject()->Requests().empty());
    EXPECT_EQ(sheet.QueueDelayedRedraw(nullptr, &hint), 1);
    ASSERT_EQ(sheet.GetDelayObject()->Requests().size(), 1u);
    const DelayRequest& request = sheet.GetDelayObject()->Requests()[0];
    EXPECT_EQ(request.type, 3);
    EXPECT_EQ(request.value, 1);
    gfx::Rect client;
    ASSERT_TRUE(sheet.ClientAreaLogical(client));
    // The null rectangle was turned into the client area in logical units before it was stored.
    EXPECT_EQ(request.accumulated, client);
}

TEST_F(DelayedSheetUpdates, BroadcastsReachNoSheetWithoutAHintOrBeyondTheActiveTile) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    const DrawHint hint{0, 0};
    const gfx::Rect rect{0, 0, 1000, 1000};
    // Without a hint the broadcast queues nothing, whether it is given a rectangle or not.
    ForEachTileWindow(&Control(), kPlainSheetId, nullptr, &rect);
    ForEachTileWindow(&Control(), kPlainSheetId, nullptr, nullptr);
    ForEachTileWindow(&Control(), kPlainSheetId, &hint, nullptr);  // the only tile is the active one
    EXPECT_TRUE(sheet.GetDelayObject()->Requests().empty());
    // A null control has to be accepted; getting past this call is the whole check.
    ForEachTileWindow(nullptr, kPlainSheetId, &hint, nullptr);
}

TEST_F(DelayedSheetUpdates, EndingADeferredUpdatePaintsTheGatheredAreaOnce) {
    CTileSheet& sheet = MakeSheet(kPlainSheetId, {300, 200});
    Settle();
    (void)win::ValidateRect(sheet.GetHandle(), nullptr);
    // The order matters: the update is begun, the accumulator is created, areas are added, and
    // only the end paints and drops the accumulator.
    ASSERT_EQ(sheet.BeginDeferredUpdate(), 1);
    ASSERT_EQ(sheet.CreateDeferredAccumulator(1, 0), 1);
    const gfx::Rect device{10, 10, 20, 20};
    gfx::Rect logical;
    // The second area starts as pixels and is turned into logical units, so that its way back to
    // pixels can be compared with known numbers.
    ASSERT_EQ(sheet.DeviceToLogicalRect({50, 40, 60, 60}, logical), 1);
    // The last argument gives the units: 1 for device pixels, 0 for logical units that still have
    // to be converted.
    sheet.AddDeferredArea(&device, 1);
    sheet.AddDeferredArea(&logical, 0);  // converted, one pixel wider
    EXPECT_FALSE(HasUpdate(sheet));
    ASSERT_EQ(sheet.EndDeferredUpdate(), 1);
    const auto update = win::GetUpdateRect(sheet.GetHandle());
    ASSERT_TRUE(update);
    EXPECT_LE(update->left, 10);
    EXPECT_LE(update->top, 10);
    // 60 plus the one pixel of widening makes 61. Together with the first area at 10, 10 the
    // single paint has to cover {10, 10, 61, 61}.
    EXPECT_GE(update->right, 61);
    EXPECT_GE(update->bottom, 61);
    EXPECT_EQ(sheet.GetDeferredAccumulator(), nullptr);
}

TEST_F(DelayedSheetUpdates, PlainScrollHelpersKeepTheTargetInsideAndStepIntoView) {
    CTileSheet& large = MakeSheet(kPlainSheetId, {1000, 1300}, false);
    EXPECT_EQ(large.ClampScroll(500, 700), (gfx::Point{0, 0}));  // a document smaller than the window

    CTileSheet& small = MakeSheet(kPlainSheetId + 1, {400, 400}, false);
    gfx::Size extent;
    ASSERT_EQ(small.LogicalToDeviceSize(small.GetDocumentExtent(), extent), 1);
    // The far x is held at the document's width less the 400 pixels of the window, and the
    // negative y is raised to 0.
    EXPECT_EQ(small.ClampScroll(100000, -5), (gfx::Point{extent.width - 400, 0}));
    // One pixel below the client area with a line step of 400 / 4 = 100: one step.
    EXPECT_EQ(small.ComputeScrollToShow({10, 300, 50, 401}, 0), (gfx::Point{0, 100}));
    // A rectangle that is already fully visible asks for no scrolling.
    EXPECT_EQ(small.ComputeScrollToShow({10, 10, 50, 50}, 0), (gfx::Point{0, 0}));
}

TEST_F(DelayedSheetUpdates, OnlyAZoomChangeOrZoomCodeEightNeedsTheZoomRelayout) {
    auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
    ASSERT_NE(sheet, nullptr);
    CViewSettings* settings = sheet->GetViewSettings();
    ASSERT_NE(settings, nullptr);
    CVireViewPacket old(*sheet->GetViewPacket());
    // XOR gives a different colour whatever the present one is. A colour difference alone needs a
    // repaint but no new layout.
    old.GetViewSettings()->Current().betweenLineColor ^= 0x00FF00;
    EXPECT_FALSE(sheet->NeedsZoomRelayout(old));

    old.GetViewSettings()->Current().zoom = settings->Current().zoom + 10;
    EXPECT_TRUE(sheet->NeedsZoomRelayout(old));
    // The zoom is made equal again so that the last check depends on the zoom code alone.
    old.GetViewSettings()->Current().zoom = settings->Current().zoom;
    settings->Image().zoomSpecial = 8;
    // Both packets now carry code 8, so it is the code itself and not a change of it that calls
    // for the relayout.
    old.GetViewSettings()->Image().zoomSpecial = 8;
    EXPECT_TRUE(sheet->NeedsZoomRelayout(old));
}

TEST_F(DelayedSheetUpdates, ANewFixedZoomReachesTheCanvasScale) {
    auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
    ASSERT_NE(sheet, nullptr);
    // The free zoom and a fixed percentage (code 101: 50 per cent) both show their zoom.
    for (const int32_t code : {0, 101}) {
        SCOPED_TRACE(code);
        // The sheet's own packet already holds the new state when OnSettingsChanged runs; the
        // argument is the state before it, here zoom 100 against the new 50.
        CVireViewPacket old(*sheet->GetViewPacket());
        sheet->GetViewSettings()->Image().zoomSpecial = code;
        old.GetViewSettings()->Image().zoomSpecial = code;
        sheet->GetViewSettings()->Current().zoom = 50;
        old.GetViewSettings()->Current().zoom = 100;
        EXPECT_EQ(sheet->OnSettingsChanged(old), 1);
        // The zoom of the view corrects the scale for whole character steps.
        EXPECT_NEAR(sheet->GetScale().first, 500, 10);
        // Scales are in thousandths, so 50 per cent is about 500. Both directions must stay equal,
        // or the page would be distorted.
        EXPECT_EQ(sheet->GetScale().first, sheet->GetScale().second);
        // Back at full size for the next code.
        CVireViewPacket half(*sheet->GetViewPacket());
        // The copy above was taken while the zoom was still 50, so going back to 100 is again a
        // real change.
        sheet->GetViewSettings()->Current().zoom = 100;
        EXPECT_EQ(sheet->OnSettingsChanged(half), 1);
        EXPECT_NEAR(sheet->GetScale().first, 1000, 20);
    }
}

class SheetBoxWalk : public PaneFixture {
protected:
    // The cast is dereferenced without a check, so each test that uses this first asserts that the
    // active sheet is a CVireSheet.
    CVireSheet& Sheet() { return *dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()); }
    // A box of the kind on the first page, in its paper's coordinates.
    void AddBox(int32_t kind, const CALayoutRect& rect) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        CALayoutPage* page = Layout().GetPage(0);
        ASSERT_NE(page, nullptr);
        std::unique_ptr<CALayoutObject> box = Layout().CreateObject(kind);
        ASSERT_NE(box, nullptr);
        box->SetRect(rect);
        // The page's list takes over the box, so the rectangle is set before the move and later
        // access goes through the list.
        page->MainList.push_back(std::move(box));
    }
};

TEST_F(SheetBoxWalk, HasObjectsOfKindsFindsOnlyTheKindsOfItsMask) {
    ASSERT_NE(dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()), nullptr);
    // An empty layout has none of the kinds, even with all three bits asked for.
    EXPECT_EQ(Sheet().HasObjectsOfKinds(nullptr, nullptr, 0x7), 0);
    AddBox(layout_kind::kRuledLine, {3000, 3000, 6000, 5000});
    AddBox(layout_kind::kFigureFrame, {3000, 9000, 6000, 11000});
    struct Case {
        int32_t mask;
        const gfx::Rect* rect;
        int32_t expected;
    };
    // A figure frame is a frame box (kind 11) holding its figure (kind 12).
    const gfx::Rect nearRuled{2500, 2500, 3500, 3500};
    const gfx::Rect nearFigure{2500, 8500, 3500, 9500};
    const gfx::Rect farAway{15000, 20000, 16000, 21000};
    const DrawHint hint{0, 0};
    // Bit 0x4 finds the ruled line, while 0x2 and 0x1 both find the figure frame, because one such
    // box counts as frame and as figure. The near rectangles overlap a box's top-left corner by
    // 500 units; the far one touches neither box.
    const Case cases[] = {
        {0x4, nullptr, 1},    {0x4, &nearRuled, 1},  {0x4, &nearFigure, 0}, {0x2, &nearFigure, 1},
        {0x1, &nearFigure, 1}, {0x3, &nearRuled, 0}, {0x7, &farAway, 0},
    };
    for (const Case& c : cases) {
        // The hint goes along only with a rectangle; with neither, the search is not limited to an
        // area.
        EXPECT_EQ(Sheet().HasObjectsOfKinds(c.rect, c.rect ? &hint : nullptr, c.mask), c.expected) << c.mask;
    }
    Sheet().GetViewSettings()->SetPaintSuspended(1, kTargetAll);
    // The same search found the ruled line above; while painting is suspended it reports nothing.
    EXPECT_EQ(Sheet().HasObjectsOfKinds(nullptr, nullptr, 0x4), 0);
}

using FrameAreaScroll = PaneFixture;

TEST_F(FrameAreaScroll, TheFrameAreaMovesOnTheWindowUnlessPaintingIsSuspended) {
    auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
    ASSERT_NE(sheet, nullptr);
    // Pending paints must run now, or they could later paint over the marks set by hand.
    PumpMessages();
    const DrawHint hint{0, 0};
    const gfx::Rect frame{3000, 3000, 5000, 5000};
    gfx::Rect device;
    sheet->ObjectDeviceRect(&hint, frame, device);
    ASSERT_FALSE(device.IsEmpty());
    gfx::Size shift;
    ASSERT_EQ(sheet->LogicalToDeviceSize({2000, 0}, shift), 1);
    // Two pixels in from the corner keeps the point clear of the frame's edge.
    const gfx::Point inside{device.left + 2, device.top + 2};
    // The middle of where the frame's picture goes: outside its old place, as wide as it is.
    const gfx::Point moved{static_cast<int32_t>(device.left + shift.width + device.Width() / 2),
                           static_cast<int32_t>(device.top + device.Height() / 2)};
    constexpr gfx::Colour kMark = 0x123456;
    for (const bool suspended : {true, false}) {
        {
            // The context lives only in this block, so it is released before the sheet scrolls.
            // White goes first and the mark only on the frame, which leaves the target point white
            // until the picture is moved there.
            const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(sheet->GetHandle());
            ASSERT_TRUE(dc->GetDevice().FillRect({0, 0, 2000, 2000}, gfx::kWhite));
            ASSERT_TRUE(dc->GetDevice().FillRect(device, kMark));
        }
        sheet->GetViewSettings()->SetPaintSuspended(suspended ? 1 : 0, kTargetAll);
        // The frame is 2000 units wide and moves by 2000, so its picture lands right beside its
        // old place.
        sheet->ScrollFrameArea(&hint, frame, {2000, 0}, nullptr, 0);
        if (suspended) {
            EXPECT_EQ(ShownAt(sheet->GetHandle(), inside), kMark);
        }
        // While painting is suspended the target stays white; otherwise the mark has been carried
        // over to it.
        EXPECT_EQ(ShownAt(sheet->GetHandle(), moved), suspended ? gfx::kWhite : kMark) << suspended;
    }
}

class PrintImageRefresh : public PaneFixture {
protected:
    CVireSheet& Sheet() { return *dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()); }
    std::optional<gfx::Rect> Settled() {
        // After this an update rectangle on the sheet can only come from the call under test. The
        // tests use it for that effect and drop the result.
        PumpMessages();
        (void)win::ValidateRect(Sheet().GetHandle(), nullptr);
        return win::GetUpdateRect(Sheet().GetHandle());
    }
};

TEST_F(PrintImageRefresh, AChangedObjectInvalidatesItsWidenedAreaOfThePaper) {
    ASSERT_NE(dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()), nullptr);
    const DrawHint hint{0, 0};
    const gfx::Rect object{3000, 3000, 3100, 3100};
    gfx::Point a, b;
    // The object is widened by 500 at the left and bottom and by 400 at the top and right, so 3000
    // to 3100 becomes 2500 to 3500 across and 2600 to 3600 down.
    ASSERT_EQ(Sheet().PageToDevicePoint(&hint, 2500, 2600, a), 1);
    ASSERT_EQ(Sheet().PageToDevicePoint(&hint, 3500, 3600, b), 1);
    (void)Settled();
    Sheet().InvalidateLogical(&object, &hint, false);
    const auto client = win::GetClientRect(Sheet().GetHandle());
    ASSERT_TRUE(client);
    // A window's update area never reaches past its client area, so the expected rectangle is cut
    // the same way.
    EXPECT_EQ(win::GetUpdateRect(Sheet().GetHandle()), (gfx::Rect{a.x, a.y, b.x, b.y}.Intersect(*client)));

    (void)Settled();
    Sheet().InvalidateLogical(&object, nullptr, false);  // no hint: the whole client area
    EXPECT_EQ(win::GetUpdateRect(Sheet().GetHandle()), win::GetClientRect(Sheet().GetHandle()));
}

TEST_F(PrintImageRefresh, PaperConversionsAgreeWithThePageConversionAndVisiblePapersCount) {
    ASSERT_NE(dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()), nullptr);
    const DrawHint hint{0, 0};
    gfx::Rect onSheet, device;
    // Despite the name, the result is still in logical units of the sheet; LogicalToDeviceRect
    // then has to give the same pixels as converting the two corners directly.
    Sheet().PaperRectToClient(&hint, {1000, 2000, 3000, 5000}, onSheet);
    ASSERT_EQ(Sheet().LogicalToDeviceRect(onSheet, device), 1);
    gfx::Point a, b;
    ASSERT_EQ(Sheet().PageToDevicePoint(&hint, 1000, 2000, a), 1);
    ASSERT_EQ(Sheet().PageToDevicePoint(&hint, 3000, 5000, b), 1);
    EXPECT_EQ(device, (gfx::Rect{a.x, a.y, b.x, b.y}));
    gfx::Point point;
    Sheet().PaperPointToClient(&hint, {1000, 2000}, point);
    EXPECT_EQ(point, (gfx::Point{onSheet.left, onSheet.top}));

    EXPECT_EQ(Sheet().PaperAtVisibleIndex(0), 0);
    // An index before the first visible paper or past the last one gives -1, not the nearest
    // paper.
    EXPECT_EQ(Sheet().PaperAtVisibleIndex(-1), -1);
    EXPECT_EQ(Sheet().PaperAtVisibleIndex(1000), -1);
}

TEST_F(PrintImageRefresh, ANewBetweenLineColourRepaintsTheWholeSheetAndNoChangeNothing) {
    ASSERT_NE(dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()), nullptr);
    const CVireViewPacket same(*Sheet().GetViewPacket());
    (void)Settled();
    // Compared with an equal copy nothing has changed, so 0 comes back and no area may be left to
    // paint.
    EXPECT_EQ(Sheet().ApplyPacketChange(same), 0);
    EXPECT_FALSE(win::GetUpdateRect(Sheet().GetHandle()).has_value() &&
                 !win::GetUpdateRect(Sheet().GetHandle())->IsEmpty());

    CVireViewPacket old(*Sheet().GetViewPacket());
    old.GetViewSettings()->Current().betweenLineColor ^= 0xFF;
    // Ruling out the zoom relayout first shows that the full repaint below comes from the colour
    // alone.
    EXPECT_FALSE(Sheet().NeedsZoomRelayout(old));
    EXPECT_EQ(Sheet().OnSettingsChanged(old), 1);
    EXPECT_EQ(win::GetUpdateRect(Sheet().GetHandle()), win::GetClientRect(Sheet().GetHandle()));
}

using MovedFrameRing = SheetBoxWalk;

TEST_F(MovedFrameRing, TheRingAroundAFrameIsRepaintedAndItsInsideKept) {
    ASSERT_NE(dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()), nullptr);
    ASSERT_EQ(TileInfo().GetActiveTile(), &FirstTile());
    constexpr int32_t kFrame = 7;
    const CALayoutRect box{3000, 3000, 8000, 7000};
    AddBox(layout_kind::kLayoutBoxFrame, box);
    // The key's second field carries the frame number that InvalidateFrameInSheets is given. The
    // box was appended last, so it is the back of the list.
    Layout().GetPage(0)->MainList.back()->SetKey(CALayoutKey{layout_kind::kLayoutBoxFrame, kFrame, 0, 0, 0}, 0, 0, 0);
    PumpMessages();
    const DrawHint hint{0, 0};
    gfx::Rect device;
    Sheet().ObjectDeviceRect(&hint, {box.Left, box.Top, box.Right, box.Bottom}, device);
    ASSERT_FALSE(device.IsEmpty());
    // One point on the bottom edge, one in the centre and, below, one 20 pixels under the frame
    // tell the repainted ring from what must stay.
    const gfx::Point edge{static_cast<int32_t>(device.left + device.Width() / 2), device.bottom};
    const gfx::Point middle{static_cast<int32_t>(device.left + device.Width() / 2),
                            static_cast<int32_t>(device.top + device.Height() / 2)};
    const gfx::Point outside{static_cast<int32_t>(device.left + device.Width() / 2), device.bottom + 20};
    constexpr gfx::Colour kMark = 0x123456;
    {
        const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(Sheet().GetHandle());
        const auto client = win::GetClientRect(Sheet().GetHandle());
        // The whole client area is filled with a marker colour, so any pixel that is repainted
        // afterwards stands out.
        ASSERT_TRUE(dc->GetDevice().FillRect(*client, kMark));
    }
    // The call with the other number comes first, since the matching one wipes the mark at the
    // edge that this check relies on.
    InvalidateFrameInSheets(&Control(), kFrame + 1, {0, 0});  // another frame: nothing
    EXPECT_EQ(ShownAt(Sheet().GetHandle(), edge), kMark);
    InvalidateFrameInSheets(&Control(), kFrame, {0, 0});
    EXPECT_NE(ShownAt(Sheet().GetHandle(), edge), kMark);
    EXPECT_EQ(ShownAt(Sheet().GetHandle(), middle), kMark);
    EXPECT_EQ(ShownAt(Sheet().GetHandle(), outside), kMark);
}

}  // namespace
}  // namespace vlk::testing
