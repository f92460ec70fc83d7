// Bold on 100,000 selected characters of the generated sample text, laid out as a document:
// the change applied through the character attribute applier as one undo step, then undone.
// The figures are milliseconds per apply and per undo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/editing/page_500_caret.h"
#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/commands/undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/char_attr_apply.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kSelected = 100000;

void BM_BoldOnASelectionAndUndo(benchmark::State& state) {
    // This benchmark edits a document of its own, which lives until the function returns; root,
    // control and journal are all reached through it.
    const std::unique_ptr<bench_support::SampleDocument> document =
        bench_support::SampleDocument::Create(bench_support::GeneratedSampleText());
    vlk::CEditPublic* root = bench_support::CaretOnPage500(state, document.get());
    if (root == nullptr) return;
    // The caret stands placed on its page, as a caret on screen does.
    if (root->GetCaret().Reposition() == 0) {
        state.SkipWithError("the caret could not be placed on page 500");
        return;
    }
    vlk::CVireonControl& control = document->Control();
    control.InstallUndoSite(std::make_unique<vlk::CUndoSite>(control));
    vlk::CUndoJournal* journal = control.GetUndoJournal();
    vlk::CTextPos anchor;
    vlk::CTextPos extent;
    // The selection does not start at the caret: the anchor keeps its default position and the
    // extent is set to character 100,000.
    extent.CharIndex = extent.Item = kSelected;
    vlk::CRangeUnit range;
    range.Begin(vlk::CRangeUnit::kTypeCharacters, anchor, extent);
    vlk::CCharAttrChange change;
    change.Set(vlk::ECharAttrCommand::kBold, {0, 1});
    // Two separate sums, because the framework's own time covers the whole pass, including the
    // making of the cursor and the check at the end.
    Clock::duration applying{};
    Clock::duration undoing{};
    for (auto _ : state) {
        // Called before the clock is read, so neither counter includes it.
        static_cast<void>(journal->StoreUndoStep());
        vlk::CStyleParaCursor cursor(root->GetLayoutState());
        vlk::char_attr_span::Span span;
        const Clock::time_point start = Clock::now();
        // The apply time includes turning the range into a span; if that fails, the change is
        // skipped.
        const bool applied = vlk::char_attr_span::SelectRangeSpan(cursor, range, span) &&
                             vlk::char_attr_apply::ApplyChangeToSpan(cursor, span, change) == 1;
        const Clock::time_point middle = Clock::now();
        // Undo runs even after a failed apply; both results are tested after the last clock
        // reading, which keeps the tests out of the figures.
        const int32_t undone = journal->Undo();
        undoing += Clock::now() - middle;
        applying += middle - start;
        vlk::CTextAttrRecord record{};
        // Character 50,000, the middle of the selection, must be without bold after the undo. That
        // the bold went on at all is known only from the apply's return value.
        if (!applied || undone != 1 || !document->Body().GetCharAttr(kSelected / 2, record) ||
            record.GetSwitch(vlk::CTextAttrRecord::kBoldShift) != 0) {
            state.SkipWithError("the bold was not applied and taken back");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    // The sums are divided by the passes: 400 ms over 5 passes would give 80 ms per apply.
    state.counters["ms_per_apply"] = std::chrono::duration<double, std::milli>(applying).count() / runs;
    state.counters["ms_per_undo"] = std::chrono::duration<double, std::milli>(undoing).count() / runs;
}
BENCHMARK(BM_BoldOnASelectionAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
