// Loading body texts: a saved "Text" segment of 1 M, 4 M and 20 M elements loaded into the body of a
// document, and the generated Japanese sample text of about 1,000 pages imported into the body.
// Reports the time per element and the heap bytes per element: the most held during the load
// and those held after it (this program counts what its allocation functions hold).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/sample_text.h"
#include "control/document/document_model.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/plain_text_import.h"
#include "control/textstore/segment_stream.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/utf16_string.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace vlk;
using Clock = std::chrono::steady_clock;

constexpr int32_t kChunk = 4096;
// Records change every this many elements, as formatting does in a document.
constexpr int32_t kRunLength = 3000;

// A new stream in a storage of its own; null when either cannot be made.
plat::ComPtr<plat::IStream> MemoryStream() {
    plat::ComPtr<plat::IStorage> root;
    plat::ComPtr<plat::IStream> stream;
    if (plat::CreateMemoryStorage(root.Out()) != plat::S_OK ||
        root->CreateStream(u"Text", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                           stream.Out()) != plat::S_OK) {
        return {};
    }
    return stream;
}

// A body of n elements saved in the "Text" form into a stream of its own.
plat::ComPtr<plat::IStream> SavedText(int32_t n) {
    CTextStore text(nullptr, 2, false);
    std::vector<char16_t> units(kChunk);
    std::vector<CTextAttrRecord> records(kChunk);
    for (int32_t done = 0; done < n;) {
        const int32_t count = std::min(kChunk, n - done);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t at = done + i;
            units[i] = static_cast<char16_t>(0x3041 + at % 0x56);
            records[i] = CTextAttrRecord::Blank();
            if ((at / kRunLength) % 3 == 1) records[i].SetBold(true);
            if ((at / kRunLength) % 3 == 2) records[i].CharSize = static_cast<uint16_t>(200 + at / kRunLength % 50);
        }
        if (text.InsertCharsWithAttrs(text.GetCount() - 1, count, units.data(), records.data()) != count) return {};
        done += count;
    }
    plat::ComPtr<plat::IStream> stream = MemoryStream();
    CSegmentStream segments;
    if (!stream || !segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode) || !text.SaveSegment(segments, 0) ||
        !segments.Detach(true)) {
        return {};
    }
    return stream;
}

CLazyTextStore* BodyOf(CDocumentModel& model) {
    CTextStore* store = nullptr;
    if (model.GetTextStores() == nullptr || !model.GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, store)) {
        return nullptr;
    }
    return static_cast<CLazyTextStore*>(store);
}

void Report(benchmark::State& state, Clock::duration elapsed, const alloc_test::AllocationMeter& meter, int64_t n) {
    const auto per = [n](double value) { return value / static_cast<double>(n); };
    state.counters["ns_per_element"] = per(std::chrono::duration<double, std::nano>(elapsed).count());
    state.counters["peak_bytes_per_element"] = per(static_cast<double>(meter.PeakBytes()));
    state.counters["held_bytes_per_element"] = per(static_cast<double>(meter.HeldBytes()));
    state.counters["elements"] = static_cast<double>(n);
}

// Fills the body of a fresh document through `fill`, timed and metered; fill gives the number of
// elements it put in, or 0 when it failed.
template <class Fill>
void MeasureBodyFill(benchmark::State& state, const char* failure, Fill&& fill) {
    for (auto _ : state) {
        CDocumentModel model;
        if (model.Open(nullptr) != 1) {
            state.SkipWithError("the document model did not open");
            return;
        }
        CLazyTextStore* body = BodyOf(model);
        if (body == nullptr) {
            state.SkipWithError("no body store");
            return;
        }
        const alloc_test::AllocationMeter meter;
        const Clock::time_point start = Clock::now();
        const int64_t n = fill(*body);
        const Clock::duration elapsed = Clock::now() - start;
        if (n <= 0) {
            state.SkipWithError(failure);
            return;
        }
        Report(state, elapsed, meter, n);
    }
}

void BM_LoadBodyText(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const plat::ComPtr<plat::IStream> stream = SavedText(n);
    if (!stream) {
        state.SkipWithError("the text could not be saved");
        return;
    }
    MeasureBodyFill(state, "the load failed", [&](CLazyTextStore& body) -> int64_t {
        return body.LoadBody(stream.Get(), false) && body.GetCount() == n + 1 ? n : 0;
    });
}
BENCHMARK(BM_LoadBodyText)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Arg(20'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The generated sample text as UTF-16 units, low byte first (the clipboard form).
bool SampleText(std::vector<uint8_t>& memory) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) return false;
    memory.clear();
    for (const char16_t unit : text) {
        memory.push_back(static_cast<uint8_t>(unit & 0xFF));
        memory.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return true;
}

void BM_ImportJapaneseSample(benchmark::State& state) {
    std::vector<uint8_t> memory;
    if (!SampleText(memory)) {
        state.SkipWithError("the sample text generator could not be run");
        return;
    }
    MeasureBodyFill(state, "the import failed", [&](CLazyTextStore& body) -> int64_t {
        return ImportTextMemoryUtf16(memory, &body, 0, false);
    });
}
BENCHMARK(BM_ImportJapaneseSample)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
