// The side columns of the draft view: with line numbers and line pitch on, the tile makes them
// beside the main text; they label the lines the text shows (the pitch column all but the last),
// follow the text's vertical scrolling but never its horizontal one, and repaint when the text
// invalidates a band of itself, not on an invalidation of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/areas/text_area_context.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/object_area_context.h"
#include "control/view/paint/paint_delay.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_column_drawer.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/draft_side_column.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/window_dc.h"
#include "platform/win/window_object.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Marks pixels that no paint has touched since Fill. It has to differ from the background and the
// label colours, or LabelPixels would sort pixels wrongly.
constexpr gfx::Colour kColumnUnpainted = 0x123456;

// Each test gets thirty sample paragraphs in the draft view with both side columns on. The tests
// fill a column with a marker colour and count what a paint leaves, or run the column drawers
// directly to learn which lines they label.
class DraftSideColumnTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        SetSampleParagraphs(30);
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        // Both flags are needed, as SetUp asserts below that both column panes exist.
        settings.Draft().draftFlags |= kDraftLineNumber | kDraftLinePitch;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        main_ = PaneAs<CADSheetBase>(kPaneDraftMain);
        numbers_ = PaneAs<CADLineNo>(kPaneLineNumber);
        pitches_ = PaneAs<CADLinePitch>(kPaneLinePitch);
        ASSERT_NE(main_, nullptr);
        ASSERT_NE(numbers_, nullptr);
        ASSERT_NE(pitches_, nullptr);
    }
    // Looks a pane up by its control id in the first tile. The result is null when the window
    // there is not a T, so SetUp asserts each pointer before a test uses it.
    template <class T>
    T* PaneAs(int32_t id) {
        return dynamic_cast<T*>(plat::win::WindowObject::FromHandle(plat::win::GetDlgItem(FirstTile().GetHandle(), id)));
    }
    // Draws straight on the window's surface, past the sheet's own painting, so nothing is
    // invalidated on purpose and the colour stays until the sheet paints over it.
    void Fill(CTileSheet& sheet, gfx::Colour colour) {
        auto dc = plat::win::WindowDC::Get(sheet.GetHandle());
        ASSERT_TRUE(dc->GetDevice().FillRect(*plat::win::GetClientRect(sheet.GetHandle()), colour));
    }
    // The client pixels that are neither left unpainted nor the background: the labels.
    int32_t LabelPixels(CTileSheet& sheet, int32_t* unpainted = nullptr) {
        auto dc = plat::win::WindowDC::Get(sheet.GetHandle());
        const gfx::SurfaceView view = dc->GetSurface();
        // Drawing that is still pending has to reach the surface before single pixels are read
        // from it.
        view.surface->Flush();
        const auto client = plat::win::GetClientRect(sheet.GetHandle());
        // Only the low 24 bits are compared with the pixels. A set high byte would make every
        // background pixel count as a label.
        const gfx::Colour background = sheet.GetViewSettings()->GetBackgroundColorForType(kTargetCurrent) & 0xFFFFFF;
        int32_t labels = 0;
        for (int32_t y = 0; y < client->bottom; ++y) {
            for (int32_t x = 0; x < client->right; ++x) {
                const gfx::Colour colour = view.surface->ColourAt({view.offset.x + x, view.offset.y + y});
                // The count is added to the caller's variable, so that must start at zero. Without
                // the pointer, unpainted pixels are passed over and still do not count as labels.
                if (colour == kColumnUnpainted && unpainted != nullptr) ++*unpainted;
                if (colour != kColumnUnpainted && colour != background) ++labels;
            }
        }
        return labels;
    }
    // The lines a drawer of the column labels over the whole text.
    std::vector<int32_t> Labelled(CDraftColumnDrawer& drawer) {
        // The rectangle ends one unit below the top of the last line, which is just enough to take
        // that line in. The result holds the line indices in the order they were labelled.
        return drawer.Paint({0, 0, CADraftSheetEx::kColumnExtentWidth, Layout().GetMainArea()->Lines().GetLineDraftY(LastLine()) + 1}, 0, 0);
    }
    // The end mark comes one past the last line: with the mark at 31 the last line is 30 and there
    // are 31 lines.
    int32_t LastLine() { return Layout().GetMainArea()->Lines().EndMarkIndex() - 1; }

    CADSheetBase* main_ = nullptr;
    CADLineNo* numbers_ = nullptr;
    CADLinePitch* pitches_ = nullptr;
};

// The rectangles are in screen coordinates, so the three panes can be compared directly. The order
// from left to right is numbers, pitches, text; a gap between neighbours is allowed, an overlap is
// not.
TEST_F(DraftSideColumnTest, TheColumnsStandLeftOfTheMainTextWhichStaysTheActiveSheet) {
    EXPECT_EQ(numbers_->GetPaneKind(), 4);
    EXPECT_EQ(pitches_->GetPaneKind(), 3);
    EXPECT_EQ(numbers_->GetPartnerId(), kPaneDraftMain);
    EXPECT_EQ(FirstTile().GetActiveSheet(), main_);
    const auto numbersRect = plat::win::GetWindowRect(numbers_->GetHandle());
    const auto pitchesRect = plat::win::GetWindowRect(pitches_->GetHandle());
    const auto mainRect = plat::win::GetWindowRect(main_->GetHandle());
    EXPECT_LE(numbersRect->right, pitchesRect->left);
    EXPECT_LE(pitchesRect->right, mainRect->left);
    EXPECT_GT(numbersRect->Width(), 0);
}

// Two checks complete each other: the pixels show that a paint covers the whole client area and
// draws labels, and the drawers' results show exactly which lines are labelled.
TEST_F(DraftSideColumnTest, TheColumnsLabelTheLinesThePitchColumnAllButTheLast) {
    for (CTileSheet* column : {static_cast<CTileSheet*>(numbers_), static_cast<CTileSheet*>(pitches_)}) {
        Fill(*column, kColumnUnpainted);
        ASSERT_EQ(column->Paint(nullptr, nullptr, 1, 0), 1);
        int32_t unpainted = 0;
        EXPECT_GT(LabelPixels(*column, &unpainted), 50) << column->GetId();
        // Zero means that the background between the labels was painted too, not just the labels.
        EXPECT_EQ(unpainted, 0) << column->GetId();
    }
    // The drawers work on the column's canvas but with a copy of its settings, so a change they
    // make to the settings does not reach the pane.
    CViewSettings copy = *numbers_->GetViewSettings();
    const CDraftBlockCanvas target{&Control(), numbers_->GetCanvas(), &copy, {0, 0}};
    CDraftLineNoDrawer numbers(Layout(), target, 12);
    CDraftPitchDrawer pitches(Layout(), target, 12);
    const std::vector<int32_t> numbered = Labelled(numbers);
    const std::vector<int32_t> pitched = Labelled(pitches);
    // Guards the comparisons below against passing on a text of only a few lines.
    ASSERT_GT(LastLine(), 20);
    ASSERT_EQ(numbered.size(), static_cast<size_t>(LastLine() + 1));
    EXPECT_EQ(numbered.front(), 0);
    EXPECT_EQ(numbered.back(), LastLine());
    // With 31 lines the number column gives 0 to 30 and the pitch column must give 0 to 29.
    EXPECT_EQ(pitched, std::vector<int32_t>(numbered.begin(), numbered.end() - 1));
}

TEST_F(DraftSideColumnTest, TheColumnsFollowTheTextUpAndDownOnly) {
    main_->ScrollTo(0, 300, 0);
    // If the text were too short to scroll this far, the position would be clamped and the checks
    // on the columns would say nothing about 300.
    ASSERT_EQ(main_->GetOrigin().y, 300);
    EXPECT_EQ(numbers_->GetOrigin(), (gfx::Point{0, 300}));
    EXPECT_EQ(pitches_->GetOrigin(), (gfx::Point{0, 300}));
    // Scrolling a column directly with a horizontal part drops the 250 and keeps the 120;
    // ClampScroll likewise turns 400 into 0.
    numbers_->ScrollTo(250, 120, 0);
    EXPECT_EQ(numbers_->GetOrigin(), (gfx::Point{0, 120}));
    EXPECT_EQ(numbers_->ClampScroll(400, 10).x, 0);
}

TEST_F(DraftSideColumnTest, TheTextsInvalidationRepaintsTheColumnsTheirOwnDoesNot) {
    // Paints left over from SetUp must run before the fill. Otherwise the first pump after it
    // would repaint the column and the check for no labels would fail.
    PumpMessages();
    Fill(*numbers_, kColumnUnpainted);
    numbers_->InvalidateLogical(nullptr, nullptr, false);
    PumpMessages();
    EXPECT_EQ(LabelPixels(*numbers_), 0) << "the column's own invalidation repaints nothing";
    main_->InvalidateLogical(nullptr, nullptr, false);
    PumpMessages();
    int32_t unpainted = 0;
    EXPECT_GT(LabelPixels(*numbers_, &unpainted), 50);
    EXPECT_EQ(unpainted, 0);
}

// The present settings stay untouched. Each case builds an old packet that differs from them and
// passes it to OnSettingsChanged, which compares the two.
TEST_F(DraftSideColumnTest, ASettingsChangeRepaintsTheColumnsUnlessTheZoomChanged) {
    struct Case {
        const char* name;
        int32_t zoom;         // the old packet's draft zoom
        int32_t zoomSpecial;  // and its zoom code
        bool columnsRepainted;
    };
    const CViewSettings& now = *main_->GetViewSettings();
    const Case cases[] = {
        {"the same zoom", now.Draft().zoom, now.Draft().zoomSpecial, true},
        {"another zoom", now.Draft().zoom + 20, now.Draft().zoomSpecial, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh clone for each case keeps one case's changes out of the next.
        std::unique_ptr<CTilePacket> old = FirstTile().GetViewPacket()->Clone();
        ASSERT_NE(old, nullptr);
        CViewSettings& before = *dynamic_cast<CVireViewPacket&>(*old).GetViewSettings();
        before.Draft().zoom = c.zoom;
        before.Draft().zoomSpecial = c.zoomSpecial;
        before.Draft().markFlags ^= kMarkCommentLine;  // a change besides the zoom
        PumpMessages();
        Fill(*numbers_, kColumnUnpainted);
        EXPECT_EQ(main_->OnSettingsChanged(*old), 1);
        PumpMessages();
        // Where the zoom differs the column still holds the fill colour, which LabelPixels does
        // not count, so the result is zero.
        EXPECT_EQ(LabelPixels(*numbers_) > 0, c.columnsRepainted);
    }
}

// The request is made on the text sheet alone, and the columns must receive it too. The band from
// 2000 to 4000 arrives as 1900 to 4100; the text's left edge of 100 becomes 0 in the columns.
TEST_F(DraftSideColumnTest, TheTextsDelayedRedrawsReachTheColumnsAcrossTheirWidth) {
    const DrawHint hint{CADSheetBase::kKindMainText, 0};
    const gfx::Rect rect{100, 2000, 3000, 4000};
    gfx::Rect column;
    ASSERT_TRUE(numbers_->ClientAreaLogical(column));
    // Queued: widened by 100 up and down first.
    ASSERT_EQ(main_->QueueDelayedRedraw(&rect, &hint), 1);
    for (CADSheetBase* pane : {static_cast<CADSheetBase*>(main_), static_cast<CADSheetBase*>(numbers_), static_cast<CADSheetBase*>(pitches_)}) {
        CADelayObject& delay = *pane->GetDelayObject();
        const int32_t queued = delay.Find(3);
        // Find gives a negative number when no request of the type is queued, so this must hold
        // before the result is used as an index.
        ASSERT_GE(queued, 0) << pane->GetId();
        const gfx::Rect area = delay.Requests()[static_cast<size_t>(queued)].accumulated;
        EXPECT_EQ(area.top, 1900) << pane->GetId();
        EXPECT_EQ(area.bottom, 4100) << pane->GetId();
        if (pane != main_) EXPECT_EQ(area.left, 0) << pane->GetId();
        // Stopping the timer keeps the queued redraw from firing during the second half of the
        // test.
        delay.StopTimer(true);
    }
    // Repainted with delay: every column holds a type-2 request of the band at once.
    ASSERT_EQ(main_->RepaintWithDelay(&rect, &hint, 0), 1);
    for (CADSheetBase* pane : {static_cast<CADSheetBase*>(numbers_), static_cast<CADSheetBase*>(pitches_)}) {
        EXPECT_GE(pane->GetDelayObject()->Find(2), 0) << pane->GetId();
        pane->GetDelayObject()->StopTimer(true);
    }
    main_->GetDelayObject()->StopTimer(true);
}

TEST_F(DraftSideColumnTest, AFigureChangeHoldsEveryPaintingClassForTheTextsDelayedPass) {
    // The text sheet's delayed pass repaints a figure change with every painting class held;
    // a column keeps the plain sheet's rule.
    const gfx::Rect held{0, 0, 2000, 2000};
    for (CADSheetBase* pane : {static_cast<CADSheetBase*>(main_), static_cast<CADSheetBase*>(numbers_)}) {
        // The request has to exist before the next line reaches through Current() to set its mask.
        ASSERT_EQ(pane->AddDelayRequestNow(1, &held, 0), 1);
        pane->GetDelayObject()->Current()->mask = 0x10;
        // The mask starts as 0x10 in both panes. The text sheet adds the paint class bits, while
        // the column leaves 0x10 alone; the result must be both returned and stored in the current
        // request.
        const uint32_t expected = pane == main_ ? 0x10u | kDelayPaintClasses : 0x10u;
        EXPECT_EQ(pane->RepaintHeldArea(held, 0x10), expected) << pane->GetId();
        EXPECT_EQ(pane->GetDelayObject()->Current()->mask, expected) << pane->GetId();
        pane->GetDelayObject()->StopTimer(true);
    }
}

TEST_F(DraftSideColumnTest, WithoutAPageTheDraftWidthIsTheBodysPaperLessItsSideMargins) {
    const AreaContextPtr body = CreateAreaContextFor(Layout(), CAAreaKey{CAAreaKey::kMain});
    ASSERT_NE(body, nullptr);
    const PageFrame frame = body->GetPageFrame();
    ASSERT_GT(frame.PaperWidth, 0);
    // With paper 12000 wide and side margins of 1500 each, the width without a page is 9000.
    EXPECT_EQ(main_->GetDraftWidth(CADSheetBase::kNoPage), frame.PaperWidth - frame.Margins.Left - frame.Margins.Right);
    EXPECT_GT(main_->GetDraftWidth(0), main_->GetDraftWidth(CADSheetBase::kNoPage)) << "a page's width has the margin of 500";
}

TEST_F(DraftSideColumnTest, ARegionMarkLinesBandRunsAcrossTheColumnsAndTheText) {
    // Two columns start at the fourth paragraph: its line carries the mark.
    ASSERT_NO_FATAL_FAILURE(InsertItemLine(3, 0, 1));
    CAAreaLayout& area = *Layout().GetMainArea();
    int32_t marked = -1;
    // Stops at the first line that carries the flag; marked stays -1 when there is none, which the
    // assertion below catches.
    for (int32_t n = 0; n < area.Lines().EndMarkIndex() && marked < 0; ++n) {
        if ((area.GetLine(n)->Flags & line_flag::kObjectLine) != 0) marked = n;
    }
    ASSERT_GE(marked, 0);

    // The columns label every line but the marked one.
    CViewSettings copy = *numbers_->GetViewSettings();
    const CDraftBlockCanvas target{&Control(), numbers_->GetCanvas(), &copy, {0, 0}};
    CDraftLineNoDrawer numbers(Layout(), target, 12);
    const std::vector<int32_t> numbered = Labelled(numbers);
    EXPECT_EQ(std::count(numbered.begin(), numbered.end(), marked), 0);
    // There are LastLine() + 1 lines and one goes unlabelled, so LastLine() labels remain: 31
    // lines give 30.
    EXPECT_EQ(numbered.size(), static_cast<size_t>(LastLine()));

    // Painted, each pane of the row shows the band's bar level with the line's middle: from the
    // row's left edge in the number column to its right edge in the text.
    const auto barRowsAt = [&](CTileSheet& pane, int32_t x) {
        ASSERT_EQ(pane.Paint(nullptr, nullptr, 1, 0), 1);
        auto dc = plat::win::WindowDC::Get(pane.GetHandle());
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        gfx::Point top;
        gfx::Point bottom;
        ASSERT_TRUE(pane.LogicalToDevicePoint({0, area.LinesAt(marked).GetLineDraftY(marked)}, top));
        ASSERT_TRUE(pane.LogicalToDevicePoint({0, area.LinesAt(marked + 1).GetLineDraftY(marked + 1)}, bottom));
        // Inside the line's band, clear of the rules between the lines.
        int32_t rows = 0;
        // Two pixels are left out at either end: a band from 100 to 120 is searched from 102 to
        // 117.
        for (int32_t y = top.y + 2; y < bottom.y - 2; ++y) {
            if (view.surface->ColourAt({view.offset.x + x, view.offset.y + y}) == 0xC0C0C0) ++rows;
        }
        EXPECT_EQ(rows, 2) << pane.GetId() << " at " << x;
    };
    barRowsAt(*numbers_, 2);
    barRowsAt(*pitches_, 2);
    // The text pane is probed near its right edge, since a bar that ended with the text's columns
    // would be missed by a probe farther left.
    barRowsAt(*main_, plat::win::GetClientRect(main_->GetHandle())->right - 6);
}

}  // namespace
}  // namespace vlk
