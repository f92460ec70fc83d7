// Typing and caret moves in the generated Japanese sample text of about 1,000 pages, laid out
// as a document: 1,000 characters typed one key at a time on page 500 (each key alone, so each
// is its own insertion with the deferred relayout of fast typing), then 10,000 caret moves
// there (Right, Down, Left, Up in turn), and keys typed there in a document of their own, each
// taken back and put in again through the undo journal with the control's own undo site (which
// lays the document out again after a replay and places the caret). The figures are
// microseconds per keystroke (and per keystroke that moved a line on to page 501), per move,
// per undo and per redo.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

#include "bench/editing/page_500_caret.h"
#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "bench/support/typing_loop.h"
#include "control/commands/undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_store.h"

namespace {

using namespace vlk;
using bench_support::CaretOnPage500;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr int kKeystrokes = 1000;
constexpr int kMoves = 10000;
constexpr int kUndoneKeys = 200;
constexpr std::array<int32_t, 4> kMoveCodes = {3, 1, 2, 0};  // Right, Down, Left, Up

void BM_TypeOnPage500(benchmark::State& state) {
    CEditPublic* root = CaretOnPage500(state);
    if (root == nullptr) return;
    const auto pageEnd = [] { return bench_support::Page500End(*SampleDocument::Generated()); };
    static_cast<void>(bench_support::TimeKeystrokes(state, *root, kKeystrokes, pageEnd));
}
BENCHMARK(BM_TypeOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CaretMovesOnPage500(benchmark::State& state) {
    CEditPublic* root = CaretOnPage500(state);
    if (root == nullptr) return;
    CEditCaret& caret = root->GetCaret();
    Clock::duration elapsed{};
    int moved = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kMoves; ++i) moved += caret.Move(kMoveCodes[static_cast<size_t>(i) % kMoveCodes.size()], 0);
        elapsed += Clock::now() - start;
    }
    const double moves = static_cast<double>(state.iterations()) * kMoves;
    state.counters["us_per_move"] = std::chrono::duration<double, std::micro>(elapsed).count() / moves;
    state.counters["moved"] = static_cast<double>(moved);
}
BENCHMARK(BM_CaretMovesOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoRedoOfAKeystrokeOnPage500(benchmark::State& state) {
    // A document of its own: its journal and layout are changed by the replays.
    const std::unique_ptr<SampleDocument> document = SampleDocument::Create(bench_support::GeneratedSampleText());
    CEditPublic* root = CaretOnPage500(state, document.get());
    if (root == nullptr) return;
    CVireonControl& control = document->Control();
    control.InstallUndoSite(std::make_unique<CUndoSite>(control));
    CUndoJournal* journal = control.GetUndoJournal();
    const char16_t typed = u'字';
    Clock::duration undoing{};
    Clock::duration redoing{};
    for (auto _ : state) {
        for (int i = 0; i < kUndoneKeys; ++i) {
            if (root->TypeText({&typed, 1}, true) != 1) {
                state.SkipWithError("a keystroke was refused");
                return;
            }
            root->FinishTyping();
            const int32_t length = document->Body().GetCount();
            const Clock::time_point start = Clock::now();
            const int32_t undone = journal->Undo();
            const Clock::time_point middle = Clock::now();
            const int32_t lengthUndone = document->Body().GetCount();
            const Clock::time_point redoStart = Clock::now();
            const int32_t redone = journal->Redo();
            redoing += Clock::now() - redoStart;
            undoing += middle - start;
            if (undone != 1 || redone != 1 || lengthUndone != length - 1 || document->Body().GetCount() != length) {
                state.SkipWithError("the keystroke was not taken back and put in again");
                return;
            }
        }
    }
    const double steps = static_cast<double>(state.iterations()) * kUndoneKeys;
    state.counters["us_per_undo"] = std::chrono::duration<double, std::micro>(undoing).count() / steps;
    state.counters["us_per_redo"] = std::chrono::duration<double, std::micro>(redoing).count() / steps;
}
BENCHMARK(BM_UndoRedoOfAKeystrokeOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
