// Selecting with the mouse on page 500 of the generated sample text of about 1,000 pages, laid
// out as a document: a press, then 200 drag steps that carry the range's end along the page's
// lines, each placing the caret at the pointer's page point. The figure is microseconds per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/editing/page_500_caret.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"

namespace {

constexpr int kDragSteps = 200;
// The caret's move code to the right.
constexpr int32_t kMoveRight = 3;

// The page points of the caret's next places to the right, from where it stands; the caret goes
// back afterwards. Empty when a move is refused.
std::vector<vlk::CEditMouse::CPagePoint> PointsToTheRight(vlk::CEditCaret& caret, int count) {
    const vlk::CTextPos start = caret.GetPosition();
    std::vector<vlk::CEditMouse::CPagePoint> points;
    for (int i = 0; i < count; ++i) {
        if (caret.Move(kMoveRight, 0) != 1) return {};
        points.push_back({caret.GetPosition().Page, caret.GetPoint()});
    }
    static_cast<void>(caret.MoveTo(start.Item, start.Line, -1, -1, 0, 1));
    return points;
}

void BM_MouseDragOnPage500(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    vlk::CEditPublic* root = bench_support::CaretOnPage500(state);
    if (root == nullptr) return;
    vlk::CEditCaret& caret = root->GetCaret();
    vlk::CEditMouse& mouse = root->GetMouse();
    const vlk::CTextPos start = caret.GetPosition();
    // Placed again by its line, the caret knows its page and the point it stands on.
    if (caret.MoveTo(start.Item, start.Line, -1, -1, 0, 1) != 1) {
        state.SkipWithError("the caret could not be placed on page 500");
        return;
    }
    const vlk::CEditMouse::CPagePoint pressAt{caret.GetPosition().Page, caret.GetPoint()};
    const std::vector<vlk::CEditMouse::CPagePoint> points = PointsToTheRight(caret, kDragSteps);
    if (points.empty()) {
        state.SkipWithError("the caret could not walk the page's lines");
        return;
    }
    Clock::duration elapsed{};
    for (auto _ : state) {
        state.PauseTiming();
        mouse.TrackButton(1, vlk::mouse_event::kPress, 0, {10, 10}, 0);
        if (mouse.PressInText(pressAt, 0) != 1) {
            state.SkipWithError("the press was refused");
            return;
        }
        state.ResumeTiming();
        const Clock::time_point begin = Clock::now();
        for (const vlk::CEditMouse::CPagePoint& at : points) static_cast<void>(mouse.DragStep(at, 0));
        elapsed += Clock::now() - begin;
        state.PauseTiming();
        if (caret.GetCurrentRange() == nullptr) {
            state.SkipWithError("the drag built no range");
            return;
        }
        mouse.TrackButton(1, vlk::mouse_event::kRelease, 0, {10, 10}, 0);
        mouse.ReleaseInText();
        static_cast<void>(caret.CancelRange(vlk::CEditCaret::kCancelListed, vlk::CEditCaret::kCancelNoEvent));
        static_cast<void>(caret.MoveTo(start.Item, start.Line, -1, -1, 0, 1));
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = std::chrono::duration<double, std::micro>(elapsed).count() /
                                    (static_cast<double>(state.iterations()) * kDragSteps);
}
BENCHMARK(BM_MouseDragOnPage500)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
