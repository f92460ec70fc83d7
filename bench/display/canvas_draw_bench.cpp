// 100,000 lines and 100,000 filled rectangles drawn through a bitmap canvas of 1920 x 1080
// pixels, at places and in colours from a fixed-seed generator; each iteration draws all of them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "control/view/canvas/bmp_canvas.h"

namespace {

namespace gfx = plat::gfx;

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kShapes = 100'000;
// The largest side of a filled rectangle.
constexpr int32_t kMaxFillSide = 200;

struct Shape {
    gfx::Rect rect;  // a line from (left, top) to (right, bottom), or the rectangle filled
    gfx::Colour colour;
};

// Both kinds start from the same seed, so each run draws the same shapes. Lines keep both ends on
// the canvas, but a fill may pass the right or bottom edge: left 1919 with side 200 gives right
// 2119.
std::vector<Shape> MakeShapes(bool fills) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int32_t> x(0, kWidth - 1), y(0, kHeight - 1), side(1, kMaxFillSide);
    std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF);
    std::vector<Shape> shapes(kShapes);
    for (Shape& shape : shapes) {
        const int32_t left = x(random), top = y(random);
        // Braces evaluate left to right, so the generator is read in a fixed order, x before y.
        // Sides start at 1, so no fill is empty.
        shape.rect = fills ? gfx::Rect{left, top, left + side(random), top + side(random)}
                           : gfx::Rect{left, top, x(random), y(random)};
        shape.colour = colour(random);
    }
    return shapes;
}

// A failure here does not stop the caller; SkipWithError makes its loop over state run no passes,
// so nothing is drawn on an unopened canvas.
void OpenCanvas(benchmark::State& state, vlk::CBmpCanvas& canvas) {
    gfx::PixelSurface* bitmap = nullptr;
    if (!canvas.OpenBitmap(bitmap, {0, 0, kWidth, kHeight}, 24)) state.SkipWithError("no bitmap");
}

void BM_Lines(benchmark::State& state) {
    const std::vector<Shape> lines = MakeShapes(false);
    vlk::CBmpCanvas canvas;
    OpenCanvas(state, canvas);
    for (auto _ : state) {
        for (const Shape& line : lines) {
            // Each line selects its own pen and pops it again, so pens do not pile up over 100,000
            // lines; the measured time includes both steps.
            if (!canvas.SelectPen(vlk::CRirPen{0, 1, line.colour, false}, false) ||
                !canvas.DrawLine(line.rect.left, line.rect.top, line.rect.right, line.rect.bottom, false) ||
                !canvas.PopPen(false)) {
                state.SkipWithError("a line failed");
                return;
            }
        }
    }
    // One pass draws 100,000 shapes, so the rate reported is shapes per second, not passes.
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_Lines)->Unit(benchmark::kMillisecond);

void BM_Fills(benchmark::State& state) {
    const std::vector<Shape> fills = MakeShapes(true);
    vlk::CBmpCanvas canvas;
    OpenCanvas(state, canvas);
    for (auto _ : state) {
        for (const Shape& fill : fills) {
            if (!canvas.FillRectColour(fill.rect, fill.colour, 0, false, false)) {
                state.SkipWithError("a fill failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_Fills)->Unit(benchmark::kMillisecond);

}  // namespace
