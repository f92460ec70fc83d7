// The ruler titles of the draft view: with line numbers and line pitches on, the tile heads
// them with "Line" and the pitch unit over a raised frame; the pitch title follows a change of
// the unit, and a title repaints when the tile's painting resumes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/print/draft_column_labels.h"
#include "control/window/sheets/draft_ruler_title.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/window_object.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

// Drives real title and ruler windows through a tile and judges them by the pixels they leave and
// by their update regions. The fixture switches the titles on and goes to the draft screen; the
// tests then look the windows up by pane id. A test fills a window with the colour below, lets
// painting run and counts what survived, so any pixel still in this colour was never painted. The
// colour must differ from the button face and keep its top byte zero, because the counts compare
// only the low 24 bits.
constexpr gfx::Colour kUnpainted = 0x123456;

class DraftRulerTitleTest : public testing::PaneFixture {
protected:
    // The settings are changed on a copy and handed back through SetTileViewSettings, then the
    // screen type is switched and the message queue is run, so the tests start from finished
    // windows. The early return is needed because a fatal assertion in the base SetUp leaves only
    // that function, and the tile might not exist.
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Draft().draftFlags |= kDraftLineNumber | kDraftLinePitch;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
    }
    win::WindowHandle Title(int32_t id) { return win::GetDlgItem(FirstTile().GetHandle(), id); }
    // Paints over the client area through a window DC, which puts nothing in the update region; a
    // caller must bring about the repaint itself.
    void Fill(win::WindowHandle window) {
        auto dc = win::WindowDC::Get(window);
        ASSERT_TRUE(dc->GetDevice().FillRect(*win::GetClientRect(window), kUnpainted));
    }
    // How many client pixels have each colour: the unpainted ones, the frame's face, the rest.
    struct Pixels {
        int32_t unpainted = 0;
        int32_t face = 0;
        int32_t other = 0;
    };
    // Flush comes before the reads so that drawing still queued reaches the surface. The surface
    // may hold more than this window, so view.offset moves client coordinates to surface
    // coordinates. A pixel is tested for the unpainted colour first, then for the face, and falls
    // into the rest otherwise, so the three counts add up to the client area.
    Pixels Count(win::WindowHandle window) {
        auto dc = win::WindowDC::Get(window);
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        const auto client = win::GetClientRect(window);
        const gfx::Colour face = win::GetSysColor(win::COLOR_3DFACE) & 0xFFFFFF;
        Pixels pixels;
        for (int32_t y = 0; y < client->bottom; ++y) {
            for (int32_t x = 0; x < client->right; ++x) {
                const gfx::Colour colour = view.surface->ColourAt({view.offset.x + x, view.offset.y + y}) & 0xFFFFFF;
                ++(colour == kUnpainted ? pixels.unpainted : colour == face ? pixels.face : pixels.other);
            }
        }
        return pixels;
    }
    // Applies the pitch unit with painting suspended or not.
    void ApplyDraft(bool suspended, int32_t pitchUnit) {
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Current().markFlags = suspended ? settings.Current().markFlags | 0x20000 : settings.Current().markFlags & ~0x20000u;
        settings.Draft().linePitchUnit = pitchUnit;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
    }
};

TEST_F(DraftRulerTitleTest, TitlesDrawARaisedFrameWithTheirTextAndTheSpaceTitleOnlyTheFrame) {
    const std::optional<gfx::Rect> rect = win::GetClientRect(Title(kPaneLineNumberTitle));
    ASSERT_TRUE(rect);
    ASSERT_GT(rect->bottom, 8);
    ASSERT_NE(dynamic_cast<CALineNoRulerTitle*>(win::WindowObject::FromHandle(Title(kPaneLineNumberTitle))), nullptr);
    for (const int32_t id : {kPaneLineNumberTitle, kPaneLineFeedTitle, kPaneSpaceTitle}) {
        SCOPED_TRACE(id);
        Fill(Title(id));
        // WM_PAINT is sent, not posted, so painting is over before the pixels are counted.
        win::SendMessage(Title(id), win::WM_PAINT, 0, 0);
        const Pixels pixels = Count(Title(id));
        EXPECT_EQ(pixels.unpainted, 0);
        EXPECT_GT(pixels.face, 0);
        const int32_t width = win::GetClientRect(Title(id))->right;
        // The frame's edges: three rows and one column, plus the text's glyphs.
        const int32_t edges = 4 * width;
        if (id == kPaneSpaceTitle) {
            EXPECT_LE(pixels.other, edges) << "no text";
        } else {
            EXPECT_GT(pixels.other, edges) << "the text";
        }
    }
}

TEST_F(DraftRulerTitleTest, ThePitchTitleFollowsTheUnitAndTitlesRepaintWhenPaintingResumes) {
    auto* feed = dynamic_cast<CALineFeedRulerTitle*>(win::WindowObject::FromHandle(Title(kPaneLineFeedTitle)));
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->GetPitchUnit(), kPitchUnitMillimetre);
    ApplyDraft(false, kPitchUnitInch);
    // The title is looked up again because applying settings may replace the window, which would
    // leave the earlier pointer dangling.
    feed = dynamic_cast<CALineFeedRulerTitle*>(win::WindowObject::FromHandle(Title(kPaneLineFeedTitle)));
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->GetPitchUnit(), kPitchUnitInch);

    // A title repaints when the packet before had painting suspended and the new one has not.
    struct Case {
        bool before;
        bool now;
        bool repaints;
    };
    // Only suspended before and not suspended now asks for a repaint; the other three combinations
    // must leave the title alone.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}, Case{false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.before << c.now);
        ApplyDraft(c.now, kPitchUnitInch);
        // The old packet is a clone of the one just applied, with only the suspend bit rewritten,
        // so nothing else can account for a repaint. For {true, false} the tile's own packet has
        // the bit clear and the clone has it set.
        std::unique_ptr<CTilePacket> old = FirstTile().GetPacket().Clone();
        CViewSettings& oldSettings = *dynamic_cast<CVireViewPacket&>(*old).GetViewSettings();
        oldSettings.Current().markFlags = c.before ? oldSettings.Current().markFlags | 0x20000 : oldSettings.Current().markFlags & ~0x20000u;
        auto* title = dynamic_cast<CARulerTitle*>(win::WindowObject::FromHandle(Title(kPaneLineNumberTitle)));
        ASSERT_NE(title, nullptr);
        // ApplyDraft may itself have invalidated the title. Emptying the update region here, after
        // it and before the direct call, means that whatever is found later came from
        // OnSettingsChanged.
        ASSERT_TRUE(win::ValidateRect(title->GetHandle(), nullptr));
        EXPECT_EQ(title->OnSettingsChanged(*old), 1);
        const std::optional<gfx::Rect> update = win::GetUpdateRect(title->GetHandle());
        // A missing update rectangle and an empty one both count as no repaint.
        EXPECT_EQ(update.has_value() && !update->IsEmpty(), c.repaints);
    }
}

TEST_F(DraftRulerTitleTest, TheHorizontalRulersMarkersGoOnTheTileWithTheTitlesEdgesRepaintedFirst) {
    auto& ruler = *dynamic_cast<CVireRulerGauge*>(FirstTile().GetPane(kPaneHRuler));
    const win::WindowHandle title = Title(kPaneLineNumberTitle);
    ASSERT_NE(title, 0U);
    // What a marker that stood over the title's right end left there goes when the ruler paints.
    const gfx::Rect client = *win::GetClientRect(title);
    {
        auto dc = win::WindowDC::Get(title);
        ASSERT_TRUE(dc->GetDevice().FillRect({client.right - 6, 0, client.right, client.bottom}, kUnpainted));
    }
    // Proves that the six columns were really spoilt; without it the zero expected below could
    // pass for nothing.
    ASSERT_GT(Count(title).unpainted, 0);
    // Only the ruler is invalidated, not the title, so the title's edge has to be restored as part
    // of the ruler's painting.
    static_cast<void>(win::InvalidateRect(ruler.GetHandle(), nullptr));
    PumpMessages();
    EXPECT_EQ(Count(title).unpainted, 0);
    // The start indent's picture stands where the marker is, in the character colour, reaching
    // over the ruler's left neighbour.
    ruler.Refresh(0, 0, 1);
    PumpMessages();
    CRulerMarker lower;
    ASSERT_TRUE(ruler.GetMarker(ruler_marker::kLowerStart, 0, lower));
    ASSERT_LT(lower.rect.left, 0) << "the marker overhangs the ruler";
    const gfx::Colour character = FirstTile().GetViewPacket()->GetViewSettings()->GetCharColor(kTargetCurrent) & 0xFFFFFF;
    // The marker's rectangle is in ruler client coordinates, while the pixels are read through the
    // tile's DC. The ruler's origin is therefore taken to the screen and back into the tile, and
    // added to each point.
    const gfx::Point corner = *win::ScreenToClient(FirstTile().GetHandle(), *win::ClientToScreen(ruler.GetHandle(), {0, 0}));
    auto dc = win::WindowDC::Get(FirstTile().GetHandle());
    const gfx::SurfaceView view = dc->GetSurface();
    view.surface->Flush();
    int32_t inside = 0;
    int32_t outside = 0;
    for (int32_t x = lower.rect.left; x < lower.rect.right; ++x) {
        for (int32_t y = lower.rect.top; y < lower.rect.bottom; ++y) {
            const gfx::Point at{view.offset.x + corner.x + x, view.offset.y + corner.y + y};
            // A negative x lies left of the ruler, over its neighbour. With a marker from -4 to 5,
            // columns -4 to -1 count as outside and 0 to 4 as inside.
            if ((view.surface->ColourAt(at) & 0xFFFFFF) == character) ++(x < 0 ? outside : inside);
        }
    }
    // At least six pixels in the character colour are required on both sides, so a marker clipped
    // at the ruler's left edge fails.
    EXPECT_GT(inside, 5);
    EXPECT_GT(outside, 5);
}

}  // namespace
}  // namespace vlk
