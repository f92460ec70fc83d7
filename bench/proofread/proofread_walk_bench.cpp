// The proofreading interface's walk over the body of the generated sample text of about 1,000
// pages: Item "Start", then Item "Next" until the end of the range, every paragraph recorded in
// the history as the engine's walk records it. The counters are the number of paragraphs, the
// peak of the bytes the walk held at once beyond the document (made before the clock runs) and
// the bytes still held when it ends (the history and the interface's buffers).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "tests/support/dispatch_calls.h"
#include "tests/support/test_allocator.h"

namespace {

bool CallItem(kelto::CDispatchPart& part, const char16_t* mode) {
    kelto::CMacroValue result;
    vlk::testing::Invoke(part, u"Item", kelto::invoke_flag::kMethod, {kelto::CMacroArgSpec().SetWide(mode)}, result);
    return result.GetType() == kelto::macro_type::kObject;
}

void BM_ProofreadWalkOverSampleText(benchmark::State& state) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be made");
        return;
    }
    int64_t paragraphs = 0;
    size_t peak = 0;
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const alloc_test::AllocationMeter meter;
        const plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(new vlk::CIPelmoIf(document->Control()));
        auto& face = static_cast<vlk::CIPelmoIf&>(*held->GetOuterObject());
        if (!face.Bind()) {
            state.SkipWithError("the proofreading interface could not be bound");
            return;
        }
        state.ResumeTiming();
        paragraphs = 0;
        for (const char16_t* mode = u"Start"; CallItem(*held, mode); mode = u"Next") {
            ++paragraphs;
            if (face.GetTargets()->IsAllFinished()) break;
        }
        state.PauseTiming();
        peak = std::max(peak, meter.PeakBytes());
        kept = std::max(kept, meter.HeldBytes());
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["kept_bytes"] = static_cast<double>(kept);
}
BENCHMARK(BM_ProofreadWalkOverSampleText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
