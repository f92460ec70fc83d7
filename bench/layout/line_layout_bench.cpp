// Laying out the lines of the generated Japanese sample text of about 1,000 pages as a document's
// body: real measurement through the document's measuring devices over the machine's IPA fonts
// (FreeType) and the Japanese breaking rules, on one thread. Two figures: a full layout of every
// line, and the re-layout after one character typed (and one deleted) in the middle of the text.
// Both report the peak of the bytes allocated while they run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sample_text.h"
#include "control/areas/body_area_contexts.h"
#include "control/document/document_model.h"
#include "control/layout/area_line_context.h"
#include "control/layout/area_measure_context.h"
#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_relayout.h"
#include "control/layout/line_table.h"
#include "control/layout/measuring_devices.h"
#include "control/textstore/text_store.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace vlk;
using Clock = std::chrono::steady_clock;


const std::u16string& SampleText() { return bench_support::GeneratedSampleText(); }

// A document whose body holds the sample text, and a line table wired to its body area with the
// real measurement and the Japanese rules.
class SampleLayout {
public:
    // Empty when the document, its body or the text could not be set up.
    static std::unique_ptr<SampleLayout> Create(const std::u16string& text) {
        auto layout = std::unique_ptr<SampleLayout>(new SampleLayout);
        return layout->SetUp(text) ? std::move(layout) : nullptr;
    }

    // A fresh table laid out from the first line; false when the layout failed.
    bool LayOut() {
        if (table_.Reset(0) != 1) return false;
        table_.BindText(body_->GetTextStore(), body_->GetFieldAccess());
        if (!measureContext_->LocalFormatAt(0, *table_.CharFormat)) return false;
        table_.CharFormat->UseForAll = 1;
        table_.BindBuilding(lineContext_.get(), measure_.get(), &rules_);
        return relayout_.LayoutAll() == 1;
    }

    CALineTable& Table() { return table_; }
    CALineRelayout& Relayout() { return relayout_; }
    CTextStore& Store() { return *body_->GetTextStore(); }

private:
    SampleLayout() = default;

    bool SetUp(const std::u16string& text) {
        if (model_.Open(nullptr) != 1) return false;
        body_ = std::make_unique<CBodyAreaContext>(model_, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        if (body_->Open() != 1) return false;
        const auto n = static_cast<int32_t>(text.size());
        if (body_->GetTextStore()->InsertChars(0, n, text.data()) != n) return false;
        measureContext_ =
            std::make_unique<CAreaMeasureContext>(table_, *body_, *model_.GetFontTable(), MeasureSettings{});
        measure_ = std::make_unique<CFontLineMeasure>(*measureContext_, devices_);
        lineContext_ = std::make_unique<CAreaLineContext>(*body_);
        return true;
    }

    CDocumentModel model_;
    std::unique_ptr<CBodyAreaContext> body_;
    CALineTable table_{nullptr, nullptr};
    CMeasuringDevice devices_;
    std::unique_ptr<CAreaMeasureContext> measureContext_;
    std::unique_ptr<CFontLineMeasure> measure_;
    std::unique_ptr<CAreaLineContext> lineContext_;
    CJapaneseBreakRules rules_;
    CALineRelayout relayout_{table_};
};

SampleLayout* Sample(benchmark::State& state) {
    static const std::unique_ptr<SampleLayout> layout =
        SampleText().empty() ? nullptr : SampleLayout::Create(SampleText());
    if (layout == nullptr) state.SkipWithError("the sample document could not be set up");
    return layout.get();
}

void BM_LayOutSampleText(benchmark::State& state) {
    SampleLayout* layout = Sample(state);
    if (layout == nullptr) return;
    size_t peak = 0;
    for (auto _ : state) {
        const alloc_test::AllocationMeter meter;
        if (!layout->LayOut()) {
            state.SkipWithError("the layout failed");
            return;
        }
        peak = std::max(peak, meter.PeakBytes());
    }
    const CALineTable& table = layout->Table();
    state.counters["lines"] = static_cast<double>(table.LineCount());
    state.counters["chars"] = static_cast<double>(SampleText().size());
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_LayOutSampleText)->Unit(benchmark::kMillisecond)->Iterations(3);

// One iteration: a character typed in the middle of the text and the re-layout, then the same
// character deleted and the re-layout; only the two re-layouts are timed.
void BM_RelayoutAfterKeystroke(benchmark::State& state) {
    SampleLayout* layout = Sample(state);
    if (layout == nullptr) return;
    if (!layout->LayOut()) {
        state.SkipWithError("the layout failed");
        return;
    }
    CALineTable& table = layout->Table();
    const int32_t line = table.LineCount() / 2;
    const int32_t pos = table.GetLine(line)->StartPos() + 3;
    const char16_t typed = u'字';
    Clock::duration elapsed{};
    size_t peak = 0;
    int32_t rebuilt = 0;
    for (auto _ : state) {
        if (layout->Store().InsertChars(pos, 1, &typed) != 1) {
            state.SkipWithError("the insertion failed");
            return;
        }
        const alloc_test::AllocationMeter meter;
        Clock::time_point start = Clock::now();
        const int inserted = layout->Relayout().TextChanged(line, pos, 1);
        elapsed += Clock::now() - start;
        rebuilt = std::max(rebuilt, layout->Relayout().LinesRebuilt());
        if (layout->Store().DeleteChars(pos, 1) != 1) {
            state.SkipWithError("the deletion failed");
            return;
        }
        start = Clock::now();
        const int deleted = layout->Relayout().TextChanged(line, pos, -1);
        elapsed += Clock::now() - start;
        rebuilt = std::max(rebuilt, layout->Relayout().LinesRebuilt());
        peak = std::max(peak, meter.PeakBytes());
        if (inserted != 1 || deleted != 1) {
            state.SkipWithError("the re-layout failed");
            return;
        }
    }
    const double edits = 2.0 * static_cast<double>(state.iterations());
    state.counters["us_per_edit"] = std::chrono::duration<double, std::micro>(elapsed).count() / edits;
    state.counters["most_lines_rebuilt"] = static_cast<double>(rebuilt);
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_RelayoutAfterKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
