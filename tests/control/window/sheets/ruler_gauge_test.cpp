// The ruler gauges of a tile over a laid-out document: the indent markers of the caret's
// paragraph, a marker dragged with the mouse and dropped (the paragraph's indents change in one
// undo step), a drag cancelled by the right button, the unit button stepping both gauges
// through the units, and the lower band's new tab image.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/column_cursor.h"
#include "control/editing/edit_caret.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/para_cursor.h"
#include "control/editing/style_para_cursor.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/attr_value_packers.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/ruler_margin_drop.h"
#include "control/window/sheets/ruler_unit_button.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/sheet_redraw.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/win/input_state.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;
using plat::gfx::Point;

class RulerGaugeTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        PumpMessages();
        Gauge().Refresh(0, 0, 1);
    }

    CVireRulerGauge& Gauge(int32_t id = kPaneHRuler) { return *dynamic_cast<CVireRulerGauge*>(FirstTile().GetPane(id)); }

    void Mouse(uint32_t message, Point point, uintptr_t keys = 0) {
        static_cast<void>(win::SendMessage(Gauge().GetHandle(), message, keys, win::PackPointParam(point)));
    }

    // The caret paragraph's indent entry {unit, head, end, head shift, end shift}; zeros
    // without one.
    CIndentRecord Indents() {
        CStyleParaCursorEx cursor(EditRoot().GetLayoutState());
        std::vector<char16_t> words;
        CIndentRecord record{};
        if (cursor.GetParaEntryAtCaret(EditRoot().GetCaret(), para_key::kIndent, words) != 0 || words.size() < 5) {
            return record;
        }
        uint16_t unit = 0;
        UnpackUnitQuad(words.data(), unit, record[1], record[2], record[3], record[4]);
        record[0] = unit;
        return record;
    }

    CRulerMarker Marker(int32_t kind) {
        CRulerMarker marker;
        EXPECT_TRUE(Gauge().GetMarker(kind, 0, marker)) << kind;
        return marker;
    }

    // Drags a marker from a point inside it by `distance` pixels along the ruler.
    void Drag(Point from, int32_t distance) {
        Mouse(win::WM_MOUSEMOVE, from);
        Mouse(win::WM_LBUTTONDOWN, from, win::MK_LBUTTON);
        Mouse(win::WM_MOUSEMOVE, {from.x + distance / 2, from.y}, win::MK_LBUTTON);
        Mouse(win::WM_MOUSEMOVE, {from.x + distance, from.y}, win::MK_LBUTTON);
    }

    // The tile's ruler unit, as the unit button would leave it.
    void SetRulerUnit(int32_t unit) {
        auto* packet = dynamic_cast<CVireViewPacket*>(&FirstTile().GetPacket());
        ASSERT_NE(packet, nullptr);
        packet->GetViewSettings()->SetRulerUnit(unit, kTargetCurrent);
        static_cast<void>(Gauge().OnSettingsChanged(*packet));
    }

    // A press on the button and a release at `release`.
    static void ClickButton(CRulerUnitButton& button, Point release) {
        static_cast<void>(win::SendMessage(button.GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({5, 5})));
        static_cast<void>(win::SendMessage(button.GetHandle(), win::WM_LBUTTONUP, 0, win::PackPointParam(release)));
    }

    // Every pixel of the followed sheet's client area, row by row.
    std::vector<plat::gfx::Colour> SheetPixels() {
        auto* sheet = dynamic_cast<CTileSheet*>(FirstTile().GetPane(Gauge().GetPartnerId()));
        EXPECT_NE(sheet, nullptr);
        return sheet != nullptr ? WindowPixels(sheet->GetHandle()) : std::vector<plat::gfx::Colour>{};
    }
    // Every pixel of a gauge's own part (less the unit button), row by row.
    std::vector<plat::gfx::Colour> RulerPixels(int32_t id) {
        const win::WindowHandle window = Gauge(id).GetHandle();
        const int32_t button = Gauge(id).GetUnitButton() != nullptr ? CVireRulerGauge::kUnitButtonWidth : 0;
        return WindowPixels(window, static_cast<int32_t>(win::GetClientRect(window)->right) - button);
    }
    // Every pixel of a window's client area (up to `width` across), row by row.
    static std::vector<plat::gfx::Colour> WindowPixels(win::WindowHandle window, int32_t width = INT32_MAX) {
        std::vector<plat::gfx::Colour> pixels;
        const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(window);
        std::optional<plat::gfx::Rect> client = win::GetClientRect(window);
        if (client) client->right = std::min(client->right, width);
        if (dc == nullptr || !client) return pixels;
        const plat::gfx::SurfaceView view = dc->GetSurface();
        for (int32_t y = 0; y < client->bottom; ++y) {
            for (int32_t x = 0; x < client->right; ++x) {
                pixels.push_back(view.surface->ColourAt({x + view.offset.x, y + view.offset.y}));
            }
        }
        return pixels;
    }

    void SetTabs(int32_t count) {
        CParaFormatRequest request;
        std::vector<int32_t> positions;
        for (int32_t i = 0; i < count; ++i) positions.push_back(2 * (i + 1));
        request.SetTabs(0, positions.data(), count);
        CStyleParaCursorEx cursor(EditRoot().GetLayoutState());
        ASSERT_EQ(cursor.ApplyParaFormatAtCaret(EditRoot().GetCaret(), request), 1);
        Gauge().Refresh(0, 0, 1);
    }
};

TEST_F(RulerGaugeTest, IndentMarkersStandOnTheCaretParagraphsLine) {
    for (int32_t kind = ruler_marker::kLowerStart; kind <= ruler_marker::kUpperEnd; ++kind) {
        EXPECT_EQ(Gauge().CountMarkers(kind), 1) << kind;
    }
    EXPECT_EQ(Gauge().CountMarkers(ruler_marker::kColumn), 0);
    // Without indents both start markers point at the area's start, both end markers at its end.
    const std::optional<int32_t> start = Gauge().OffsetToPixel(0);
    ASSERT_TRUE(start);
    EXPECT_EQ(Marker(ruler_marker::kLowerStart).rect.left, *start - 5);
    EXPECT_EQ(Marker(ruler_marker::kUpperStart).rect.left, *start - 5);
    EXPECT_GT(Marker(ruler_marker::kLowerEnd).rect.left, Marker(ruler_marker::kLowerStart).rect.left);
    EXPECT_EQ(Gauge().HitCode({Marker(ruler_marker::kLowerStart).rect.left + 5, 15}), CVireRulerGauge::kHitIndent);
    // The horizontal text runs across the vertical ruler: it shows no indent markers.
    EXPECT_EQ(Gauge(kPaneVRuler).CountMarkers(ruler_marker::kLowerStart), 0);
    // While a macro is recorded no marker shows.
    Control().SetMacroRecording(true);
    EXPECT_EQ(Gauge().CountMarkers(ruler_marker::kLowerStart), 0);
    Control().SetMacroRecording(false);
}

TEST_F(RulerGaugeTest, ADroppedStartMarkerIndentsTheParagraphInOneUndoStep) {
    struct Case {
        int32_t rulerUnit;
        int32_t writtenUnit;  // 1 layout units, 0 pitches
    };
    const Case cases[] = {{ruler_unit::kMillimetre, 1}, {ruler_unit::kCharacter, 0}, {ruler_unit::kPoint, 1}};
    for (const Case& c : cases) {
        SetRulerUnit(c.rulerUnit);
        const CIndentRecord before = Indents();
        const CRulerMarker lower = Marker(ruler_marker::kLowerStart);
        // Grabbed by its upper part the lower start marker moves alone.
        const Point grab{lower.rect.left + 5, lower.rect.top + 1};
        Drag(grab, 40);
        EXPECT_TRUE(Gauge().IsDragging());
        Mouse(win::WM_LBUTTONUP, {grab.x + 40, grab.y});
        EXPECT_FALSE(Gauge().IsDragging());
        const CIndentRecord after = Indents();
        const int64_t minor = Gauge().GetScale().MinorLength();  // micrometres
        const int64_t step = minor / 10;
        const int64_t written = c.writtenUnit == 1 ? after[1] : after[1] * step;
        EXPECT_EQ(after[0], c.writtenUnit) << c.rulerUnit;
        EXPECT_GT(after[1], 0) << c.rulerUnit;
        // Snapped toward zero to the minor tick: less than a layout unit off a multiple of it.
        EXPECT_LT(written * 10 % minor, 10) << "unit " << c.rulerUnit;
        EXPECT_NEAR(written, *Gauge().PixelToOffset(lower.rect.left + 5 + 40), step) << c.rulerUnit;
        EXPECT_EQ(after[3], 0) << "the first line keeps its indent";
        // The marker stands where it was dropped.
        EXPECT_EQ(Marker(ruler_marker::kLowerStart).position, after[1]) << c.rulerUnit;
        ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(Indents(), before) << c.rulerUnit;
        Gauge().Refresh(0, 0, 1);
    }
}

TEST_F(RulerGaugeTest, TheLowerMarkersOuterPartDragsTheFirstLineAlong) {
    const CRulerMarker lower = Marker(ruler_marker::kLowerStart);
    const Point grab{lower.rect.left + 5, lower.rect.bottom - 1};
    Drag(grab, 30);
    Mouse(win::WM_LBUTTONUP, {grab.x + 30, grab.y});
    const CIndentRecord after = Indents();
    EXPECT_GT(after[1], 0);
    EXPECT_EQ(after[3], after[1]);
}

TEST_F(RulerGaugeTest, TheRightButtonCancelsADragWithoutTouchingTheDocument) {
    const CIndentRecord before = Indents();
    const CRulerMarker upper = Marker(ruler_marker::kUpperStart);
    const Point grab{upper.rect.left + 5, upper.rect.top + 2};
    Drag(grab, 40);
    ASSERT_TRUE(Gauge().IsDragging());
    Mouse(win::WM_RBUTTONDOWN, {grab.x + 40, grab.y});
    EXPECT_FALSE(Gauge().IsDragging());
    EXPECT_EQ(win::GetCapture(), 0U);
    Mouse(win::WM_LBUTTONUP, {grab.x + 40, grab.y});
    EXPECT_EQ(Indents(), before);
    EXPECT_EQ(Marker(ruler_marker::kUpperStart), upper);
}

TEST_F(RulerGaugeTest, ADroppedMarginMarkerSetsThePagesMarginInOneUndoStep) {
    struct Case {
        int32_t gauge;
        int32_t kind;
        int32_t distance;  // pixels along the ruler
        int32_t field;     // the margin that changes
    };
    // The papers show their top and bottom margins only with the margin area on, or while the
    // control lets every margin be dragged (status flag 5).
    const Case cases[] = {
        {kPaneHRuler, ruler_marker::kAreaStart, -30, page_margin::kLeft},
        {kPaneHRuler, ruler_marker::kAreaEnd, -30, page_margin::kRight},
        {kPaneVRuler, ruler_marker::kAreaStart, 20, page_margin::kTop},
        {kPaneVRuler, ruler_marker::kAreaEnd, 20, page_margin::kBottom},
    };
    Control().SetStatusFlag(5);
    // A window where the whole page shows, so that every margin marker can be grabbed.
    Resize(1200, 1400);
    PumpMessages();
    const auto margins = [this] {
        const CDocPageLayout& layout = GetDocumentModel(Control())->GetStyleSheet()->DocPageLayout();
        return std::array<int32_t, 4>{layout.TopMargin, layout.BottomMargin, layout.LeftMargin, layout.RightMargin};
    };
    for (const Case& c : cases) {
        const std::array<int32_t, 4> before = margins();
        Gauge(c.gauge).Refresh(0, 0, 1);
        CRulerMarker marker;
        ASSERT_TRUE(Gauge(c.gauge).GetMarker(c.kind, 0, marker)) << c.kind;
        // The margin marker's own part, clear of the indent markers over the start edge.
        const bool vertical = c.gauge == kPaneVRuler;
        const Point grab = vertical ? Point{8, marker.rect.top + 1} : Point{marker.rect.left + 1, 8};
        const Point drop = vertical ? Point{grab.x, grab.y + c.distance} : Point{grab.x + c.distance, grab.y};
        const auto send = [&](uint32_t message, Point point) {
            static_cast<void>(win::SendMessage(Gauge(c.gauge).GetHandle(), message, win::MK_LBUTTON, win::PackPointParam(point)));
        };
        send(win::WM_MOUSEMOVE, grab);
        send(win::WM_LBUTTONDOWN, grab);
        ASSERT_EQ(Gauge(c.gauge).GetDragKind(), c.kind);
        send(win::WM_MOUSEMOVE, drop);
        send(win::WM_LBUTTONUP, drop);
        const std::array<int32_t, 4> after = margins();
        for (int32_t field = 0; field < 4; ++field) {
            if (field != c.field) EXPECT_EQ(after[static_cast<size_t>(field)], before[static_cast<size_t>(field)]) << field;
        }
        // The margin moved by the drag's distance (pixels at the sheet's zoom), outward or inward.
        const std::optional<int32_t> from = Gauge(c.gauge).PixelToOffset(vertical ? grab.y : grab.x);
        const std::optional<int32_t> to = Gauge(c.gauge).PixelToOffset(vertical ? drop.y : drop.x);
        ASSERT_TRUE(from && to);
        const int32_t moved = c.kind == ruler_marker::kAreaStart ? *to - *from : *from - *to;
        EXPECT_NEAR(after[static_cast<size_t>(c.field)] - before[static_cast<size_t>(c.field)], moved, 30) << c.field;
        EXPECT_NE(after, before) << c.field;
        ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(margins(), before) << c.field;
    }
    Control().ClearStatusFlag(5);
}

TEST_F(RulerGaugeTest, AnEdgeBetweenColumnsSetsTheGapAndOneBetweenSplitPagesTheirGap) {
    Control().SetStatusFlag(5);
    Resize(1200, 1400);
    PumpMessages();
    CLayoutStyleSheet& styles = *GetDocumentModel(Control())->GetStyleSheet();
    // Drags the horizontal ruler's area end marker by a distance and answers where it was let
    // go, as an offset along the ruler from the caret area's origin.
    const auto dragEnd = [&](int32_t distance) {
        Gauge().Refresh(0, 0, 1);
        CRulerMarker marker;
        EXPECT_TRUE(Gauge().GetMarker(ruler_marker::kAreaEnd, 0, marker));
        const Point grab{marker.rect.left + 1, 8};
        const Point drop{grab.x + distance, 8};
        Mouse(win::WM_MOUSEMOVE, grab);
        Mouse(win::WM_LBUTTONDOWN, grab, win::MK_LBUTTON);
        EXPECT_EQ(Gauge().GetDragKind(), ruler_marker::kAreaEnd);
        Mouse(win::WM_MOUSEMOVE, drop, win::MK_LBUTTON);
        // The marker's point lies a pixel before the grab.
        const std::optional<int32_t> at = Gauge().PixelToOffset(drop.x - 1);
        Mouse(win::WM_LBUTTONUP, drop);
        return at.value_or(0);
    };

    // Two columns from the caret's line on: the first column's end edge is the columns' gap.
    CColumnCursor columns(EditRoot());
    int32_t code = 0;
    ASSERT_NE(columns.InsertColumns(EditRoot().GetCaret().GetPosition(), 1, code), 0) << code;
    ASSERT_EQ(Layout().ResetLayout(0), 1);
    ASSERT_EQ(Layout().LayoutAll(), 1);
    ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, 1, -1, -1, 0, 1), 1);
    const CDocPageLayout before = styles.DocPageLayout();
    const int32_t dropped = dragEnd(-40);
    const CDocPageLayout& after = styles.DocPageLayout();
    const int32_t gap = after.Block2CharGap != 0x7FFFFFFF ? after.Block2CharGap : after.ColumnGaps[0];
    const int32_t gapBefore = before.Block2CharGap != 0x7FFFFFFF ? before.Block2CharGap : before.ColumnGaps[0];
    EXPECT_GT(gap, gapBefore) << "a narrower first column leaves a wider gap";
    EXPECT_EQ(after.RightMargin, before.RightMargin);
    // Equal columns across the body end the first one where it was let go.
    RulerPageFrame frame;
    ASSERT_TRUE(ReadRulerPageFrame(Layout(), 0, EditRoot().GetCaret().StoredLayoutKey(), frame));
    const int32_t width = (frame.body.Width() - gap) / 2;
    EXPECT_NEAR(width, dropped, 2);
    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);

    // A paper split into left and right pages: the first page's end edge is the gap between them.
    CDocPageLayout split = styles.DocPageLayout();
    split.DoublePrint = 1;
    ASSERT_NE(styles.SetDocPageLayout(split, 0), 0);
    ASSERT_EQ(Layout().ResetLayout(0), 1);
    ASSERT_EQ(Layout().LayoutAll(), 1);
    ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    const int32_t centreBefore = styles.DocPageLayout().CenterMargin;
    const int32_t leftBefore = styles.DocPageLayout().LeftMargin;
    const int32_t end = dragEnd(-30);
    ASSERT_TRUE(ReadRulerPageFrame(Layout(), 0, EditRoot().GetCaret().StoredLayoutKey(), frame));
    EXPECT_EQ(frame.splitMode, 1);
    EXPECT_GT(styles.DocPageLayout().CenterMargin, centreBefore);
    EXPECT_EQ(styles.DocPageLayout().LeftMargin, leftBefore);
    // Both pages alike: the gap is the paper less twice the page's end, from the paper's edge.
    EXPECT_NEAR(styles.DocPageLayout().CenterMargin, frame.paper.Width() - 2 * (frame.body.Left + end - frame.paper.Left), 2);
    Control().ClearStatusFlag(5);
}

TEST_F(RulerGaugeTest, TheLineOfASectionMarkShowsNoIndentMarkers) {
    CColumnCursor columns(EditRoot());
    int32_t code = 0;
    ASSERT_NE(columns.InsertColumns(EditRoot().GetCaret().GetPosition(), 1, code), 0) << code;
    ASSERT_EQ(Layout().ResetLayout(0), 1);
    ASSERT_EQ(Layout().LayoutAll(), 1);
    CParaCursor cursor(EditRoot().GetLayoutState());
    int32_t markLine = -1;
    for (int32_t line = 0; line < 4 && markLine < 0; ++line) {
        if (cursor.SeekPara(line) == line && cursor.GetParaTextId() != 0xFFFF) markLine = line;
    }
    ASSERT_GE(markLine, 0) << "the section starts with its mark's line";
    ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, markLine, -1, -1, 0, 1), 1);
    ASSERT_EQ(EditRoot().GetCaret().GetPosition().Line, markLine + 1) << "the caret passes over the mark";
    Gauge().Refresh(0, 0, 1);
    EXPECT_EQ(Gauge().CountMarkers(ruler_marker::kLowerStart), 1);
    // A caret left on the mark's line (as an edit may leave it) shows no indents there.
    ASSERT_EQ(cursor.SeekPara(markLine), markLine);
    EditRoot().GetCaret().GetPosition().Line = markLine;
    EditRoot().GetCaret().GetPosition().CharIndex = cursor.GetParaStart();
    Gauge().Refresh(0, 0, 1);
    EXPECT_EQ(Gauge().CountMarkers(ruler_marker::kLowerStart), 0);
}

TEST_F(RulerGaugeTest, AMarginTheSheetHidesIsGrabbedOnlyWhileEveryMarginMayBe) {
    CRulerMarker marker;
    ASSERT_TRUE(Gauge().GetMarker(ruler_marker::kAreaStart, 0, marker));
    const Point grab{marker.rect.left + 1, 8};
    auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageArrangement()->SetKeptSides(kKeepAll & ~kKeepLeft), 1);
    Mouse(win::WM_MOUSEMOVE, grab);
    Mouse(win::WM_LBUTTONDOWN, grab, win::MK_LBUTTON);
    EXPECT_FALSE(Gauge().IsDragging()) << "the left margin is not shown";
    // The control may let every margin be dragged.
    Control().SetStatusFlag(5);
    Mouse(win::WM_MOUSEMOVE, grab);
    Mouse(win::WM_LBUTTONDOWN, grab, win::MK_LBUTTON);
    EXPECT_TRUE(Gauge().IsDragging());
    Mouse(win::WM_RBUTTONDOWN, grab);
    Control().ClearStatusFlag(5);
    ASSERT_EQ(sheet->GetPageArrangement()->SetKeptSides(kKeepAll), 1);
}

TEST_F(RulerGaugeTest, AScrollMovesTheRulersPixelsAlongItAndLeavesTheOtherRulerAlone) {
    auto* sheet = dynamic_cast<CTileSheet*>(FirstTile().GetPane(Gauge().GetPartnerId()));
    ASSERT_NE(sheet, nullptr);
    CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
    settings.Current().markFlags |= 0x800;  // the caret's place on the rulers
    ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
    PumpMessages();
    Gauge().Refresh(0, 0, 1);
    Gauge(kPaneVRuler).Refresh(0, 0, 1);
    PumpMessages();
    const Point origin = sheet->GetOrigin();
    struct Case {
        const char* name;
        Point to;
        int32_t moved;  // the gauge whose pixels move; the other one is left alone
    };
    for (const Case& c : {Case{"down", {origin.x, origin.y + 120}, kPaneVRuler},
                          Case{"right", {origin.x + 40, origin.y + 120}, kPaneHRuler},
                          Case{"back up a little", {origin.x + 40, origin.y + 117}, kPaneVRuler}}) {
        SCOPED_TRACE(c.name);
        const int32_t other = c.moved == kPaneVRuler ? kPaneHRuler : kPaneVRuler;
        ASSERT_FALSE(win::GetUpdateRect(Gauge(c.moved).GetHandle()));
        const std::vector<plat::gfx::Colour> otherBefore = RulerPixels(other);
        sheet->ScrollToSynced(c.to.x, c.to.y, 0, 1);
        ASSERT_EQ(sheet->GetOrigin(), c.to);
        // Nothing waits for a paint: the uncovered strip was painted at once, and the picture is
        // the one a whole repaint gives (the caret mark inverted once).
        EXPECT_FALSE(win::GetUpdateRect(Gauge(c.moved).GetHandle()));
        EXPECT_FALSE(win::GetUpdateRect(Gauge(other).GetHandle()));
        EXPECT_EQ(RulerPixels(other), otherBefore);
        const std::vector<plat::gfx::Colour> scrolled = RulerPixels(c.moved);
        static_cast<void>(win::InvalidateRect(Gauge(c.moved).GetHandle(), nullptr));
        PumpMessages();
        EXPECT_EQ(scrolled, RulerPixels(c.moved));
    }
}

TEST_F(RulerGaugeTest, ADragAtTheRulersEndScrollsTheSheetAndTheMarkerFollows) {
    auto* sheet = dynamic_cast<CTileSheet*>(FirstTile().GetPane(Gauge().GetPartnerId()));
    ASSERT_NE(sheet, nullptr);
    const Point origin = sheet->GetOrigin();
    sheet->ScrollToSynced(origin.x + 60, origin.y, 0, 1);
    ASSERT_EQ(sheet->GetOrigin().x, origin.x + 60);
    Gauge().Refresh(0, 0, 1);
    const CRulerMarker lower = Marker(ruler_marker::kLowerEnd);
    const Point grab{lower.rect.left + 5, lower.rect.top + 2};
    Mouse(win::WM_MOUSEMOVE, grab);
    Mouse(win::WM_LBUTTONDOWN, grab, win::MK_LBUTTON);
    ASSERT_TRUE(Gauge().IsDragging());

    // Within 5 pixels of the ruler's start the sheet's left timer runs, slowly close by.
    Mouse(win::WM_MOUSEMOVE, {2, grab.y}, win::MK_LBUTTON);
    EXPECT_EQ(sheet->GetAutoScrollTimer(), CTileSheet::kAutoScrollLeft);
    EXPECT_EQ(sheet->GetAutoScrollInterval(), 200U);
    Advance(200);
    EXPECT_LT(sheet->GetOrigin().x, origin.x + 60);
    // Back inside the ruler the timer stops and the marker is dropped where the pointer is.
    const int32_t inside = Gauge().OffsetToPixel(0).value_or(0) + 60;
    Mouse(win::WM_MOUSEMOVE, {inside, grab.y}, win::MK_LBUTTON);
    EXPECT_EQ(sheet->GetAutoScrollTimer(), 0U);
    Mouse(win::WM_LBUTTONUP, {inside, grab.y});
    EXPECT_FALSE(Gauge().IsDragging());
    EXPECT_NEAR(Marker(ruler_marker::kLowerEnd).rect.left + 5, inside, 8) << "the end indent stands at the pointer, snapped";

    // The top margin dragged past the vertical ruler's end scrolls the sheet down.
    sheet->ScrollToSynced(0, 0, 0, 1);
    Gauge(kPaneVRuler).Refresh(0, 0, 1);
    CRulerMarker topMargin;
    ASSERT_TRUE(Gauge(kPaneVRuler).GetMarker(ruler_marker::kAreaStart, 0, topMargin));
    Control().SetStatusFlag(5);
    const auto vertical = [&](uint32_t message, Point point, uintptr_t keys) {
        static_cast<void>(win::SendMessage(Gauge(kPaneVRuler).GetHandle(), message, keys, win::PackPointParam(point)));
    };
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(Gauge(kPaneVRuler).GetHandle());
    ASSERT_TRUE(client);
    const Point top{topMargin.rect.left + 3, topMargin.rect.top + 4};
    vertical(win::WM_MOUSEMOVE, top, 0);
    vertical(win::WM_LBUTTONDOWN, top, win::MK_LBUTTON);
    ASSERT_TRUE(Gauge(kPaneVRuler).IsDragging());
    vertical(win::WM_MOUSEMOVE, {top.x, client->bottom - 1}, win::MK_LBUTTON);
    EXPECT_EQ(sheet->GetAutoScrollTimer(), CTileSheet::kAutoScrollDown);
    vertical(win::WM_RBUTTONDOWN, {top.x, client->bottom - 1}, 0);
    EXPECT_EQ(sheet->GetAutoScrollTimer(), 0U) << "a cancelled drag stops the timer";
}

TEST_F(RulerGaugeTest, ANewZoomOfTheSheetRescalesTheRulersAtOnce) {
    auto* sheet = dynamic_cast<CTileSheet*>(FirstTile().GetPane(Gauge().GetPartnerId()));
    ASSERT_NE(sheet, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_NE(sheet->GetCanvasScale(x, y), 0);
    sheet->ApplyScaleToRulers();
    EXPECT_EQ(Gauge().SetScale(x, y), 0) << "the same pair changes nothing";
    const int64_t minor = Gauge().GetScale().MinorLength();
    const RulerBands bands = Gauge().GetBands();
    // The sheet at a quarter of its zoom: millimetres shrink below the tick spacing.
    ASSERT_NE(sheet->GetCanvas()->SetScale(x / 4, y / 4), 0);
    sheet->ApplyScaleToRulers();
    EXPECT_GT(Gauge().GetScale().MinorLength(), minor);
    EXPECT_NE(Gauge().GetBands(), bands);
    EXPECT_FALSE(win::GetUpdateRect(Gauge().GetHandle())) << "repainted at once";
    EXPECT_EQ(Gauge().SetScale(x / 4, y / 4), 0);
}

TEST_F(RulerGaugeTest, AfterAResizeTheRulersStandOverThePageWhereTheSheetShowsIt) {
    for (const plat::gfx::Size size : {plat::gfx::Size{900, 500}, plat::gfx::Size{500, 360}}) {
        Resize(size.width, size.height);
        PumpMessages();
        for (const int32_t id : {kPaneHRuler, kPaneVRuler}) {
            const RulerBands shown = Gauge(id).GetBands();
            Gauge(id).Refresh(0, 0, 1);
            EXPECT_EQ(Gauge(id).GetBands(), shown) << size.width << " " << id;
        }
    }
}

TEST_F(RulerGaugeTest, ARedrawOfAllSheetsEndsADragAndFreesTheMouse) {
    const CRulerMarker upper = Marker(ruler_marker::kUpperStart);
    const Point grab{upper.rect.left + 5, upper.rect.top + 2};
    Drag(grab, 40);
    ASSERT_EQ(win::GetCapture(), Gauge().GetHandle());
    RedrawAllSheets(Control(), kNoPaperLimit);
    EXPECT_FALSE(Gauge().IsDragging());
    EXPECT_EQ(win::GetCapture(), 0U);
    // A release the gauge still holds the mouse for frees it, though no drag runs.
    static_cast<void>(win::SetCapture(Gauge().GetHandle()));
    Mouse(win::WM_LBUTTONUP, grab);
    EXPECT_EQ(win::GetCapture(), 0U);
}

TEST_F(RulerGaugeTest, AScrollWhileTheDragImagesAreHiddenDrawsNothingOnTheSheet) {
    const CRulerMarker upper = Marker(ruler_marker::kUpperStart);
    const Point grab{upper.rect.left + 5, upper.rect.top + 2};
    Drag(grab, 40);
    ASSERT_TRUE(Gauge().IsDragging());
    Gauge().HideDragImages();
    const std::vector<plat::gfx::Colour> hidden = SheetPixels();
    ASSERT_FALSE(hidden.empty());
    const Point origin = Gauge().GetOrigin();
    Gauge().ScrollTo(origin.x, origin.y, 0);
    EXPECT_EQ(SheetPixels(), hidden);
    // Drawn again and taken off once more, the sheet is as it was.
    Gauge().RedrawDragImages();
    EXPECT_NE(SheetPixels(), hidden);
    Gauge().HideDragImages();
    EXPECT_EQ(SheetPixels(), hidden);
    Mouse(win::WM_RBUTTONDOWN, grab);
}

TEST_F(RulerGaugeTest, FourUnitClicksStepBothGaugesBackToMillimetres) {
    CRulerUnitButton* button = Gauge().GetUnitButton();
    ASSERT_NE(button, nullptr);
    SetRulerUnit(ruler_unit::kMillimetre);
    const int32_t expected[4] = {ruler_unit::kInch, ruler_unit::kPoint, ruler_unit::kCharacter, ruler_unit::kMillimetre};
    for (const int32_t unit : expected) {
        ClickButton(*button, {5, 5});
        EXPECT_EQ(Gauge().GetScale().GetUnit(), unit);
        EXPECT_EQ(Gauge(kPaneVRuler).GetScale().GetUnit(), unit);
    }
    // A release outside the button is no click; nor is any click while a macro is recorded.
    ClickButton(*button, {500, 5});
    EXPECT_EQ(Gauge().GetScale().GetUnit(), ruler_unit::kMillimetre);
    Control().SetMacroRecording(true);
    ClickButton(*button, {5, 5});
    Control().SetMacroRecording(false);
    EXPECT_EQ(Gauge().GetScale().GetUnit(), ruler_unit::kMillimetre);
}

TEST_F(RulerGaugeTest, APressOnTheUnitButtonEndedByACancelOrAnotherWindowClicksNothing) {
    enum class End { kCancelMode, kCaptureTaken };
    SetRulerUnit(ruler_unit::kMillimetre);
    for (const End end : {End::kCancelMode, End::kCaptureTaken}) {
        SCOPED_TRACE(static_cast<int>(end));
        CRulerUnitButton* button = Gauge().GetUnitButton();
        ASSERT_NE(button, nullptr);
        static_cast<void>(win::SendMessage(button->GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({5, 5})));
        ASSERT_TRUE(button->IsPressed());
        if (end == End::kCancelMode) {
            static_cast<void>(win::SendMessage(button->GetHandle(), win::WM_CANCELMODE, 0, 0));
        } else {
            static_cast<void>(win::SetCapture(Gauge().GetHandle()));
        }
        EXPECT_FALSE(button->IsPressed());
        EXPECT_NE(win::GetCapture(), button->GetHandle());
        static_cast<void>(win::ReleaseCapture());
        static_cast<void>(win::SendMessage(button->GetHandle(), win::WM_LBUTTONUP, 0, win::PackPointParam({5, 5})));
        EXPECT_EQ(Gauge().GetScale().GetUnit(), ruler_unit::kMillimetre);
    }
}

TEST_F(RulerGaugeTest, AUnitButtonWhoseWindowWentIsNoLongerHandedOut) {
    CRulerUnitButton* button = Gauge().GetUnitButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(win::DestroyWindow(button->GetHandle()));
    EXPECT_EQ(Gauge().GetUnitButton(), nullptr);
    // The gauge goes on without it: a unit change repaints, the right end is ruler.
    SetRulerUnit(ruler_unit::kInch);
    const plat::gfx::Rect client = *win::GetClientRect(Gauge().GetHandle());
    EXPECT_NE(Gauge().HitCode({static_cast<int32_t>(client.right) - 2, 5}), CVireRulerGauge::kHitUnitButton);
}

TEST_F(RulerGaugeTest, TheLowerBandOffersANewTabImageOnlyBelowThirtyTwoStops) {
    const std::optional<int32_t> start = Gauge().OffsetToPixel(3000);
    ASSERT_TRUE(start);
    const Point lowerBand{*start, 18};
    for (const int32_t stops : {31, 32}) {
        SetTabs(stops);
        ASSERT_EQ(Gauge().CountMarkers(ruler_marker::kTab), stops);
        const CIndentRecord before = Indents();
        Mouse(win::WM_MOUSEMOVE, lowerBand);
        Mouse(win::WM_LBUTTONDOWN, lowerBand, win::MK_LBUTTON);
        EXPECT_EQ(Gauge().IsDragging(), stops < 32) << stops;
        EXPECT_EQ(Gauge().GetDragKind(), stops < 32 ? ruler_marker::kTab : ruler_marker::kNone);
        Mouse(win::WM_MOUSEMOVE, {lowerBand.x + 20, lowerBand.y}, win::MK_LBUTTON);
        Mouse(win::WM_LBUTTONUP, {lowerBand.x + 20, lowerBand.y});
        // A tab image's drop changes nothing.
        EXPECT_EQ(Gauge().CountMarkers(ruler_marker::kTab), stops);
        EXPECT_EQ(Indents(), before);
    }
}

TEST_F(RulerGaugeTest, MarkersFollowAnEditMadeElsewhereAndTheSheetsScroll) {
    const CRulerMarker lower = Marker(ruler_marker::kLowerStart);
    // An indent written by the engine: the caret's refresh brings the ruler along.
    CParaFormatRequest request;
    request.mask = CParaFormatRequest::kIndentHead;
    request.indentUnit = 1;
    request.indentHead = 2000;
    CStyleParaCursorEx cursor(EditRoot().GetLayoutState());
    ASSERT_EQ(cursor.ApplyParaFormatAtCaret(EditRoot().GetCaret(), request), 1);
    EditRoot().GetCaret().RefreshRulerMarks();
    const CRulerMarker indented = Marker(ruler_marker::kLowerStart);
    EXPECT_EQ(MarkerOffset(indented, 1), 2000);
    EXPECT_EQ(indented.rect.left, *Gauge().OffsetToPixel(2000) - 5);
    EXPECT_GT(indented.rect.left, lower.rect.left);
    // The sheet scrolled to the right by 30 pixels: the markers move left with it, a vertical
    // scroll leaves them.
    CTileSheet* sheet = FirstTile().GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    const Point origin = sheet->GetOrigin();
    sheet->ScrollToSynced(origin.x + 30, origin.y, 0, 1);
    PumpMessages();
    ASSERT_NE(sheet->GetOrigin().x, origin.x) << "the page is wider than the window";
    EXPECT_EQ(Marker(ruler_marker::kLowerStart).rect.left, indented.rect.left - (sheet->GetOrigin().x - origin.x));
    sheet->ScrollToSynced(sheet->GetOrigin().x, origin.y + 40, 0, 1);
    PumpMessages();
    EXPECT_EQ(Marker(ruler_marker::kLowerStart).rect.left, indented.rect.left - (sheet->GetOrigin().x - origin.x));
}

TEST_F(RulerGaugeTest, TheCaretMarkFollowsTheCaretWhileTheViewShowsIt) {
    const std::optional<int32_t> atStart = Gauge().GetCaretMark();
    ASSERT_TRUE(atStart);
    EXPECT_NEAR(*atStart, *Gauge().OffsetToPixel(0), 1);
    ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(4), 1);
    EditRoot().GetCaret().RefreshRulerMarks();
    const std::optional<int32_t> moved = Gauge().GetCaretMark();
    ASSERT_TRUE(moved);
    EXPECT_GT(*moved, *atStart);
    // markFlags bit 0x800 off: no mark.
    auto* packet = dynamic_cast<CVireViewPacket*>(&FirstTile().GetPacket());
    packet->GetViewSettings()->Current().markFlags &= ~uint32_t{0x800};
    static_cast<void>(Gauge().OnSettingsChanged(*packet));
    EXPECT_FALSE(Gauge().GetCaretMark());
}

TEST_F(RulerGaugeTest, ThePaintShowsTheStripTicksAndMarkers) {
    SetRulerUnit(ruler_unit::kMillimetre);
    ASSERT_TRUE(win::InvalidateRect(Gauge().GetHandle(), nullptr));
    ASSERT_TRUE(win::UpdateWindow(Gauge().GetHandle()));
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(Gauge().GetHandle());
    ASSERT_NE(dc, nullptr);
    const plat::gfx::SurfaceView view = dc->GetSurface();
    const auto pixel = [&](int32_t x, int32_t y) { return view.surface->ColourAt({x + view.offset.x, y + view.offset.y}); };
    const int32_t bottom = static_cast<int32_t>(win::GetClientRect(Gauge().GetHandle())->bottom);
    const RulerBands& bands = Gauge().GetBands();
    ASSERT_GT(bands.bodyStart, 7);
    const plat::gfx::Colour face = win::GetSysColor(win::COLOR_3DFACE);
    EXPECT_EQ(pixel(bands.bodyStart - 7, 10), face) << "the face beside the strip";
    // The strip in the paper colour, a tick two pixels high above its lower edge, the lower
    // start marker in the character colour.
    const int32_t tenMillimetres = *Gauge().OffsetToPixel(1000);
    EXPECT_EQ(pixel(tenMillimetres + 2, 5), plat::gfx::kWhite);
    EXPECT_NE(pixel(tenMillimetres, bottom - 8), plat::gfx::kWhite);
    EXPECT_NE(pixel(tenMillimetres, bottom - 7), plat::gfx::kWhite);
    EXPECT_EQ(pixel(tenMillimetres, bottom - 9), plat::gfx::kWhite);
    const CRulerMarker lower = Marker(ruler_marker::kLowerStart);
    EXPECT_EQ(pixel(lower.rect.left + 5, lower.rect.bottom - 2), plat::gfx::kBlack);
}

}  // namespace
}  // namespace vlk
