/*
 * Checks a sheet's painting by reading back the pixels of its window. Most tests let the queued
 * paints finish, cover the client area with a marker colour and call Paint directly, so that a
 * pixel still in that colour was not drawn by that call. Paper positions come from the page
 * arrangement through the sheet's own conversion to device units, so they follow the current scale
 * and origin. The scrolling test instead compares the whole client area after a scroll with a full
 * repaint at the same origin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/editing/edit_mouse.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/paint/paint_settings.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/gfx/utility_colours.h"
#include "platform/win/window_dc.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// The marker must differ from the colours that painting gives at the tested points, or a drawn
// pixel would count as untouched.
constexpr gfx::Colour kUnpainted = 0x123456;

// Counts what the editing controller's drag tracker hears of view changes.
class ViewChangeCounter final : public IEditDragTracker {
public:
    // The counts live in the test and are reached by pointer, because the tracker itself is handed
    // over to the mouse controller.
    explicit ViewChangeCounter(int* changing, int* changed) : changing_(changing), changed_(changed) {}
    void Notify() override {}
    void OnViewChanging() override { ++*changing_; }
    void OnViewChanged() override { ++*changed_; }

private:
    int* changing_;
    int* changed_;
};

class SheetPaintTest : public testing::PaneFixture {
protected:
    gfx::Size WindowSize() const override { return {1024, 768}; }

    CVireSheet& Sheet() {
        auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // The sheet's client pixels, flushed.
    gfx::SurfaceView Pixels() {
        // The context is kept in a member so that it is still held when the caller reads the view.
        // Each call replaces it, so a view should be used up before the next call.
        dc_ = plat::win::WindowDC::Get(Sheet().GetHandle());
        EXPECT_NE(dc_, nullptr);
        // Flushing comes first because the pixels are then read straight from the surface's
        // memory, which pending drawing may not have reached.
        dc_->GetSurface().surface->Flush();
        return dc_->GetSurface();
    }
    gfx::Colour At(gfx::Point p) {
        const gfx::SurfaceView view = Pixels();
        return view.surface->ColourAt({view.offset.x + p.x, view.offset.y + p.y});
    }
    // Copies the client's pixels row by row, shifted by the view's offset into the surface. Being
    // a copy, the result can be compared after the window has been painted again.
    std::vector<uint32_t> ClientWords() {
        const gfx::SurfaceView view = Pixels();
        const auto client = plat::win::GetClientRect(Sheet().GetHandle());
        std::vector<uint32_t> words;
        for (int32_t y = 0; y < client->bottom; ++y) {
            const uint32_t* row = view.surface->Row(view.offset.y + y);
            words.insert(words.end(), row + view.offset.x, row + view.offset.x + client->right);
        }
        return words;
    }
    void FillClient(gfx::Colour colour) {
        const auto client = plat::win::GetClientRect(Sheet().GetHandle());
        auto dc = plat::win::WindowDC::Get(Sheet().GetHandle());
        ASSERT_TRUE(dc->GetDevice().FillRect(*client, colour));
    }
    // The result holds only for the scale, origin and arrangement of the moment, so ask for it
    // after changing them.
    gfx::Rect PaperOnClient(int32_t paper) {
        CALayoutRect rect;
        CALayoutPoint offset;
        EXPECT_TRUE(Sheet().GetPageArrangement()->GetPaperRect(paper, rect, offset));
        gfx::Rect device;
        EXPECT_TRUE(Sheet().LogicalToDeviceRect({rect.Left, rect.Top, rect.Right, rect.Bottom}, device));
        return device;
    }
    static gfx::Point Centre(const gfx::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    std::unique_ptr<plat::win::WindowDC> dc_;
};

TEST_F(SheetPaintTest, HalfSizeShowsDeskBetweenPapersAndPaperAtTheirCentres) {
    std::u16string text;
    // The text has to run on to a second paper, whose rectangle is asked for below.
    for (int i = 0; i < 80; ++i) text += std::u16string(kSampleText) + u"\r";
    SetBodyText(text);
    // Two papers side by side, margins shown: whole papers with the desk between them.
    Sheet().GetViewSettings()->SetMultiPageNumber(2, kTargetCurrent);
    Sheet().GetViewSettings()->SetMarginArea(1, kTargetCurrent);
    ASSERT_TRUE(Sheet().GetCanvas()->SetScale(500, 500));
    (void)Sheet().UpdateArrangement();
    // Whole papers are needed for the points below: with sides cut away there might be no desk
    // between the two.
    ASSERT_EQ(Sheet().GetPageArrangement()->GetParams().keptSides, kKeepAll);
    PumpMessages();
    FillClient(kUnpainted);
    ASSERT_EQ(Sheet().Paint(nullptr, nullptr, 1, 0), 1);
    const gfx::Rect first = PaperOnClient(0), second = PaperOnClient(1);
    // The mask drops what lies above the low 24 bits, so that only the colour itself is compared.
    const gfx::Colour paper = Sheet().GetViewSettings()->GetImageBackColor(kTargetCurrent) & 0xFFFFFF;
    EXPECT_EQ(At(Centre(first)), paper);
    EXPECT_EQ(At(Centre(second)), paper);
    // Between the two papers, past the first one's edge band.
    const gfx::Point between = first.right < second.left
                                   ? gfx::Point{(first.right + second.left) / 2 + 2, Centre(first).y}
                                   : gfx::Point{Centre(first).x, (first.bottom + second.top) / 2 + 2};
    EXPECT_EQ(At(between), gfx::UtilityColour(gfx::kUtilityColourDesk));
}

TEST_F(SheetPaintTest, StoppedPaintingDrawsNothingButTakesMarksDownAndPutsThemBack) {
    PumpMessages();
    int changing = 0, changed = 0;
    EditRoot().GetMouse().SetTracker(std::make_unique<ViewChangeCounter>(&changing, &changed));
    CATrackerList* marks = GetTrackerList(&Control());
    ASSERT_NE(marks, nullptr);
    CATracker* mark = marks->Create(kImageSheetId, 1);
    ASSERT_NE(mark, nullptr);
    // The mark must be up before the paint, since the last checks are about its being put back and
    // the list no longer holding marks down.
    mark->Show();
    Sheet().GetViewSettings()->Current().markFlags |= kMarkNoPainting;
    FillClient(kUnpainted);
    ASSERT_EQ(Sheet().Paint(nullptr, nullptr, 1, 0), 1);
    // The right and bottom edges lie outside the client rectangle, so its last pixel is one less
    // on both axes.
    const auto client = plat::win::GetClientRect(Sheet().GetHandle());
    for (const gfx::Point p :
         {gfx::Point{0, 0}, gfx::Point{300, 200}, gfx::Point{client->right - 1, client->bottom - 1}}) {
        EXPECT_EQ(At(p), kUnpainted) << p.x << "," << p.y;
    }
    // The notices come as one pair even though nothing is drawn, so a drag tracker can rely on a
    // "changed" after the "changing".
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(mark->IsShown());
    EXPECT_FALSE(marks->IsSuppressed());
    // The tracker points at this test's local counts, so it has to go before they do.
    EditRoot().GetMouse().SetTracker(nullptr);
}

TEST_F(SheetPaintTest, LogicalRectangleGrowsAtTopRightAndBottomOnly) {
    PumpMessages();
    const gfx::Rect paper = PaperOnClient(0);
    gfx::Rect logical;
    ASSERT_TRUE(
        Sheet().DeviceToLogicalRect({paper.left + 40, paper.top + 40, paper.left + 140, paper.top + 120}, logical));
    gfx::Rect d;
    // Converting to logical units and back may round, so the edges are measured from this result
    // and not from the device rectangle passed in above.
    ASSERT_TRUE(Sheet().LogicalToDeviceRect(logical, d));
    FillClient(kUnpainted);
    ASSERT_EQ(Sheet().Paint(nullptr, &logical, 0, 0), 1);
    const int32_t midX = (d.left + d.right) / 2, midY = (d.top + d.bottom) / 2;
    const struct {
        gfx::Point at;
        bool painted;
    } cases[] = {
        {{d.left - 1, midY}, false}, {{d.left, midY}, true},        // no growth at the left
        {{midX, d.top - 1}, true},   {{midX, d.top - 2}, false},    // one pixel at the top
        {{d.right, midY}, true},     {{d.right + 1, midY}, false},  // one at the right
        {{midX, d.bottom}, true},    {{midX, d.bottom + 1}, false}  // one at the bottom
    };
    // The right and bottom edges are exclusive. With left 100 and right 200 the rectangle holds
    // the pixels 100 to 199, so a painted 200 is the growth by one while 201 and 99 stay
    // untouched.
    for (const auto& c : cases) EXPECT_EQ(At(c.at) != kUnpainted, c.painted) << c.at.x << "," << c.at.y;
}

TEST_F(SheetPaintTest, HeldBackPaintIsDrawnByTheDelayedPass) {
    PumpMessages();
    CADelayObject* delay = Sheet().GetDelayObject();
    ASSERT_NE(delay, nullptr);
    const gfx::Rect paper = PaperOnClient(0);
    gfx::Rect logical;
    ASSERT_TRUE(
        Sheet().DeviceToLogicalRect({paper.left + 20, paper.top + 20, paper.left + 120, paper.top + 120}, logical));
    // Type 3 holds back every class of 0x107D.
    ASSERT_EQ(Sheet().AddDelayRequest(3, &logical, 0, 0, 0), 1);
    // All the paint classes must be held back: one left out would be drawn at once and spoil the
    // check for untouched pixels. The starting mask of type 3, 0x10FD, contains the whole of
    // 0x107D.
    ASSERT_EQ(delay->Current()->mask & kDelayPaintClasses, kDelayPaintClasses);
    FillClient(kUnpainted);
    // Paint still reports 1 for a held-back area, so its result does not tell whether pixels were
    // drawn.
    ASSERT_EQ(Sheet().Paint(nullptr, &logical, 0, 0), 1);
    const gfx::Point inside{paper.left + 70, paper.top + 70};
    EXPECT_EQ(At(inside), kUnpainted);
    EXPECT_TRUE(delay->IsTimerRunning());
    Advance(499);
    EXPECT_EQ(At(inside), kUnpainted);
    // This completes the 500 milliseconds, and the delayed pass draws the area without another
    // call to Paint from the test.
    Advance(1);
    EXPECT_NE(At(inside), kUnpainted);
}

TEST_F(SheetPaintTest, ScrolledPixelsEqualAFullRepaint) {
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += std::u16string(kSampleText) + u"\r";
    SetBodyText(text);
    PumpMessages();
    // Off-screen below 50 pixels, directly from 50, both axes, and back.
    const struct { int32_t dx, dy; } steps[] = {{0, -49}, {0, -50}, {-30, -120}, {0, 49}, {37, 0}};
    // The steps build on one another, each starting from the origin the last one reached.
    // Downwards they go to -49, -99 and -219 and back to -170 from the start, as long as no limit
    // cuts them short.
    for (const auto& step : steps) {
        const gfx::Point origin = Sheet().GetOrigin();
        const std::vector<uint32_t> before = ClientWords();
        Sheet().ScrollBy(origin.x + step.dx, origin.y + step.dy, 1);
        PumpMessages();
        const std::vector<uint32_t> scrolled = ClientWords();
        // A scroll that moved nothing would also equal its repaint, so the picture has to change
        // first.
        EXPECT_FALSE(scrolled == before) << step.dx << "," << step.dy;
        // Covering the window makes the repaint draw everything anew. Equal pictures then mean
        // that both the moved pixels and the newly exposed strips were right.
        FillClient(kUnpainted);
        ASSERT_EQ(Sheet().Paint(nullptr, nullptr, 1, 0), 1);
        EXPECT_TRUE(scrolled == ClientWords()) << step.dx << "," << step.dy;
    }
}

}  // namespace
}  // namespace vlk
