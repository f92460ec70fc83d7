#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/layout/pages/layout_object.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/ime/composition_display.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/win/input_state.h"
#include "tests/control/window/ime/ime_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

bool Holds(const gfx::Rect& r, gfx::Point p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

// A composition typed into the control's window: the display the input-method helper makes
// lays it out at the caret in the active sheet and draws it into the sheet's window.
class CompositionSheetTest : public testing::ImeFixture {
protected:
    CTileSheet& Sheet() { return *FirstTile().GetActiveSheet(); }

    // Puts the caret record at the left of the body's box, `down` below its top (page
    // coordinates), 400 units high, without scrolling.
    void PlaceCaretInTheBody(CALayoutPoint& at, int32_t down = 0) {
        const CEditCaret& edit = EditRoot().GetCaret();
        const CALayoutObject* body = Layout().FindObjectOnPage(edit.GetPosition().Page, edit.StoredLayoutKey());
        ASSERT_NE(body, nullptr);
        const CALayoutRect box = body->GetAbsoluteRect();
        at = {box.Left, box.Top + down};
        (void)plat::win::SetFocus(Window());
        ASSERT_EQ(TileInfo().GetCaret().SetShape(CSheetCaret::kShapeHorizontalBar, 0, 400), 1);
        TileInfo().SetScrollMode(3);
        ASSERT_NE(TileInfo().ScrollRectIntoView(at.X, at.Y, 0, 0, nullptr), nullptr);
        TileInfo().SetScrollMode(0);
        PumpMessages();
    }

    // How many pixels of a logical rectangle of the sheet have the colour.
    int32_t PixelsOf(const gfx::Rect& logical, gfx::Colour colour) {
        gfx::Rect device;
        EXPECT_EQ(Sheet().LogicalToDeviceRect(logical, device), 1);
        const gfx::SurfaceView view = plat::win::GetWindowSurface(Sheet().GetHandle());
        EXPECT_NE(view.surface, nullptr);
        if (view.surface == nullptr) return 0;
        view.surface->Flush();
        int32_t count = 0;
        for (int32_t y = device.top; y < device.bottom; ++y) {
            for (int32_t x = device.left; x < device.right; ++x) {
                const gfx::Point at{view.offset.x + x, view.offset.y + y};
                if (Holds(view.bounds, at) && view.surface->ColourAt(at) == colour) ++count;
            }
        }
        return count;
    }

    // Every pixel of the sheet's window, row by row.
    std::vector<gfx::Colour> SheetPixels() {
        const gfx::SurfaceView view = plat::win::GetWindowSurface(Sheet().GetHandle());
        EXPECT_NE(view.surface, nullptr);
        std::vector<gfx::Colour> pixels;
        if (view.surface == nullptr) return pixels;
        view.surface->Flush();
        for (int32_t y = view.bounds.top; y < view.bounds.bottom; ++y) {
            for (int32_t x = view.bounds.left; x < view.bounds.right; ++x) pixels.push_back(view.surface->ColourAt({x, y}));
        }
        return pixels;
    }
};

TEST_F(CompositionSheetTest, TheCompositionIsDrawnAtTheCaretAndErasedAtTheEnd) {
    CALayoutPoint at;
    ASSERT_NO_FATAL_FAILURE(PlaceCaretInTheBody(at));

    Start();
    ASSERT_TRUE(Ime().HasComposition());
    const CAWmesegBase& display = *Ime().GetComposition();
    // The composition's baseline meets the caret's: its top lies the difference of the two
    // heights' ascents below the caret's top.
    DrawHint page;
    Sheet().GetCurrentPage(page);
    gfx::Point device;
    gfx::Point caret;
    ASSERT_EQ(Sheet().PageToDevicePoint(&page, at.X, at.Y, device), 1);
    ASSERT_EQ(Sheet().DeviceToLogicalPoint(device, caret), 1);
    const int32_t height = display.GetSize().height;
    EXPECT_EQ(display.GetOrigin(), (gfx::Point{caret.x, caret.y + (400 - height) * 900 / 1024}));
    EXPECT_EQ(display.GetCursorPoint(), display.GetOrigin());
    // It may use the box that holds the caret.
    EXPECT_EQ(display.GetClip().left, caret.x);
    EXPECT_EQ(display.GetClip().top, caret.y);
    EXPECT_GT(display.GetClip().right, caret.x);

    // The target clause is drawn white on navy by the input method's styles.
    Compose(u"かんじ", {1, 1, 0}, 3);
    const gfx::Rect target{display.CellRect(0).left, display.CellRect(0).top, display.CellRect(1).right,
                           display.CellRect(1).bottom};
    EXPECT_GT(PixelsOf(target, 0x800000), 0);
    // The caret stands in the composition, at its cursor after the third character.
    EXPECT_EQ(display.GetCursorPoint(), (gfx::Point{display.CellRect(2).right, display.GetOrigin().y}));
    gfx::Point paper;
    Sheet().SheetToPaperPoint(&page, display.GetCursorPoint(), paper);
    EXPECT_EQ(TileInfo().GetCaret().docX, paper.x);
    EXPECT_EQ(TileInfo().GetCaret().docY, paper.y);
    End();
    EXPECT_FALSE(Ime().HasComposition());
    PumpMessages();
    EXPECT_EQ(PixelsOf(target, 0x800000), 0);
}

// A composition ended without a result (cancelled, or shortened to nothing) leaves the text it
// covered on the caret's line as it was, without waiting for another paint.
TEST_F(CompositionSheetTest, EndingWithoutAResultShowsTheCaretLineAgainAtOnce) {
    const struct {
        const char* what;
        bool emptyFirst;  // the composition is emptied before it ends
    } endings[] = {{"ended", false}, {"emptied, then ended", true}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.what);
        CALayoutPoint at;
        ASSERT_NO_FATAL_FAILURE(PlaceCaretInTheBody(at));
        const std::vector<gfx::Colour> before = SheetPixels();
        Start();
        Compose(u"かんじへんかん", {1, 1, 0, 0, 0, 0, 0}, 7);
        ASSERT_NE(SheetPixels(), before);
        if (ending.emptyFirst) Compose(u"", {}, 0);
        End();
        EXPECT_FALSE(Ime().HasComposition());
        EXPECT_TRUE(SheetPixels() == before) << "the caret's line is painted again";
    }
}

TEST_F(CompositionSheetTest, ALastLineBelowTheWindowScrollsTheSheetByTwoLines) {
    Resize(600, 90);
    PumpMessages();
    CALayoutPoint at;
    ASSERT_NO_FATAL_FAILURE(PlaceCaretInTheBody(at, 1500));
    Start();
    ASSERT_TRUE(Ime().HasComposition());
    const CAWmesegBase& display = *Ime().GetComposition();
    gfx::Size step;
    ASSERT_EQ(Sheet().LogicalToDeviceSize({2 * display.GetLinePitch(), 2 * display.GetLinePitch()}, step), 1);

    // One line stays in view: nothing scrolls.
    const gfx::Point before = Sheet().GetOrigin();
    Compose(u"あいう", {}, 3);
    EXPECT_EQ(Sheet().GetOrigin(), before);
    // Four lines pass the window's bottom: two line pitches down, once.
    Compose(std::u16string(CAWmesegBase::kMaxChars, u'あ'), {}, CAWmesegBase::kMaxChars);
    ASSERT_GT(display.GetLineCount(), 3);
    EXPECT_EQ(Sheet().GetOrigin(), (gfx::Point{before.x, before.y + step.height}));
}

}  // namespace
}  // namespace vlk
