// Paginating the generated Japanese sample text of about 1,000 pages as a document's body
// through its layout manager: real measurement over the machine's IPA fonts and the Japanese
// breaking rules. Two figures: laying out every page from scratch, and the lazy repair after
// one character typed (and one deleted) in the middle of the text, where only the paper that
// holds the edit is laid out again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/sample_text.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "control/shell/document/document_model.h"
#include "control/textstore/text_store.h"
#include "tests/control/shell/core/fake_undo_control_site.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace vlk;
using Clock = std::chrono::steady_clock;

// A document engine whose body holds the sample text.
class SampleDocument {
public:
    // Empty when the engine, its body or the text could not be set up.
    static std::unique_ptr<SampleDocument> Create(const std::u16string& text) {
        auto document = std::unique_ptr<SampleDocument>(new SampleDocument);
        return document->SetUp(text) ? std::move(document) : nullptr;
    }

    CALayoutManager& Manager() { return *manager_; }
    CTextStore& Body() { return *body_; }

private:
    SampleDocument() = default;

    bool SetUp(const std::u16string& text) {
        if (CreateEngine(control_, site_) != 1) return false;
        manager_ = GetLayoutManager(control_);
        auto* model = static_cast<CDocumentModel*>(control_.GetDocumentModel());
        body_ = model != nullptr ? model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
        if (manager_ == nullptr || body_ == nullptr) return false;
        const auto n = static_cast<int32_t>(text.size());
        return body_->InsertChars(0, n, text.data()) == n;
    }

    test::FakeUndoControlSite site_;
    CVireonControl control_;
    CALayoutManager* manager_ = nullptr;
    CTextStore* body_ = nullptr;
};

SampleDocument* Sample(benchmark::State& state) {
    static const std::unique_ptr<SampleDocument> document =
        bench_support::GeneratedSampleText().empty() ? nullptr
                                                     : SampleDocument::Create(bench_support::GeneratedSampleText());
    if (document == nullptr) state.SkipWithError("the sample document could not be set up");
    return document.get();
}

void BM_PaginateSampleText(benchmark::State& state) {
    SampleDocument* document = Sample(state);
    if (document == nullptr) return;
    CALayoutManager& manager = document->Manager();
    size_t peak = 0;
    for (auto _ : state) {
        (void)manager.ClearPagination();
        const alloc_test::AllocationMeter meter;
        (void)manager.LayoutAll();
        peak = std::max(peak, meter.PeakBytes());
        if (manager.IsMainTextComplete() == 0) {
            state.SkipWithError("the pagination did not reach the end of the text");
            return;
        }
    }
    state.counters["pages"] = static_cast<double>(manager.GetPageCount() + 1);
    state.counters["lines"] = static_cast<double>(manager.GetMainArea()->Table().LastLaidOutLine + 1);
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_PaginateSampleText)->Unit(benchmark::kMillisecond)->Iterations(3);

// One iteration: a character typed in the middle of the text and the paper that holds it laid
// out again, then the same character deleted and the paper laid out again; only the two
// repairs are timed.
void BM_RepaginateAfterKeystroke(benchmark::State& state) {
    SampleDocument* document = Sample(state);
    if (document == nullptr) return;
    CALayoutManager& manager = document->Manager();
    (void)manager.ClearPagination();
    (void)manager.LayoutAll();
    CAAreaLayout* main = manager.GetMainArea();
    if (main == nullptr || manager.IsMainTextComplete() == 0) {
        state.SkipWithError("the pagination failed");
        return;
    }
    const int32_t page = manager.GetPageCount() / 2;
    const int32_t paper = manager.PageToPaper(page);
    const int32_t pos = main->Table().GetLine(manager.GetPage(page)->FirstLine + 3)->StartPos() + 2;
    const char16_t typed = u'字';
    Clock::duration elapsed{};
    size_t peak = 0;
    manager.ResetFlowCounters();
    for (auto _ : state) {
        if (document->Body().InsertChars(pos, 1, &typed) != 1) {
            state.SkipWithError("the insertion failed");
            return;
        }
        const alloc_test::AllocationMeter meter;
        Clock::time_point start = Clock::now();
        manager.NoteTextChanged(*main, pos, 1);
        const int inserted = manager.LayoutPapersTo(paper, 0);
        elapsed += Clock::now() - start;
        if (document->Body().DeleteChars(pos, 1) != 1) {
            state.SkipWithError("the deletion failed");
            return;
        }
        start = Clock::now();
        manager.NoteTextChanged(*main, pos, -1);
        const int deleted = manager.LayoutPapersTo(paper, 0);
        elapsed += Clock::now() - start;
        peak = std::max(peak, meter.PeakBytes());
        if (inserted != 1 || deleted != 1) {
            state.SkipWithError("the repair failed");
            return;
        }
    }
    const double edits = 2.0 * static_cast<double>(state.iterations());
    state.counters["us_per_edit"] = std::chrono::duration<double, std::micro>(elapsed).count() / edits;
    state.counters["pages_set_up_per_edit"] = static_cast<double>(manager.GetFlowCounters().PagesSetUp) / edits;
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_RepaginateAfterKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
