// The generated Japanese sample text as a document's body, laid out (the save walks the laid-out
// lines) before it is saved as version-6 record streams (its stored text among them) into a
// storage in memory, and loaded from that storage into a fresh document. Each size is measured on its own, so that the time and the peak memory per
// page show whether save and load grow linearly with the text; the loaded body must come back
// with the same text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "platform/storage/memory_storage.h"
#include "tests/support/test_allocator.h"

namespace {

using bench_support::SampleDocument;

constexpr int32_t kVersion6RecordStreams = 4;

std::u16string BodyText(vlk::CTextStore& body) {
    std::u16string text(static_cast<size_t>(std::max(body.GetCount(), 0)), u'\0');
    text.resize(static_cast<size_t>(std::max(body.GetChars(0, body.GetCount(), text.data()), 0)));
    return text;
}

vlk::CDocumentModel& Model(SampleDocument& document) { return *vlk::GetDocumentModel(document.Control()); }

// The generated document of that many pages, laid out to its end; null when it cannot be made.
SampleDocument* LaidOut(int32_t pages) {
    SampleDocument* document = SampleDocument::Generated(pages);
    if (document != nullptr) static_cast<void>(document->Manager().LayoutAll());
    return document;
}

// A fresh storage holding the document saved as version-6 record streams; null when the save
// fails.
plat::ComPtr<plat::IStorage> Saved(SampleDocument& document) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return {};
    if (Model(document).SaveToStorage(storage.Get(), kVersion6RecordStreams, 0) != 1) return {};
    return storage;
}

void ReportSize(benchmark::State& state, SampleDocument& document, size_t peak) {
    const auto pages = static_cast<double>(state.range(0));
    state.counters["units"] = static_cast<double>(document.Body().GetCount());
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["peak_bytes_per_page"] = static_cast<double>(peak) / pages;
}

void BM_SaveStoredText(benchmark::State& state) {
    SampleDocument* document = LaidOut(static_cast<int32_t>(state.range(0)));
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plat::ComPtr<plat::IStorage> storage;
        if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) {
            state.SkipWithError("no storage");
            return;
        }
        const alloc_test::AllocationMeter meter;
        state.ResumeTiming();
        const int32_t saved = Model(*document).SaveToStorage(storage.Get(), kVersion6RecordStreams, 0);
        state.PauseTiming();
        peak = std::max(peak, meter.PeakBytes());
        if (saved != 1) {
            state.SkipWithError("the save failed");
            return;
        }
        storage.Reset();
        state.ResumeTiming();
    }
    ReportSize(state, *document, peak);
}

void BM_LoadStoredText(benchmark::State& state) {
    SampleDocument* document = LaidOut(static_cast<int32_t>(state.range(0)));
    const plat::ComPtr<plat::IStorage> storage = document != nullptr ? Saved(*document) : nullptr;
    if (!storage) {
        state.SkipWithError("the sample document could not be set up or saved");
        return;
    }
    const std::u16string text = BodyText(document->Body());
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SampleDocument> fresh = SampleDocument::Create(u"");
        if (fresh == nullptr) {
            state.SkipWithError("no fresh document");
            return;
        }
        const alloc_test::AllocationMeter meter;
        state.ResumeTiming();
        const int32_t loaded = Model(*fresh).LoadFromStorage(storage.Get(), kVersion6RecordStreams, 0);
        state.PauseTiming();
        peak = std::max(peak, meter.PeakBytes());
        if (loaded != 1 || BodyText(fresh->Body()) != text) {
            state.SkipWithError("the load failed or lost text");
            return;
        }
        fresh.reset();
        state.ResumeTiming();
    }
    ReportSize(state, *document, peak);
}

BENCHMARK(BM_SaveStoredText)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStoredText)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
