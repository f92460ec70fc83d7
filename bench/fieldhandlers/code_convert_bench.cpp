// Code conversion of the first 10,000 and 100,000 characters of the generated sample text, laid
// out as a document: every class to half width, then every class back to full width, each one call of
// the conversion cursor with its undo step. The figures are milliseconds per conversion and the
// peak of the bytes allocated during one against the bytes the body holds for the same text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/commands/undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/code_convert_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "tests/support/test_allocator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kPages = 100;

// The bytes a document's body holds for the text.
size_t BodyBytes(const std::u16string& text) {
    vlk::CDocumentModel model;
    if (model.Open(nullptr) != 1) return 0;
    vlk::CTextStore* body = model.FindTextStore(vlk::AreaDescriptor{vlk::AreaDescriptor::kBody, 0, 0, 0});
    if (body == nullptr) return 0;
    const alloc_test::AllocationMeter meter;
    const auto n = static_cast<int32_t>(text.size());
    return body->InsertChars(0, n, text.data()) == n ? meter.HeldBytes() : 0;
}

vlk::CCodeConvertOptions AllTo(int16_t width) {
    vlk::CCodeConvertOptions options;
    options.roman = options.space = options.numeric = options.symbol = options.kana = options.kanji = width;
    return options;
}

void BM_ConvertCodeToHalfWidthAndBack(benchmark::State& state) {
    const auto characters = static_cast<size_t>(state.range(0));
    const std::u16string text = bench_support::GeneratedSampleText(kPages).substr(0, characters);
    if (text.size() < characters) {
        state.SkipWithError("the sample text could not be generated");
        return;
    }
    const std::unique_ptr<bench_support::SampleDocument> document = bench_support::SampleDocument::Create(text);
    vlk::CEditPublic* root = document != nullptr ? vlk::GetEditRoot(document->Control()) : nullptr;
    if (root == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    (void)document->Manager().LayoutAll();
    vlk::CVireonControl& control = document->Control();
    control.InstallUndoSite(std::make_unique<vlk::CUndoSite>(control));
    vlk::CUndoJournal* journal = control.GetUndoJournal();
    const size_t textBytes = BodyBytes(text);
    Clock::duration toHalf{};
    Clock::duration toFull{};
    size_t peak = 0;
    for (auto _ : state) {
        for (const int16_t width : {vlk::CCodeConvertOptions::kToHalfWidth, vlk::CCodeConvertOptions::kToFullWidth}) {
            // The conversion changes the text's length: the range is taken anew over the body.
            const std::unique_ptr<vlk::CRangeUnit> range = vlk::CRangeUnit::Make(*root);
            const int32_t end = document->Body().GetCount() - 1;
            const auto cursor = std::make_unique<vlk::CCodeConvertCursor>(*root);
            if (range == nullptr || range->BeginSpan(vlk::CRangeUnit::kTypeCharacters, 0, 0, end) != 1) {
                state.SkipWithError("no range over the text");
                return;
            }
            const alloc_test::AllocationMeter meter;
            const Clock::time_point start = Clock::now();
            const int32_t done = cursor->Convert(*range, AllTo(width));
            (width == vlk::CCodeConvertOptions::kToHalfWidth ? toHalf : toFull) += Clock::now() - start;
            peak = std::max(peak, meter.PeakBytes());
            if (done != 1) {
                state.SkipWithError("the conversion failed");
                return;
            }
        }
        state.PauseTiming();
        if (journal != nullptr) journal->Clear();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ms_to_half"] = std::chrono::duration<double, std::milli>(toHalf).count() / runs;
    state.counters["ms_to_full"] = std::chrono::duration<double, std::milli>(toFull).count() / runs;
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["peak_per_text"] = textBytes != 0 ? static_cast<double>(peak) / static_cast<double>(textBytes) : 0;
}
BENCHMARK(BM_ConvertCodeToHalfWidthAndBack)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(10000)->Arg(100000);

}  // namespace
