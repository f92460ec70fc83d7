/*
 * Paints the page background onto a real bitmap and reads single pixels back to tell desk, paper,
 * edge band and cut edge apart. The fixture ties together a bitmap, a canvas at a given zoom, a
 * row of three papers and a pass that points at them all. A test calls SetUpAt first, adjusts the
 * settings, draws an area in logical units and compares device pixels. Separate tests cover the
 * width of the cut edge and the palette form of colours.
 */
#include "control/view/paint/paint_background.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/utility_colours.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Differs from the colours the tests expect to be painted, so a pixel that still shows it was not
// touched.
constexpr gfx::Colour kMarker = 0x123456;

// Three A4 papers, none in a spread.
class ThreePapers final : public IArrangedPapers {
public:
    // Sizes are in hundredths of a millimetre, 21000 by 29700 for A4. A paper outside 0 to 2
    // returns false and leaves the slot as it was.
    bool MeasurePaper(int32_t paper, uint32_t, PaperSlot& slot) override {
        if (paper < 0 || paper > 2) return false;
        slot = {paper, 0, 21000, 29700, 0, 0};
        return true;
    }
    PaperSpread SpreadOf(int32_t) override { return {}; }
    int32_t EndOfTextPaper() override { return 2; }
};

// A canvas at a zoom over a 24-bit bitmap that starts in a marker colour; the papers stand in a
// row with 10 mm between them, the surface's (0, 0) at the top-left pixel.
class BackgroundFixture : public ::testing::Test {
protected:
    // Must run before the other helpers, which use the canvas and the arrangement it prepares. It
    // returns void because the ASSERT macros leave through a plain return; the helpers that return
    // a value use EXPECT instead.
    void SetUpAt(int32_t perMille, uint32_t keptSides) {
        bitmap_ = gfx::CreateBitmapDevice({0, 0, kWidth, kHeight}, 24, kMarker);
        ASSERT_NE(bitmap_, nullptr);
        const gfx::Size size{kWidth, kHeight};
        ASSERT_TRUE(canvas_.Open(&size, nullptr));
        ASSERT_TRUE(canvas_.AttachDC({bitmap_.get(), {bitmap_->Pixels(), {0, 0}, bitmap_->Pixels()->Bounds()}}));
        ASSERT_TRUE(canvas_.SetMapping(kMappingHundredthMm));
        ASSERT_TRUE(canvas_.SetScale(perMille, perMille));
        // The three papers stay in one row: 3 x 21000 plus gaps of 1000 is far below the wrap
        // extent of 200000.
        arrangement_ = std::make_unique<CRowArrangement>(papers_);
        (void)arrangement_->SetGaps(1000, 1000);
        (void)arrangement_->SetWrapExtent(200000);
        (void)arrangement_->SetKeptSides(keptSides);
        // The pass holds pointers to the fixture's members, so settings changed after this call
        // still reach the drawing. The kept sides go to both the arrangement and the pass, so that
        // layout and painting agree on them.
        pass_ = {&canvas_, bitmap_.get(), &settings_, arrangement_.get(), nullptr, keptSides, 1024, 768};
    }
    gfx::Colour At(gfx::Point p) const {
        bitmap_->Pixels()->Flush();
        return bitmap_->Pixels()->ColourAt(p);
    }
    // Takes the paper's rectangle from the arrangement and converts it through the canvas, so
    // tests find their pixels at any zoom without fixed numbers.
    gfx::Rect PaperOnDevice(int32_t paper) {
        CALayoutRect rect;
        CALayoutPoint offset;
        EXPECT_TRUE(arrangement_->GetPaperRect(paper, rect, offset));
        gfx::Rect device;
        EXPECT_TRUE(canvas_.LogicalToDeviceRect({rect.Left, rect.Top, rect.Right, rect.Bottom}, device));
        return device;
    }
    gfx::Rect WholeArea() {
        gfx::Rect logical;
        EXPECT_TRUE(canvas_.DeviceToLogicalRect({0, 0, kWidth, kHeight}, logical));
        return logical;
    }

    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kHeight = 768;
    std::unique_ptr<gfx::Device> bitmap_;
    CRirCanvas canvas_;
    ThreePapers papers_;
    std::unique_ptr<CPageArrangement> arrangement_;
    CViewSettings settings_;
    BackgroundPass pass_;
};

TEST_F(BackgroundFixture, DeskBetweenPapersAndPaperColourAtTheirCentresAtHalfSize) {
    SetUpAt(500, kKeepAll);
    settings_.Image().paperColor = 0xF0FFFF;
    (void)DrawBackground(pass_, WholeArea(), true, false);
    const gfx::Colour desk = gfx::UtilityColour(gfx::kUtilityColourDesk);
    const gfx::Rect first = PaperOnDevice(0), second = PaperOnDevice(1);
    ASSERT_LT(first.right, second.left);
    // At half size 100 units are about 1.9 pixels, so two papers of about 397 pixels and a gap of
    // about 19 fit into the 1024 pixels. Otherwise the sampled centre of the second paper could
    // lie outside the bitmap.
    ASSERT_LT(second.right, kWidth);
    for (const gfx::Rect& paper : {first, second}) {
        EXPECT_EQ(At({(paper.left + paper.right) / 2, (paper.top + paper.bottom) / 2}), 0xF0FFFFu);
    }
    EXPECT_EQ(At({(first.right + second.left) / 2 + 1, (first.top + first.bottom) / 2}), desk);
    // Nothing is left of the marker: the whole area is desk, paper or edge band.
    bitmap_->Pixels()->Flush();
    // Samples a grid of 110 by 147 points instead of all pixels, and stops at the first one left
    // unpainted rather than reporting thousands.
    for (int32_t y = 0; y < kHeight; y += 7) {
        for (int32_t x = 0; x < kWidth; x += 7) ASSERT_NE(At({x, y}), kMarker) << x << "," << y;
    }
    // The edge band (the character colour) lies right of the paper below its corner.
    EXPECT_EQ(At({first.right, first.top + 10}), 0u);
    EXPECT_EQ(At({first.right, first.top}), desk);
}

TEST_F(BackgroundFixture, AreaInsideOnePaperGetsNoDesk) {
    SetUpAt(1000, kKeepAll);
    const gfx::Rect paper = PaperOnDevice(0);
    gfx::Rect logical;
    ASSERT_TRUE(
        canvas_.DeviceToLogicalRect({paper.left + 50, paper.top + 50, paper.left + 150, paper.top + 150}, logical));
    (void)DrawBackground(pass_, logical, true, false);
    // The right and bottom edges are exclusive, so 149 is the last pixel inside the area of 100 by
    // 100. The points at 45 and 155 lie outside it but still on the paper, and must keep the
    // marker.
    for (const gfx::Point p :
         {gfx::Point{paper.left + 50, paper.top + 50}, gfx::Point{paper.left + 149, paper.top + 149}}) {
        EXPECT_EQ(At(p), 0xFFFFFFu) << p.x << "," << p.y;
    }
    for (const gfx::Point p :
         {gfx::Point{paper.left + 45, paper.top + 100}, gfx::Point{paper.left + 100, paper.top + 155}}) {
        EXPECT_EQ(At(p), kMarker) << p.x << "," << p.y;
    }
}

TEST_F(BackgroundFixture, CutEdgesOfPapersWithCutMargins) {
    SetUpAt(500, 0);
    settings_.Current().betweenLineColor = 0x0000FF;
    (void)DrawBackground(pass_, WholeArea(), true, false);
    const gfx::Rect paper = PaperOnDevice(0);
    const gfx::Size cut = CutEdgeWidths(canvas_, 0);
    // The paper area reaches 100 units past the left and the bottom; the cut edges lie there.
    CALayoutRect rect;
    CALayoutPoint offset;
    ASSERT_TRUE(arrangement_->GetPaperRect(0, rect, offset));
    gfx::Rect reach;
    ASSERT_TRUE(
        canvas_.LogicalToDeviceRect({rect.Left - 100, rect.Top - 300, rect.Right + 300, rect.Bottom + 100}, reach));
    // With a cut edge n pixels high, the rows from reach.bottom - n to reach.bottom - 1 show the
    // line colour, and the row at reach.bottom - 1 - n is the first one of plain paper.
    EXPECT_EQ(At({(paper.left + paper.right) / 2, reach.bottom - 1}), 0x0000FFu);
    EXPECT_EQ(At({(paper.left + paper.right) / 2, reach.bottom - 1 - cut.height}), 0xFFFFFFu);
    EXPECT_EQ(At({reach.left, (paper.top + paper.bottom) / 2}), 0x0000FFu);
}

TEST_F(BackgroundFixture, WithoutThePaperAreaEverythingIsDesk) {
    SetUpAt(500, kKeepAll);
    settings_.Image().pageDeco &= ~kDecoPaperArea;
    (void)DrawBackground(pass_, WholeArea(), true, false);
    const gfx::Rect paper = PaperOnDevice(0);
    EXPECT_EQ(At({(paper.left + paper.right) / 2, (paper.top + paper.bottom) / 2}),
              gfx::UtilityColour(gfx::kUtilityColourDesk));
    // And without background painting nothing at all.
    settings_.Image().markFlags &= ~0x1000u;
    // The paper area is switched on again so that the cleared background flag alone explains why
    // nothing is painted.
    settings_.Image().pageDeco |= kDecoPaperArea;
    // Brings the marker back, because the first drawing left desk colour on the whole bitmap.
    bitmap_->Pixels()->FillRect(bitmap_->Pixels()->Bounds(), kMarker);
    (void)DrawBackground(pass_, WholeArea(), true, false);
    EXPECT_EQ(At({(paper.left + paper.right) / 2, (paper.top + paper.bottom) / 2}), kMarker);
}

// The canvas has a size, a mapping and a scale but no bitmap, which is enough to convert widths.
// An edge of 100 units is about 0.38 pixels at scale 100 and is raised to 1; at 1000 it is about
// 3.8 and is held at 3.
TEST(CutEdgeWidthTest, ClampedToOneToThreePixels) {
    CRirCanvas canvas;
    const gfx::Size size{100, 100};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    const struct {
        int32_t scale;
        uint32_t kept;
        gfx::Size expected;
    } cases[] = {
        {100, 0, {1, 1}},                                       // 100 units well under a pixel
        {500, kKeepTop, {2, 2}},                                // about 1.9 pixels
        {1000, 0, {3, 3}},                                      // about 3.8 pixels
        {4000, 0, {3, 3}},       {4000, kKeepAll, {100, 100}},  // no cut edge: the logical widths
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(canvas.SetScale(c.scale, c.scale));
        EXPECT_EQ(CutEdgeWidths(canvas, c.kept), c.expected) << c.scale;
    }
}

TEST(PaletteAdjustedTest, PaletteFormOnlyWhereTheDeviceShowsTheColourAsIs) {
    // An 8-bit device shows palette entries; a 24-bit one every colour.
    auto eight = gfx::CreateBitmapDevice({0, 0, 4, 4}, 8, gfx::kWhite);
    auto full = gfx::CreateBitmapDevice({0, 0, 4, 4}, 24, gfx::kWhite);
    ASSERT_NE(eight, nullptr);
    ASSERT_NE(full, nullptr);
    // Selected into both devices, so the difference in results comes from their colour depth.
    // White is an entry of the standard palette and the marker is not, so on the 8-bit device only
    // white takes the palette-relative form and the marker comes back unchanged.
    const gfx::Palette palette = gfx::Palette::Standard();
    (void)eight->SelectPalette(&palette);
    (void)full->SelectPalette(&palette);
    EXPECT_EQ(PaletteAdjusted(*eight, gfx::kWhite), gfx::PaletteRelative(gfx::kWhite));
    EXPECT_EQ(PaletteAdjusted(*eight, kMarker), kMarker);
    EXPECT_EQ(PaletteAdjusted(*full, kMarker), gfx::PaletteRelative(kMarker));
}

}  // namespace
}  // namespace vlk
