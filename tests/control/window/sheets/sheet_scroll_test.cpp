// Scrolling a sheet: the window content moves with the origin, the uncovered strip is painted
// off-screen for a short one-axis move and directly otherwise, and the pixels afterwards equal
// a full repaint.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

// A sheet that paints a pattern of 7 x 5 pixel cells fixed to the scrolled surface, through
// its paint context, and records how each paint was asked for.
class PatternSheet final : public CTileSheet {
public:
    using CTileSheet::CTileSheet;

    struct PaintCall {
        Rect rect;
        int32_t offscreen;
    };

    int32_t Paint(const DeviceContext* dc, const Rect* rect, int32_t grow, int32_t offscreen) override {
        const Rect client = plat::win::GetClientRect(GetHandle()).value_or(Rect{});
        Rect area = rect != nullptr ? *rect : client;
        if (grow != 0) area = Rect{area.left, area.top - 1, area.right + 1, area.bottom + 1}.Intersect(client);
        calls.push_back({area, offscreen});
        CSheetPaintContext* context = CreatePaintContext(dc, offscreen, nullptr, 0);
        if (context == nullptr) return 0;
        plat::gfx::Device& device = *context->GetDrawingDC().device;
        const Point origin = GetOrigin();
        // Cell by cell: each cell's colour comes from its place on the surface.
        const auto next = [](int32_t v, int32_t shift, int32_t size) { return v + size - (v + shift) % size; };
        for (int32_t y = area.top; y < area.bottom; y = next(y, origin.y + 5000, 5)) {
            for (int32_t x = area.left; x < area.right; x = next(x, origin.x + 7000, 7)) {
                const uint32_t cx = static_cast<uint32_t>((x + origin.x + 7000) / 7);
                const uint32_t cy = static_cast<uint32_t>((y + origin.y + 5000) / 5);
                const plat::gfx::Colour colour = (cx * 0x3F1Bu + cy * 0x9E37u) & 0xFFFFFFu;
                const Rect cell{x, y, std::min(next(x, origin.x + 7000, 7), area.right),
                                std::min(next(y, origin.y + 5000, 5), area.bottom)};
                (void)device.FillRect(cell, colour);
            }
        }
        if (offscreen != 0) (void)context->CopyToWindow(area);
        ReleasePaintContext();
        return 1;
    }

    std::vector<PaintCall> calls;
};

class SheetScrollTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    void SetUp() override {
        plat::win::ResetWindows();
        host_ = plat::win::CreateWindow({u"Host", 0, Rect{0, 0, 200, 150}, true, plat::win::DefaultWindowProc});
        ASSERT_NE(host_, 0u);
        sheet_ = new PatternSheet(nullptr);
        ASSERT_EQ(sheet_->Create(Rect{10, 10, 10 + kWidth, 10 + kHeight}, host_, 404), 1);
        (void)sheet_->Paint(nullptr, nullptr, 0, 0);
        (void)plat::win::ValidateRect(sheet_->GetHandle(), nullptr);
    }

    void TearDown() override { plat::win::ResetWindows(); }

    std::vector<uint32_t> SheetPixels() const {
        const plat::gfx::SurfaceView view = plat::win::GetWindowSurface(sheet_->GetHandle());
        std::vector<uint32_t> pixels;
        view.surface->Flush();
        for (int32_t y = view.bounds.top; y < view.bounds.bottom; ++y) {
            const uint32_t* row = view.surface->Row(y);
            pixels.insert(pixels.end(), row + view.bounds.left, row + view.bounds.right);
        }
        return pixels;
    }

    plat::win::WindowHandle host_ = 0;
    PatternSheet* sheet_ = nullptr;  // owned by its window
};

TEST_F(SheetScrollTest, StripIsPaintedOffscreenOrDirectlyAndMatchesAFullRepaint) {
    const struct {
        Point by;
        int32_t offscreen;  // how the uncovered strip is painted
        Rect strip;         // the strip asked for before the one-pixel growth
    } cases[] = {
        {{0, 49}, 1, {0, kHeight - 49, kWidth, kHeight}},
        {{0, 50}, 0, {0, kHeight - 50, kWidth, kHeight}},
        {{0, -49}, 1, {0, 0, kWidth, 49}},
        {{-50, 0}, 0, {0, 0, 50, kHeight}},
        {{49, 0}, 1, {kWidth - 49, 0, kWidth, kHeight}},
        {{20, 20}, 0, {0, 0, kWidth, kHeight}},        // diagonal: always direct
        {{0, kHeight + 1}, 1, {0, 0, kWidth, kHeight}},  // past the client: everything, off-screen
    };
    for (const auto& c : cases) {
        const Point origin = sheet_->GetOrigin();
        sheet_->calls.clear();
        sheet_->ScrollBy(origin.x + c.by.x, origin.y + c.by.y, 1);
        EXPECT_EQ(sheet_->GetOrigin(), (Point{origin.x + c.by.x, origin.y + c.by.y}));
        ASSERT_FALSE(sheet_->calls.empty()) << c.by.x << "," << c.by.y;
        EXPECT_EQ(sheet_->calls.front().offscreen, c.offscreen) << c.by.x << "," << c.by.y;
        const Rect grown = Rect{c.strip.left, c.strip.top - 1, c.strip.right + 1, c.strip.bottom + 1}.Intersect(
            Rect{0, 0, kWidth, kHeight});
        EXPECT_EQ(sheet_->calls.front().rect, grown) << c.by.x << "," << c.by.y;
        EXPECT_FALSE(plat::win::GetUpdateRect(sheet_->GetHandle()).has_value());

        const std::vector<uint32_t> scrolled = SheetPixels();
        (void)sheet_->Paint(nullptr, nullptr, 0, 0);
        EXPECT_EQ(scrolled, SheetPixels()) << c.by.x << "," << c.by.y;
    }
}

TEST_F(SheetScrollTest, FlagZeroMovesOnlyTheOrigin) {
    const std::vector<uint32_t> before = SheetPixels();
    sheet_->ScrollBy(0, 30, 0);
    EXPECT_EQ(sheet_->GetOrigin(), (Point{0, 30}));
    EXPECT_TRUE(sheet_->calls.size() == 1);  // only the first full paint
    EXPECT_EQ(before, SheetPixels());
}

// A sheet made while its host draws nothing (its redraw is off, as while a load replaces the
// panes) is not painted by a scroll then: it stays to be painted, whole, once it draws again.
TEST_F(SheetScrollTest, ASheetMadeWhileRedrawIsOffIsNotPaintedByAScroll) {
    (void)plat::win::SendMessage(host_, plat::win::WM_SETREDRAW, 0, 0);
    auto* made = new PatternSheet(nullptr);  // owned by its window
    ASSERT_EQ(made->Create(Rect{20, 20, 20 + kWidth / 2, 20 + kHeight / 2}, host_, 405), 1);
    made->ScrollBy(0, 30, 1);
    EXPECT_EQ(made->GetOrigin(), (Point{0, 30}));
    EXPECT_TRUE(made->calls.empty());
    EXPECT_EQ(plat::win::GetUpdateRect(made->GetHandle()), (Rect{0, 0, kWidth / 2, kHeight / 2}));
}

}  // namespace
}  // namespace vlk
