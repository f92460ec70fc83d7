/*
 * Checks the pixel rectangles that a view packet gives its panes for a tile of known size. Lay
 * puts the settings into the packet, has it build the list of pane ids and fills the tile inputs,
 * and R then asks the packet for one pane at a time, so Lay has to run before R. Scroll bar sizes
 * come from system metrics that the fixture fixes, which makes the expected numbers independent of
 * the machine. The last tests feed extreme heights and widths to exercise the limits of the
 * arithmetic.
 */
#include "control/view/panes/pane_rects.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/vire_view_packet.h"
#include "platform/win/system_settings.h"

namespace vlk {
namespace {

using plat::gfx::Rect;

constexpr int32_t kVs = 17;  // vertical scroll bar width
constexpr int32_t kHs = 15;  // horizontal scroll bar height
constexpr int32_t kFont = 12;
// Width of a draft side column for this font: (12 + 2) / 2 is 7, times 6 gives 42 pixels.
constexpr int32_t kColumn = 6 * ((kFont + 2) / 2);

class PaneRects : public testing::Test {
protected:
    void SetUp() override {
        plat::win::SetSystemMetric(plat::win::SM_CXVSCROLL, kVs);
        plat::win::SetSystemMetric(plat::win::SM_CYHSCROLL, kHs);
    }
    // The metrics are set through free functions, outside the fixture, so they are reset here to
    // keep them from reaching other tests.
    void TearDown() override { plat::win::ResetSystemSettings(); }

    // The rectangles of the panes the settings ask for, in a tile of the given client size.
    void Lay(const CViewSettings& settings, int32_t width, int32_t height) {
        packet_.SetViewSettings(settings);
        // A failed ASSERT leaves only this helper, not the test that called it; tile_ would then
        // keep its earlier contents.
        ASSERT_EQ(packet_.BuildPaneIdList(ids_), 1);
        tile_ = {{0, 0, width, height}, ids_, -kFont};
    }
    Rect R(int32_t id) const {
        Rect rect;
        // The result code is dropped, so a pane without a rectangle can't be told apart here;
        // tests that care call GetPaneRect directly.
        static_cast<void>(packet_.GetPaneRect(id, tile_, rect));
        return rect;
    }

    CVireViewPacket packet_;
    std::vector<int32_t> ids_;
    TilePaneInputs tile_;
};

TEST_F(PaneRects, ImageViewPutsRulersAndScrollBarsAroundTheSheet) {
    Lay(CViewSettings(), 600, 400);
    EXPECT_EQ(R(kPaneHRuler), (Rect{21, 0, 600, 21}));
    EXPECT_EQ(R(kPaneLinkBox), (Rect{0, 0, 21, 21}));
    EXPECT_EQ(R(kPaneVRuler), (Rect{0, 21, 21, 400 - kHs}));
    EXPECT_EQ(R(kPaneBottomRuler), (Rect{0, 400 - kHs, 600, 400}));
    EXPECT_EQ(R(kPaneRightRuler), (Rect{600 - kVs, 19, 600, 400 - kHs + 1}));
    EXPECT_EQ(R(kPaneImageSheet), (Rect{21, 21, 600 - kVs, 400 - kHs}));
    Rect rect;
    // GetPaneRect answers 1 when it has no rectangle for the id and 0 when it has filled one in.
    EXPECT_EQ(packet_.GetPaneRect(419, tile_, rect), 1);
    EXPECT_EQ(packet_.GetPaneRect(kPaneImageSheet, tile_, rect), 0);
}

TEST_F(PaneRects, WithoutTheHorizontalRulerTheTileStartsTwoPixelsDown) {
    CViewSettings settings;
    settings.SetHRuler(0, kTargetCurrent);
    Lay(settings, 600, 400);
    EXPECT_EQ(R(kPaneImageSheet), (Rect{21, 2, 600 - kVs, 400 - kHs}));
}

TEST_F(PaneRects, RulersThatWouldTakeAFifthOfTheTileAreLeftOut) {
    // A ruler is 21 pixels thick and a fifth of 100 is 20, so both rulers drop out and the sheet
    // starts at the left edge.
    Lay(CViewSettings(), 100, 100);
    Rect rect;
    EXPECT_EQ(packet_.GetPaneRect(kPaneHRuler, tile_, rect), 1);
    EXPECT_EQ(packet_.GetPaneRect(kPaneVRuler, tile_, rect), 1);
    EXPECT_EQ(R(kPaneImageSheet).left, 0);
}

TEST_F(PaneRects, DraftColumnsAndFootnotePane) {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    settings.Draft().draftFlags = kDraftLineNumber | kDraftLinePitch | kDraftFootnotePane;
    settings.Draft().footnotePaneHeight = 100;
    Lay(settings, 800, 500);
    // With a 500 pixel tile this is 485; the footnote pane then takes 385 to 485 and the separator
    // the 6 pixels above it, 379 to 385.
    const int32_t rulerTop = 500 - kHs;
    EXPECT_EQ(R(kPaneHRuler), (Rect{37 + 2 * kColumn, 0, 800, 21}));
    EXPECT_EQ(R(kPaneFootnoteSeparator), (Rect{37, rulerTop - 106, 800, rulerTop - 100}));
    EXPECT_EQ(R(kPaneVRuler), (Rect{0, 21, 37, rulerTop - 100}));
    EXPECT_EQ(R(kPaneLineNumber), (Rect{37, 21, 37 + kColumn, rulerTop - 106}));
    EXPECT_EQ(R(kPaneLinePitch), (Rect{37 + kColumn, 21, 37 + 2 * kColumn, rulerTop - 106}));
    EXPECT_EQ(R(kPaneDraftMain), (Rect{37 + 2 * kColumn, 21, 800 - kVs, rulerTop - 106}));
    EXPECT_EQ(R(kPaneDraftFootnote), (Rect{37 + 2 * kColumn, rulerTop - 100, 800 - kVs, rulerTop}));
    EXPECT_EQ(R(kPaneFootnoteRightRuler), (Rect{800 - kVs, rulerTop - 100, 800, rulerTop}));
    EXPECT_EQ(R(kPaneLineNumberTitle), (Rect{37, 0, 37 + kColumn, 21}));
    EXPECT_EQ(R(kPaneSpaceTitle), (Rect{21, 0, 37, 21}));
}

TEST_F(PaneRects, FootnotePaneKeepsItsDistanceFromTheRuler) {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    settings.Draft().draftFlags = kDraftFootnotePane;
    settings.Draft().footnotePaneHeight = 2147483647;  // far beyond the tile
    settings.Draft().draftAuxLines = 2147483647;
    Lay(settings, 800, 500);
    // The oversized height is cut so that 64 pixels remain for the main pane below the 21 pixel
    // ruler: the separator runs from 85 to 91.
    EXPECT_EQ(R(kPaneFootnoteSeparator).top, 21 + 64);
    EXPECT_EQ(R(kPaneFootnoteSeparator).bottom, 21 + 70);
    EXPECT_EQ(R(kPaneDraftFootnote).top, 21 + 70);
    EXPECT_EQ(R(kPaneDraftMain).bottom, 21 + 64);
}

TEST_F(PaneRects, ExtremeStoredWordsStayInsideTheCoordinateRange) {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    settings.Draft().draftFlags = 0x1F;
    settings.Draft().draftAuxMode = 1;
    settings.Draft().draftAuxLines = 2147483647;
    settings.Draft().draftAuxWidth = -2147483647 - 1;
    settings.Draft().footnotePaneHeight = -2147483647 - 1;
    Lay(settings, 2147483647, 2147483647);
    // Has to follow Lay, which sets the font height back to -12.
    tile_.iconTitleFontHeight = -2147483647 - 1;
    for (int32_t id = kPaneHRuler; id <= kPaneFootnoteVRuler; ++id) {
        const Rect rect = R(id);
        EXPECT_LE(rect.top, 2147483647) << id;
    }
    EXPECT_EQ(R(kPaneAuxBand).bottom, 2147483647);
}

}  // namespace
}  // namespace vlk
