// Deletions on page 500 of the generated sample text of about 1,000 pages, laid out as a
// document, through the edit root object's edit cursor: 200 Delete and 200 BackSpace steps one
// element at a time, 200 units taken by BackSpace put back by one Undelete, and 200 lines
// deleted one at a time. The figures are microseconds per step (and per step that moved a line
// across the end of page 500).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/editing/page_500_caret.h"
#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "bench/support/typing_loop.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"

namespace {

using bench_support::CaretOnPage500;
using bench_support::Page500End;
using bench_support::SampleDocument;

constexpr int kSteps = 200;

// A document of its own for each benchmark: the deletions take its text away.
struct DeletionPlace {
    std::unique_ptr<SampleDocument> document = SampleDocument::Create(bench_support::GeneratedSampleText());
    vlk::CEditPublic* root = nullptr;

    explicit DeletionPlace(benchmark::State& state) : root(CaretOnPage500(state, document.get())) {}
    vlk::CEditParaCursor& Cursor() const { return root->GetEditCursor(); }
    vlk::CEditCaret& Caret() const { return root->GetCaret(); }
};

void BM_DeleteOnPage500(benchmark::State& state) {
    DeletionPlace place(state);
    if (place.root == nullptr) return;
    static_cast<void>(bench_support::TimeEdits(
        state, kSteps, [&place] { return place.Cursor().DeleteAtCaret(place.Caret(), 1) == 1; }, "delete",
        "a Delete was refused", [&place] { return Page500End(*place.document); }, -1));
}
BENCHMARK(BM_DeleteOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BackSpaceOnPage500(benchmark::State& state) {
    DeletionPlace place(state);
    if (place.root == nullptr) return;
    static_cast<void>(bench_support::TimeEdits(
        state, kSteps, [&place] { return place.Cursor().BackspaceAtCaret(place.Caret(), 1) == 1; }, "backspace",
        "a BackSpace was refused", [&place] { return Page500End(*place.document); }, -1));
}
BENCHMARK(BM_BackSpaceOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

// BackSpace takes 200 units (outside the timing), one Undelete puts them all back.
void BM_UndeleteOf200UnitsOnPage500(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    DeletionPlace place(state);
    if (place.root == nullptr) return;
    Clock::duration elapsed{};
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i) {
            if (place.Cursor().BackspaceAtCaret(place.Caret(), 1) != 1) {
                state.SkipWithError("a BackSpace was refused");
                return;
            }
        }
        const Clock::time_point start = Clock::now();
        const int undeleted = place.Cursor().UndeleteAtCaret(place.Caret(), true);
        elapsed += Clock::now() - start;
        if (undeleted != 1) {
            state.SkipWithError("the units were not put back");
            return;
        }
    }
    state.counters["us_per_undelete"] =
        std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UndeleteOf200UnitsOnPage500)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeleteLineOnPage500(benchmark::State& state) {
    DeletionPlace place(state);
    if (place.root == nullptr) return;
    static_cast<void>(bench_support::TimeEdits(
        state, kSteps, [&place] { return place.Cursor().DeleteCaretLine(place.Caret()) == 1; }, "delete_line",
        "a DeleteLine was refused"));
}
BENCHMARK(BM_DeleteLineOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
