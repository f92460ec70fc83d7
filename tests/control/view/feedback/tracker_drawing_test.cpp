// Feedback marks on the sheets: exclusive-or drawing (showing twice draws once, hiding restores
// the pixels, an update redraws only what changed), the list's suppressed flag, tiles whose
// painting is suspended, the pages a primitive is drawn on, and the shared attributes.

#include <gtest/gtest.h>

#include "control/view/feedback/band_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/feedback/zoom_tracker.h"
#include "tests/support/bitmap_mark_sheets.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

// Two tiles showing the same page at the same origin, so a mark drawn in both must give equal
// pictures. The sheets handed out point at the members, so a TwoTiles has to be declared before
// the list that uses it.
struct TwoTiles {
    TwoTiles() {
        first.ShowPage(0, {0, 0});
        second.ShowPage(0, {0, 0});
    }
    std::unique_ptr<FakeMarkSheets> Sheets() { return std::make_unique<FakeMarkSheets>(std::vector{&first, &second}); }
    FakeMarkSheet first{1};
    FakeMarkSheet second{2};
};

// The empty clip sets no bounds, so a band on page 0 keeps its full size.
const CTrackShape kWholePage[] = {{{}, DrawHint{0, 0}}};

CABandTracker* MakeBand(CATrackerList& list) { return dynamic_cast<CABandTracker*>(list.Create(404, kBandMark)); }

TEST(TrackerDrawing, ShowingTwiceDrawsOnceAndHidingRestoresThePixelsInEveryTile) {
    TwoTiles tiles;
    CATrackerList list(nullptr, tiles.Sheets());
    CABandTracker* band = MakeBand(list);
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->SetBand({20, 30, {0, 0}}, {120, 90, {0, 0}}, kWholePage), 1);
    EXPECT_EQ(tiles.first.Inked(), 0);  // hidden marks draw nothing

    band->Show();
    const auto shown = tiles.first.Picture();
    EXPECT_GT(tiles.first.Inked(), 0);
    EXPECT_EQ(tiles.second.Picture(), shown);
    EXPECT_NE(tiles.first.At(20, 60), gfx::kWhite);  // the outline, inverted
    EXPECT_EQ(tiles.first.At(70, 60), gfx::kWhite);  // a hollow inside
    // Drawing is exclusive-or, so a second real drawing would wipe the band out; an unchanged
    // picture proves that the call was skipped.
    band->Show();
    EXPECT_EQ(tiles.first.Picture(), shown);

    // Moving a shown band leaves exactly the new band on screen.
    ASSERT_EQ(band->SetBand({50, 40, {0, 0}}, {150, 140, {0, 0}}, kWholePage), 1);
    // Hiding erases only the current band. Ink left after it would belong to the first band, not
    // taken off when SetBand moved it.
    band->Hide();
    EXPECT_EQ(tiles.first.Inked(), 0);
    EXPECT_EQ(tiles.second.Inked(), 0);
    band->Show();
    const auto moved = tiles.first.Picture();
    band->Hide();
    // Both changes are made while the band is hidden. Had either drawn anything, its pixels would
    // show up in the comparison with the earlier picture.
    ASSERT_EQ(band->SetBand({20, 30, {0, 0}}, {120, 90, {0, 0}}, kWholePage), 1);
    ASSERT_EQ(band->SetBand({50, 40, {0, 0}}, {150, 140, {0, 0}}, kWholePage), 1);
    band->Show();
    EXPECT_EQ(tiles.first.Picture(), moved);
    band->Hide();
    // A second Hide must not draw either, or exclusive-or would bring the band back.
    band->Hide();
    EXPECT_EQ(tiles.first.Inked(), 0);
}

TEST(TrackerDrawing, RemovingAShownMarkErasesIt) {
    TwoTiles tiles;
    CATrackerList list(nullptr, tiles.Sheets());
    CABandTracker* band = MakeBand(list);
    ASSERT_EQ(band->SetBand({20, 30, {0, 0}}, {120, 90, {0, 0}}, kWholePage), 1);
    band->Show();
    ASSERT_GT(tiles.first.Inked(), 0);
    // Removal has to erase first, since no mark is left afterwards to draw over the same pixels
    // again. The pointer is not used after this call.
    EXPECT_EQ(list.Remove(band), 1);
    EXPECT_EQ(tiles.first.Inked(), 0);
    EXPECT_EQ(tiles.second.Inked(), 0);
}

TEST(TrackerDrawing, SuppressedMarksAndSuspendedTilesDrawNothing) {
    TwoTiles tiles;
    CATrackerList list(nullptr, tiles.Sheets());
    (void)list.SetSuppressed(1);
    CABandTracker* band = MakeBand(list);
    ASSERT_EQ(band->SetBand({20, 30, {0, 0}}, {120, 90, {0, 0}}, kWholePage), 1);
    band->Show();
    EXPECT_EQ(tiles.first.Inked(), 0);
    // Hidden again before the flag is cleared, so that the next Show is a real change from hidden
    // to shown and not a repeated call.
    band->Hide();
    (void)list.SetSuppressed(0);

    // The flag belongs to one tile's view; the first tile goes on drawing.
    tiles.second.ViewSettings().Current().markFlags |= kTrackerPaintSuspended;
    band->Show();
    EXPECT_GT(tiles.first.Inked(), 0);
    EXPECT_EQ(tiles.second.Inked(), 0);
}

TEST(TrackerDrawing, TheZoomMarkDrawsInTheActiveTileOnlyAndRefusesCornersOnTwoPages) {
    TwoTiles tiles;
    CATrackerList list(nullptr, tiles.Sheets());
    auto* zoom = dynamic_cast<CAZoomTracker*>(list.Create(404, kZoomMark));
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->SetZoomRect({10, 10, {0, 0}}, {110, 60, {0, 0}}), 1);
    zoom->Show();
    EXPECT_GT(tiles.first.Inked(), 0);
    EXPECT_EQ(tiles.second.Inked(), 0);
    const auto before = tiles.first.Picture();
    // The corners name pages 0 and 1. The refusal leaves the shown mark as it was, with neither an
    // erase nor a redraw.
    EXPECT_EQ(zoom->SetZoomRect({10, 10, {0, 0}}, {200, 200, {0, 1}}), 0);
    EXPECT_EQ(tiles.first.Picture(), before);
    ASSERT_EQ(zoom->PrimitiveCount(), 6);
    EXPECT_EQ(zoom->Primitive(4)->GetBounds(), (gfx::Rect{10, 10, 110, 60}));  // a diagonal
}

TEST(TrackerDrawing, PagesOfAPrimitiveByScope) {
    // The last entry has the same page number as the mark's own page but another first field,
    // which tells a match on the whole hint from a match on the number.
    const std::vector<DrawHint> visible = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 3}};
    struct Case {
        int32_t scope;
        std::vector<int32_t> pages;
    };
    // Scope 0 gives the mark's own page alone, so {1, 3} stays out. Scope 1 takes the page numbers
    // of equal parity, 1, 3 and 5, and here {1, 3} counts too. Scope 2 takes all visible pages,
    // and values outside 0 to 2 select none.
    const Case cases[] = {{0, {3}}, {1, {1, 3, 5, 3}}, {2, {1, 2, 3, 4, 5, 3}}, {3, {}}, {-1, {}}};
    for (const Case& c : cases) {
        std::vector<DrawHint> out;
        CATracker::SelectPages(visible, DrawHint{0, 3}, c.scope, out);
        std::vector<int32_t> pages;
        for (const DrawHint& page : out) pages.push_back(page.page);
        EXPECT_EQ(pages, c.pages) << "scope " << c.scope;
    }
}

TEST(TrackerDrawing, ScopeOneDrawsOnEveryPageOfTheParityOutsideTheDraftView) {
    FakeMarkSheet sheet(1);
    // Pages stand side by side, a hundred apart: page 1 starts at x = 0 and page 3 at 200, so the
    // band's left edge at 10 lands on 10 and 210.
    for (int32_t page = 1; page <= 4; ++page) sheet.ShowPage(page, {(page - 1) * 100, 0});
    CATrackerList list(nullptr, std::make_unique<FakeMarkSheets>(std::vector{&sheet}));
    CABandTracker* band = MakeBand(list);
    const CTrackShape third[] = {{{}, DrawHint{0, 3}}};
    ASSERT_EQ(band->SetBand({10, 10, {0, 3}}, {50, 50, {0, 3}}, third), 1);
    ASSERT_EQ(band->SetPageScope(1), 1);
    band->Show();
    EXPECT_NE(sheet.At(10, 30), gfx::kWhite);   // page 1
    EXPECT_EQ(sheet.At(110, 30), gfx::kWhite);  // page 2
    EXPECT_NE(sheet.At(210, 30), gfx::kWhite);  // page 3
    // Hidden before the view changes, so that the erase runs over the same pages as the drawing
    // did.
    band->Hide();
    sheet.ViewSettings().SetScreenType(0);  // the draft view: its own page only
    band->Show();
    EXPECT_EQ(sheet.At(10, 30), gfx::kWhite);
    EXPECT_NE(sheet.At(210, 30), gfx::kWhite);
}

TEST(TrackerDrawing, AttributesAndKinds) {
    // A list without sheets is enough here, as attributes and kinds are read without drawing.
    CATrackerList list(nullptr);
    CABandTracker* band = MakeBand(list);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetMode()->rasterOp, 0x66);
    // Exclusive-or with a white pen inverts each pixel it touches, so the mark shows on white
    // paper.
    EXPECT_EQ(band->GetPen()->colour, 0xFFFFFFu);
    EXPECT_EQ(band->GetBrush()->colour, 0xFBFFFFu);
    EXPECT_TRUE(band->GetBrush()->hollow);
    for (const int32_t kind : {1, 2, 4, 5, 7, 8}) EXPECT_EQ(list.Create(404, kind)->GetKind(), kind);
    // The range highlight is the window layer's; nothing else is a kind.
    for (const int32_t kind : {6, 0, 10, -1}) EXPECT_EQ(list.Create(404, kind), nullptr) << kind;
}

}  // namespace
}  // namespace vlk::testing
