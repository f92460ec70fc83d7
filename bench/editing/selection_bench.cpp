// Selecting on page 500 of the generated sample text of about 1,000 pages, laid out as a
// document: 200 Shift+Right steps through the caret's extending move, each recomputing only the
// last line's highlight rectangle. The figure is microseconds per step.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/editing/page_500_caret.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace {

constexpr int kShiftRightSteps = 200;
// The caret's move code to the right.
constexpr int32_t kMoveRight = 3;

void BM_ShiftRightOnPage500(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    vlk::CEditPublic* root = bench_support::CaretOnPage500(state);
    if (root == nullptr) return;
    vlk::CEditCaret& caret = root->GetCaret();
    const vlk::CTextPos start = caret.GetPosition();
    Clock::duration elapsed{};
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < kShiftRightSteps; ++i) {
            if (caret.Move(kMoveRight, vlk::CEditCaret::kSelectExtend) != 1) {
                state.SkipWithError("a Shift+Right was refused");
                return;
            }
        }
        elapsed += Clock::now() - begin;
        state.PauseTiming();
        static_cast<void>(caret.CancelRange(vlk::CEditCaret::kCancelListed, vlk::CEditCaret::kCancelNoEvent));
        static_cast<void>(caret.MoveTo(start.Item, start.Line, -1, -1, 0, 1));
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = std::chrono::duration<double, std::micro>(elapsed).count() /
                                    (static_cast<double>(state.iterations()) * kShiftRightSteps);
}
BENCHMARK(BM_ShiftRightOnPage500)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
