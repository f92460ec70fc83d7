// The draft view over a ruled-line table: the vertical ruler's line column shows the edges of
// the shown rows that carry lines, and a paint that holds the ruled lines back leaves them to the
// delayed pass, which draws them alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/tablerows/keisen_box_drawer.h"
#include "control/tablerows/keisen_make_operation.h"
#include "control/view/paint/paint_delay.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"
#include "tests/control/tablerows/grid_position.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

constexpr gfx::Colour kUnpainted = 0x123456;

class DraftTableTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        // Lines 1-3 (empty) become a table of two columns with lines along its top and bottom.
        SetBodyText(u"before\n\n\n\nafter\n");
        CKeisenMakeOperation make;
        make.Init(Control());
        int32_t traced = 0;
        ASSERT_EQ(make.StartStep(testing::At(0, 1, 0, 0), 0, 0, 0, 0, traced), 1);
        ASSERT_EQ(make.AddPoint(testing::At(0, 1, 4, 0), 0), 1);
        int32_t moved = 0;
        ASSERT_TRUE(make.MoveCurrent(testing::At(3, 1, 10, 0), false, moved));
        CKeisenBoxDrawer box;
        ASSERT_EQ(box.Execute(Control(), &make), 1) << box.GetError();
        ASSERT_EQ(Layout().ResetLayout(0), 1);
        ASSERT_EQ(Layout().LayoutAll(), 1);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        sheet_ = dynamic_cast<CADSheetBase*>(FirstTile().GetPane(kPaneDraftMain));
        ASSERT_NE(sheet_, nullptr);
    }

    CVireRulerGauge& LineColumn() { return *dynamic_cast<CVireRulerGauge*>(FirstTile().GetPane(kPaneVRuler)); }
    // The pixel along the vertical ruler of a draft y of the main text sheet.
    int32_t RulerY(int32_t draftY) {
        gfx::Point device;
        EXPECT_NE(sheet_->LogicalToDevicePoint({0, draftY}, device), 0);
        const std::optional<gfx::Point> screen = win::ClientToScreen(sheet_->GetHandle(), device);
        return win::ScreenToClient(LineColumn().GetHandle(), *screen)->y;
    }
    static gfx::Colour PixelAt(win::WindowHandle window, gfx::Point at) {
        auto dc = win::WindowDC::Get(window);
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        return view.surface->ColourAt({view.offset.x + at.x, view.offset.y + at.y}) & 0xFFFFFF;
    }
    // The sheet's pixels over the table's rows (lines 1 to 3) that are not `colour`.
    int32_t TablePixelsOtherThan(gfx::Colour colour) {
        CParaCursor cursor(EditRoot().GetLayoutState());
        EXPECT_EQ(cursor.SeekPara(1), 1);
        gfx::Point top;
        gfx::Point bottom;
        EXPECT_NE(sheet_->LogicalToDevicePoint({0, cursor.GetParaLayoutValue(1, 0)}, top), 0);
        EXPECT_EQ(cursor.SeekPara(3), 3);
        EXPECT_NE(sheet_->LogicalToDevicePoint({0, cursor.GetParaLayoutValue(3, 1)}, bottom), 0);
        const auto client = win::GetClientRect(sheet_->GetHandle());
        auto dc = win::WindowDC::Get(sheet_->GetHandle());
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        int32_t count = 0;
        for (int32_t y = std::max(top.y, 0); y < std::min(bottom.y + 1, static_cast<int32_t>(client->bottom)); ++y) {
            for (int32_t x = 0; x < client->right; ++x) {
                count += (view.surface->ColourAt({view.offset.x + x, view.offset.y + y}) & 0xFFFFFF) != colour ? 1 : 0;
            }
        }
        return count;
    }
    void FillSheet(gfx::Colour colour) {
        auto dc = win::WindowDC::Get(sheet_->GetHandle());
        ASSERT_TRUE(dc->GetDevice().FillRect(*win::GetClientRect(sheet_->GetHandle()), colour));
    }

    CADSheetBase* sheet_ = nullptr;
};

TEST_F(DraftTableTest, TheLineColumnShowsTheEdgesOfTheShownRowsThatCarryLines) {
    CVireRulerGauge& ruler = LineColumn();
    ruler.Refresh(0, 0, 1);
    PumpMessages();
    std::vector<std::pair<int32_t, int32_t>> edges;
    std::vector<CRulerMarker> markers;
    CRulerMarker marker;
    for (int32_t i = 0; ruler.GetMarker(ruler_marker::kColumn, i, marker); ++i) {
        edges.emplace_back(marker.position, marker.edge);
        markers.push_back(marker);
    }
    // The table's top (line 0's lower edge) and its bottom (line 3's lower edge).
    ASSERT_EQ(edges, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {3, 1}}));
    CParaCursor cursor(EditRoot().GetLayoutState());
    ASSERT_EQ(cursor.SeekPara(3), 3);
    const int32_t bottom = RulerY(cursor.GetParaLayoutValue(3, 1));
    // Each stands right of the line marks, on its edge, drawn in the character colour.
    EXPECT_EQ(markers[1].rect.left, 21);
    EXPECT_EQ(markers[1].rect.top + 2, bottom);
    const gfx::Colour character = sheet_->GetViewSettings()->GetCharColor(kTargetCurrent) & 0xFFFFFF;
    bool drawn = false;
    for (int32_t x = markers[1].rect.left; x < markers[1].rect.right && !drawn; ++x) {
        for (int32_t y = markers[1].rect.top; y < markers[1].rect.bottom && !drawn; ++y) {
            drawn = PixelAt(ruler.GetHandle(), {x, y}) == character;
        }
    }
    EXPECT_TRUE(drawn);
    // Scrolled out of the window, the rows show no markers.
    const gfx::Point origin = sheet_->GetOrigin();
    sheet_->ScrollTo(origin.x, origin.y + bottom + 200, 0);
    PumpMessages();
    if (sheet_->GetOrigin().y > bottom + 50) EXPECT_EQ(ruler.CountMarkers(ruler_marker::kColumn), 0);
}

TEST_F(DraftTableTest, RuledLinesHeldBackAreDrawnByTheDelayedPassAlone) {
    CADelayObject& delay = *sheet_->GetDelayObject();
    const gfx::Colour background = sheet_->GetViewSettings()->GetBackgroundColorForType(kTargetCurrent) & 0xFFFFFF;
    gfx::Rect area;
    ASSERT_TRUE(sheet_->DeviceToLogicalRect(*win::GetClientRect(sheet_->GetHandle()), area));
    // Drawn at once, the table's rows show their lines.
    ASSERT_EQ(delay.StopTimer(true), 1);
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    const int32_t withLines = TablePixelsOtherThan(background);
    // A request holding the ruled lines back: the rows show less.
    ASSERT_EQ(sheet_->AddDelayRequestNow(2, &area, 0), 1);
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    const int32_t withoutLines = TablePixelsOtherThan(background);
    EXPECT_LT(withoutLines + 20, withLines);
    // Its delayed pass draws the lines and nothing else.
    FillSheet(kUnpainted);
    delay.SetState(kDelayedPass);
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    delay.SetState(kDelayIdle);
    EXPECT_GT(TablePixelsOtherThan(kUnpainted), 20) << "the ruled lines";
    EXPECT_EQ(PixelAt(sheet_->GetHandle(), {1, 1}), kUnpainted) << "no background";
    ASSERT_EQ(delay.StopTimer(true), 1);
}

}  // namespace
}  // namespace vlk
