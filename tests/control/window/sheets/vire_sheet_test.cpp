// The print-image sheet in a control window: its papers, conversions, scroll clamp, zoom to a
// width, the paint-enabled flag and the caret placed before a paint.

#include <gtest/gtest.h>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/vire_sheet.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

// Exercises the live sheet of the first tile: its state after creation, conversions between paper
// units and pixels, scroll limits, zoom, painting, and what it shares with partner panes and the
// caret. Sheet() asks the tile for its active sheet at each call. Paint requests are posted by
// invalidating the window and take effect when the messages are pumped, so the paint tests compare
// state before and after PumpMessages. CountingSheet replaces Paint with a counter, which shows
// whether a request got through without drawing anything.
class VireSheetTest : public testing::PaneFixture {
protected:
    CVireSheet& Sheet() {
        auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
};

// Counts the paints that reach it.
class CountingSheet final : public CVireSheet {
public:
    using CVireSheet::CVireSheet;
    int32_t Paint(const DeviceContext*, const Rect*, int32_t, int32_t) override {
        ++paints;
        return 1;
    }
    int32_t paints = 0;
};

TEST_F(VireSheetTest, CreationLeavesTheSheetReady) {
    CVireSheet& sheet = Sheet();
    EXPECT_TRUE(sheet.IsCreated());
    EXPECT_NE(sheet.GetPageArrangement(), nullptr);
    ASSERT_NE(sheet.GetDelayObject(), nullptr);
    // -1 means that no entry is current, the state expected before anything has been delayed.
    EXPECT_EQ(sheet.GetDelayObject()->GetCurrentIndex(), -1);
    EXPECT_GT(sheet.GetCharStep(), 0);
    EXPECT_GT(sheet.scrollStep, 0);  // horizontal writing: a line pitch
    std::vector<DrawHint> pages;
    sheet.CollectVisiblePages(pages);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), (DrawHint{0, 0}));
}

TEST_F(VireSheetTest, PaperPointsConvertBothWays) {
    CVireSheet& sheet = Sheet();
    const DrawHint paper{0, 0};
    const Size extent = sheet.GetPageExtent(&paper);
    ASSERT_GT(extent.width, 0);
    ASSERT_GT(extent.height, 0);
    const Point points[] = {{0, 0}, {extent.width / 2, extent.height / 3}, {2000, 5000}};
    for (const Point p : points) {
        Point device;
        ASSERT_EQ(sheet.PageToDevicePoint(&paper, p.x, p.y, device), 1);
        Point back;
        // Going through whole pixels can lose up to about one pixel, so the way back is allowed 27
        // units of error and not an exact match.
        ASSERT_EQ(sheet.DeviceToPagePoint(&paper, device.x, device.y, back), 1);
        // One device pixel is about 26 hundredths of a millimetre at 100 %.
        EXPECT_NEAR(back.x, p.x, 27) << p.x;
        EXPECT_NEAR(back.y, p.y, 27) << p.y;
    }
    // A point inside paper 0 is found there; one left of every paper is not on a paper.
    Point centre;
    ASSERT_EQ(sheet.PageToDevicePoint(&paper, extent.width / 2, extent.height / 2, centre), 1);
    // Starts with values that differ from the expected paper, so the comparison passes only if the
    // call really writes its result.
    DrawHint hit{9, 9};
    EXPECT_EQ(sheet.PageAtPoint(centre.x, centre.y, hit), 1);
    EXPECT_EQ(hit, paper);
    Point outside;
    // 300 units left of the paper's edge is about 11 pixels at 100 %, clear of any rounding at the
    // edge.
    ASSERT_EQ(sheet.PageToDevicePoint(&paper, -300, extent.height / 2, outside), 1);
    EXPECT_EQ(sheet.PageAtPoint(outside.x, outside.y, hit), 0);
    // A paper the document does not have converts nothing.
    const DrawHint missing{0, 500};
    Point none;
    EXPECT_EQ(sheet.PageToDevicePoint(&missing, 0, 0, none), 0);
}

TEST_F(VireSheetTest, ScrollTargetsStayInsideTheDocument) {
    CVireSheet& sheet = Sheet();
    const Rect client = plat::win::GetClientRect(sheet.GetHandle()).value();
    Size extent;
    ASSERT_EQ(sheet.LogicalToDeviceSize(sheet.GetDocumentExtent(), extent), 1);
    // The largest origin is the document's size in pixels less the client's, and never below 0. A
    // document 900 pixels high in a client of 400 scrolls to 500 at most. The document may be
    // narrower than the window, which is why the case below uses min(5, maxX).
    const int32_t maxX = std::max(0, extent.width - client.right);
    const int32_t maxY = std::max(0, extent.height - client.bottom);
    ASSERT_GT(maxY, 0);
    const struct {
        Point target;
        Point clamped;
    } cases[] = {{{-40, -40}, {0, 0}}, {{5, 7}, {std::min(5, maxX), 7}}, {{1 << 30, 1 << 30}, {maxX, maxY}}};
    for (const auto& c : cases) EXPECT_EQ(sheet.ClampScroll(c.target.x, c.target.y), c.clamped);

    sheet.ScrollTo(1 << 30, 1 << 30, 1);
    // ScrollTo applies the same limits itself, so callers may pass a target far outside the
    // document.
    EXPECT_EQ(sheet.GetOrigin(), (Point{maxX, maxY}));

    // Zoomed far out the document is smaller than the window: 0 on both axes.
    ASSERT_EQ(sheet.GetCanvas()->SetScale(50, 50), 1);
    // The scale is per mille, so 50 shows the document at 5 %.
    EXPECT_EQ(sheet.ClampScroll(300, 300), (Point{0, 0}));
}

TEST_F(VireSheetTest, ZoomToANarrowRectangleStopsAtEightThousandPerMille) {
    CVireSheet& sheet = Sheet();
    const DrawHint paper{0, 0};
    // The rectangle is 10 units wide, about 3 pixels even at 8000 per mille, so filling the window
    // would need a far larger scale and the limit decides.
    EXPECT_EQ(sheet.FitScaleToWidth(&paper, Rect{1000, 1000, 1010, 1200}, 1), 1);
    EXPECT_EQ(sheet.GetScale(), (std::pair{8000, 8000}));
    // A rectangle without width changes nothing.
    EXPECT_EQ(sheet.FitScaleToWidth(&paper, Rect{1000, 1000, 1000, 1200}, 0), 0);
    // The failed call must leave the scale of the earlier zoom in place.
    EXPECT_EQ(sheet.GetScale().first, 8000);
}

TEST_F(VireSheetTest, APaintAfterPaintingWasSwitchedOffIsSkippedOnce) {
    auto* sheet = new CountingSheet(FirstTile().GetViewPacket());
    ASSERT_EQ(sheet->Create(Rect{0, 0, 100, 80}, FirstTile().GetHandle(), 430), 1);
    PumpMessages();
    // Creation may bring a paint of its own; it is pumped out and the counter cleared, so that
    // only the requests below count.
    sheet->paints = 0;
    sheet->SetPaintEnabled(false);
    ASSERT_TRUE(plat::win::InvalidateRect(sheet->GetHandle(), nullptr));
    PumpMessages();
    EXPECT_EQ(sheet->paints, 0);
    // Switching off holds for a single paint: the one that is skipped switches painting on again.
    EXPECT_TRUE(sheet->IsPaintEnabled());
    // The skipped paint is not made up for later, so a new request is needed before the counter
    // moves.
    ASSERT_TRUE(plat::win::InvalidateRect(sheet->GetHandle(), nullptr));
    PumpMessages();
    EXPECT_EQ(sheet->paints, 1);
}

TEST_F(VireSheetTest, APaintPlacesACaretLeftToItsNextReaderFirst) {
    CVireSheet& sheet = Sheet();
    CEditCaret& caret = EditRoot().GetCaretAsPlaced();
    // The reference is taken first and the placement deferred afterwards, with no other use of the
    // caret in between, so it is the paint that clears the flag.
    caret.DeferPlacement();
    ASSERT_TRUE(plat::win::InvalidateRect(sheet.GetHandle(), nullptr));
    PumpMessages();
    EXPECT_FALSE(caret.IsPlacementDeferred());
}

TEST_F(VireSheetTest, PartnerPanesFollowTheSheet) {
    CVireSheet& sheet = Sheet();
    // A pane serving the sheet, and one serving another sheet.
    CTilePane* panes[2] = {new CTilePane(FirstTile().GetViewPacket()), new CTilePane(FirstTile().GetViewPacket())};
    // The first pane keeps its default partner, which is this sheet; 405 ties the second to a
    // different one.
    panes[1]->SetPartnerId(405);
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(panes[i]->CreateWindowObject(u"Pane", kSheetWindowStyle, Rect{0, 0, 20, 20}, FirstTile().GetHandle(),
                                                 431 + i));
        ASSERT_EQ(panes[i]->RecreateCanvas(), 1);
    }
    sheet.ScrollTo(40, 60, 1);
    const Point origin = sheet.GetOrigin();
    // If the sheet had not moved, the first pane would match it at 0, 0 without having followed.
    // The origin is read back because ScrollTo may limit the target.
    ASSERT_NE(origin, (Point{0, 0}));
    EXPECT_EQ(panes[0]->GetOrigin(), origin);
    EXPECT_EQ(panes[1]->GetOrigin(), (Point{0, 0}));
}

TEST_F(VireSheetTest, CaretIsVisibleOnlyWithBothCornersInTheClientArea) {
    CVireSheet& sheet = Sheet();
    // The caret record belongs to the shared tile information, so the sheet's tile is made the
    // active one before the caret is set.
    TileInfo().SetActiveTile(&FirstTile());
    DrawHint page;
    sheet.GetCurrentPage(page);
    const Rect client = plat::win::GetClientRect(sheet.GetHandle()).value();
    Point topLeft;
    ASSERT_EQ(sheet.DeviceToPagePoint(&page, client.left + 10, client.top + 10, topLeft), 1);
    // The first caret starts 10 pixels inside the client and fits. The second has the same corner,
    // but 400000 units of height put its lower corner far below the window. The third starts 2000
    // units further left, about 75 pixels at 100 %, and so begins outside.
    const struct {
        Point at;
        Size size;
        bool visible;
    } cases[] = {{topLeft, {100, 400}, true}, {topLeft, {100, 400000}, false}, {{topLeft.x - 2000, topLeft.y}, {100, 400}, false}};
    for (const auto& c : cases) {
        CSheetCaret& caret = TileInfo().GetCaret();
        caret.docX = c.at.x;
        caret.docY = c.at.y;
        caret.reqWidth = c.size.width;
        caret.reqHeight = c.size.height;
        EXPECT_EQ(sheet.IsCaretVisible(), c.visible) << c.at.x << "," << c.size.height;
    }
}

}  // namespace
}  // namespace vlk
