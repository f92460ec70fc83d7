// The automatic hyphenation pass over the body of the generated sample text of about 1,000
// pages, as the hyphenation command runs it: the proofreading interface hands out each
// paragraph ("Start", then "Next" to the end of the range), the English patterns find its
// hyphenable words, and each word's break places are added to the focus string's hyphenations.
// The counters are the paragraphs, the words marked, and the peak of the bytes the pass held at
// once beyond the document (made before the clock runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "platform/modules/hyphenation/hyphenation_dictionary.h"
#include "platform/modules/hyphenation/hyphenation_scanner.h"
#include "tests/support/dispatch_calls.h"
#include "tests/support/test_allocator.h"

namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using vlk::testing::Invoke;

plat::ComPtr<kelto::CDispatchPart> ObjectOf(CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kObject || value.GetObject() == nullptr) return nullptr;
    return plat::ComPtr<kelto::CDispatchPart>(static_cast<kelto::CDispatchPart*>(value.GetObject()));
}

plat::ComPtr<kelto::CDispatchPart> Get(kelto::CDispatchPart& part, const char16_t* name) {
    CMacroValue result;
    Invoke(part, name, kelto::invoke_flag::kPropertyGet, {}, result);
    return ObjectOf(result);
}

void Put(kelto::CDispatchPart& part, const char16_t* name, int32_t value) {
    CMacroValue result;
    Invoke(part, name, kelto::invoke_flag::kPropertyPut, {CMacroArgSpec().SetLong(value)}, result);
}

// Marks every hyphenable word of the paragraph; the words marked.
int64_t HyphenateParagraph(kelto::CDispatchPart& paragraph, plat::HyphenationScanner& scanner) {
    CMacroValue strings;
    Invoke(paragraph, u"Strings", kelto::invoke_flag::kPropertyGet, {}, strings);
    kelto::CMacroString text;
    strings.ToString(text);
    scanner.SetText(text.View());
    int64_t words = 0;
    while (scanner.FindNext()) {
        const plat::ComPtr<kelto::CDispatchPart> focus = Get(paragraph, u"Focus");
        Put(*focus, u"Offset", scanner.KeyPlace());
        Put(*focus, u"Length", static_cast<int32_t>(scanner.Key().size()));
        const plat::ComPtr<kelto::CDispatchPart> marks = Get(*focus, u"Hyphenations");
        int32_t place = 0;
        for (int32_t i = 0; scanner.Segment(i) != 0; ++i) {
            place += scanner.Segment(i);
            CMacroValue none;
            Invoke(*marks, u"Add", kelto::invoke_flag::kMethod, {CMacroArgSpec().SetLong(place)}, none);
        }
        ++words;
    }
    return words;
}

void BM_AutomaticHyphenationOverSampleText(benchmark::State& state) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    const std::unique_ptr<plat::HyphenationDictionary> dictionary =
        plat::HyphenationDictionary::Open(plat::kEnglishHyphenationName);
    if (document == nullptr || !dictionary) {
        state.SkipWithError("the sample document or the patterns could not be made");
        return;
    }
    int64_t paragraphs = 0;
    int64_t words = 0;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const alloc_test::AllocationMeter meter;
        const plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(new vlk::CIPelmoIf(document->Control()));
        auto& face = static_cast<vlk::CIPelmoIf&>(*held->GetOuterObject());
        if (!face.Bind()) {
            state.SkipWithError("the proofreading interface could not be bound");
            return;
        }
        plat::HyphenationScanner scanner(*dictionary);
        state.ResumeTiming();
        paragraphs = 0;
        words = 0;
        for (const char16_t* mode = u"Start";; mode = u"Next") {
            CMacroValue item;
            Invoke(*held, u"Item", kelto::invoke_flag::kMethod, {CMacroArgSpec().SetWide(mode)}, item);
            const plat::ComPtr<kelto::CDispatchPart> paragraph = ObjectOf(item);
            if (!paragraph) break;
            ++paragraphs;
            words += HyphenateParagraph(*paragraph, scanner);
            if (face.GetTargets()->IsAllFinished()) break;
        }
        state.PauseTiming();
        peak = std::max(peak, meter.PeakBytes());
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    state.counters["words"] = static_cast<double>(words);
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_AutomaticHyphenationOverSampleText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
