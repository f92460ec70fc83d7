// The rulers over a ruled-line table: the horizontal ruler's column markers on the caret row's
// vertical lines, the vertical ruler's markers on the row edges that carry lines, a column
// marker dragged (the bottom ruler and the position tip name the column reached, the edges
// after it move along unless Shift holds) and dropped (the table's line moves in one undo
// step), and a drag cancelled by the right button.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_status_slots.h"
#include "control/editing/para_cursor.h"
#include "control/tablerows/keisen_box_drawer.h"
#include "control/tablerows/keisen_make_operation.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/ruler_element.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"
#include "tests/control/tablerows/grid_position.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;
using plat::gfx::Point;

class RulerColumnTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        // Lines 1-3 become a table of two columns between the vertical lines at half positions
        // 1, 9 and 21, with lines along its top and bottom.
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
        // The bottom ruler's cells of the caret's row and column.
        for (const int32_t id : {status_slot::kRow, status_slot::kColumn}) {
            FirstTile().AddElement(std::make_unique<CRulerElement>(id, 40, 1, FirstTile().GetElementFont()), 0);
        }
        CaretTo(2);
    }

    void CaretTo(int32_t line) {
        ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, line, -1, -1, 0, 1), 1);
        PumpMessages();
        for (const int32_t id : {kPaneHRuler, kPaneVRuler}) Gauge(id).Refresh(0, 0, 1);
    }

    CVireRulerGauge& Gauge(int32_t id = kPaneHRuler) { return *dynamic_cast<CVireRulerGauge*>(FirstTile().GetPane(id)); }

    std::vector<CRulerMarker> Columns(int32_t id = kPaneHRuler) {
        std::vector<CRulerMarker> markers;
        CRulerMarker marker;
        for (int32_t i = 0; Gauge(id).GetMarker(ruler_marker::kColumn, i, marker); ++i) markers.push_back(marker);
        return markers;
    }
    std::vector<int32_t> ColumnPositions() {
        std::vector<int32_t> positions;
        for (const CRulerMarker& marker : Columns()) positions.push_back(marker.position);
        return positions;
    }

    void Mouse(uint32_t message, Point point, uintptr_t keys = 0) {
        static_cast<void>(win::SendMessage(Gauge().GetHandle(), message, keys, win::PackPointParam(point)));
    }
    // The middle of a marker's picture.
    static Point Middle(const CRulerMarker& marker) {
        return {(marker.rect.left + marker.rect.right) / 2, (marker.rect.top + marker.rect.bottom) / 2};
    }
    // A pixel of the horizontal ruler just after a half position of the caret's row.
    int32_t PixelOfHalf(int32_t half) {
        CParaCursor cursor(EditRoot().GetLayoutState());
        EXPECT_EQ(cursor.SeekPara(2), 2);
        return Gauge().OffsetToPixel(cursor.AreaLineQuery(2, half)).value_or(0) + 1;
    }
    // A press on a column marker and moves to the pixel of another half position.
    void DragColumn(size_t index, int32_t toHalf, uintptr_t keys = 0) {
        const Point grab = Middle(Columns()[index]);
        Mouse(win::WM_MOUSEMOVE, grab);
        Mouse(win::WM_LBUTTONDOWN, grab, win::MK_LBUTTON | keys);
        Mouse(win::WM_MOUSEMOVE, {PixelOfHalf(toHalf), grab.y}, win::MK_LBUTTON | keys);
    }
    int32_t ElementNumber(int32_t id) {
        const CRulerElement* element = FirstTile().GetElement(id);
        return element != nullptr ? element->GetNumber() : -1;
    }
};

TEST_F(RulerColumnTest, ColumnMarkersStandOnTheRowsLinesAndRowEdgesOnTheVerticalRuler) {
    EXPECT_EQ(ColumnPositions(), (std::vector<int32_t>{1, 9, 21}));
    const std::vector<CRulerMarker> columns = Columns();
    EXPECT_LT(columns[0].rect.left, columns[1].rect.left);
    EXPECT_LT(columns[1].rect.left, columns[2].rect.left);
    EXPECT_EQ(Gauge().HitCode(Middle(columns[1])), CVireRulerGauge::kHitColumn);

    // Across the rows: the table's top (line 0's lower edge) and its bottom (line 3's lower edge).
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (const CRulerMarker& marker : Columns(kPaneVRuler)) edges.emplace_back(marker.position, marker.edge);
    EXPECT_EQ(edges, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {3, 1}}));

    // Outside the table the row has no columns; the rows' edges stay on the vertical ruler.
    CaretTo(0);
    EXPECT_EQ(Gauge().CountMarkers(ruler_marker::kColumn), 0);
    EXPECT_EQ(Columns(kPaneVRuler).size(), 2U);
    Control().SetMacroRecording(true);
    EXPECT_EQ(Gauge(kPaneVRuler).CountMarkers(ruler_marker::kColumn), 0) << "no markers while a macro records";
}

TEST_F(RulerColumnTest, ADroppedColumnEdgeMovesTheTablesLineInOneUndoStep) {
    struct Case {
        const char* name;
        uintptr_t keys;
        std::vector<int32_t> after;
    };
    // Without Shift the edges after the grabbed one move along; with Shift it moves alone.
    for (const Case& c : {Case{"along", 0, {1, 13, 25}}, Case{"alone", win::MK_SHIFT, {1, 13, 21}}}) {
        SCOPED_TRACE(c.name);
        DragColumn(1, 13, c.keys);
        ASSERT_EQ(Gauge().GetDragKind(), ruler_marker::kColumn);
        // The bottom ruler names the column reached, the tip the columns moved by.
        EXPECT_EQ(ElementNumber(status_slot::kColumn), 7);
        ASSERT_NE(FirstTile().GetPositionTip(), nullptr);
        EXPECT_EQ(FirstTile().GetPositionTip()->Control().GetText(), u"2列");
        Mouse(win::WM_LBUTTONUP, {PixelOfHalf(13), 5}, c.keys);
        EXPECT_EQ(FirstTile().GetPositionTip(), nullptr);
        EXPECT_EQ(ColumnPositions(), c.after);
        ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        PumpMessages();
        CaretTo(2);
        EXPECT_EQ(ColumnPositions(), (std::vector<int32_t>{1, 9, 21})) << "one undo step";
    }
}

TEST_F(RulerColumnTest, ShiftDuringADragLetsTheGrabbedEdgeMoveAlone) {
    DragColumn(1, 13);
    Gauge().SetShiftState(true);
    Mouse(win::WM_MOUSEMOVE, {PixelOfHalf(15), 5}, win::MK_LBUTTON | win::MK_SHIFT);
    Gauge().SetShiftState(false);
    Gauge().SetShiftState(true);
    Mouse(win::WM_LBUTTONUP, {PixelOfHalf(15), 5}, win::MK_SHIFT);
    EXPECT_EQ(ColumnPositions(), (std::vector<int32_t>{1, 15, 21}));
}

TEST_F(RulerColumnTest, AColumnDragStaysInsideItsLimitsAndTheRightButtonCancelsIt) {
    const std::vector<int32_t> before = ColumnPositions();
    // Alone, the edge may go as far as the table's last line (half position 21, column 11).
    DragColumn(1, 40, win::MK_SHIFT);
    ASSERT_EQ(Gauge().GetDragKind(), ruler_marker::kColumn);
    EXPECT_EQ(ElementNumber(status_slot::kColumn), 11);
    Mouse(win::WM_RBUTTONDOWN, {5, 5});
    EXPECT_FALSE(Gauge().IsDragging());
    EXPECT_EQ(win::GetCapture(), 0U);
    EXPECT_EQ(FirstTile().GetPositionTip(), nullptr);
    Mouse(win::WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(ColumnPositions(), before);
}

TEST_F(RulerColumnTest, AColumnDragStartedFromTheSheetGrabsTheMarkerAlongTheRuler) {
    // A point over the sheet below the second line: only its place along the ruler counts.
    const Point marker = Middle(Columns()[1]);
    const Point screen{win::ClientToScreen(Gauge().GetHandle(), marker)->x, 300};
    const std::optional<Point> besides = win::ClientToScreen(Gauge().GetHandle(), {marker.x + 20, marker.y});
    EXPECT_EQ(Gauge().StartColumnDrag(false, {besides->x, 300}), 0) << "no line there";
    EXPECT_FALSE(Gauge().IsDragging());
    ASSERT_EQ(Gauge().StartColumnDrag(true, screen), 1);
    EXPECT_EQ(Gauge().GetDragKind(), ruler_marker::kColumn);
    EXPECT_EQ(win::CursorId(win::GetCursor()), 285U);
    EXPECT_EQ(win::GetCapture(), Gauge().GetHandle());
    EXPECT_EQ(Gauge().StartColumnDrag(false, screen), 0) << "one drag at a time";
    // It goes on as a drag from the ruler: with Shift the edge moves alone.
    Mouse(win::WM_MOUSEMOVE, {PixelOfHalf(15), 5}, win::MK_LBUTTON | win::MK_SHIFT);
    Mouse(win::WM_LBUTTONUP, {PixelOfHalf(15), 5}, win::MK_SHIFT);
    EXPECT_EQ(ColumnPositions(), (std::vector<int32_t>{1, 15, 21}));
    // While a macro records the ruler shows no markers, and none is grabbed.
    Control().SetMacroRecording(true);
    EXPECT_EQ(Gauge().StartColumnDrag(false, screen), 0);
    Control().SetMacroRecording(false);
}

}  // namespace
}  // namespace vlk
