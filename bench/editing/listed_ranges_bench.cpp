// A thousand listed ranges on page 500 of the generated sample text of about 1,000 pages, laid
// out as a document, following an edit: a character is put into the text just before them, its
// line laid out again as the edit primitives do (outside the timing; typing would drop the
// selection), then the range list follows the marks in the document's range table
// (CEditRange::UpdateAfterEdit). The figure is microseconds per update of the whole list.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/editing/page_500_caret.h"
#include "bench/layout/sample_document.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"

namespace {

constexpr int32_t kListedRanges = 1000;
// Each range takes two characters, one character apart from the next.
constexpr int32_t kRangeLength = 2;
constexpr int32_t kRangeStep = 3;

void BM_UpdateThousandListedRanges(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    vlk::CEditPublic* root = bench_support::CaretOnPage500(state);
    if (root == nullptr) return;
    vlk::CEditRange& ranges = root->GetRanges();
    const vlk::CTextPos caret = root->GetCaret().GetPosition();
    const int32_t first = caret.CharIndex + 1;
    for (int32_t i = 0; i < kListedRanges; ++i) {
        const int32_t start = first + i * kRangeStep;
        if (ranges.AddSpan(caret.TextId, start, start + kRangeLength, vlk::CRangeUnit::kTypeCharacters) != 1) {
            state.SkipWithError("a range was not listed");
            return;
        }
    }
    vlk::CParaCursor cursor(root->GetLayoutState());
    const char16_t typed = u'字';
    Clock::duration elapsed{};
    for (auto _ : state) {
        state.PauseTiming();
        if (cursor.SelectText(caret.TextId) == 0 || cursor.SeekCharIndex(caret.CharIndex) < 0 ||
            cursor.InsertChars(caret.CharIndex, 1, &typed, true) != 1) {
            state.SkipWithError("the character was not put in");
            return;
        }
        state.ResumeTiming();
        const Clock::time_point begin = Clock::now();
        const int updated = ranges.UpdateAfterEdit(nullptr);
        elapsed += Clock::now() - begin;
        if (updated != 1) {
            state.SkipWithError("the update ran out of memory");
            return;
        }
        if (ranges.GetCount() != kListedRanges) {
            state.SkipWithError("a range was lost in the update");
            return;
        }
    }
    state.counters["us_per_update"] = std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateThousandListedRanges)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
