// The RTF of the whole generated sample text of about 1,000 pages, written from a document's
// body with its style sheet and font table into a stream in memory (the counter is the RTF's
// size).
#include <benchmark/benchmark.h>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/rtf/rtf_writer.h"
#include "control/textstore/text_store.h"
#include "platform/storage/ole_moniker.h"

namespace {

void BM_WriteRtfOfSampleText(benchmark::State& state) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    vlk::CDocumentModel* model = document != nullptr ? vlk::GetDocumentModel(document->Control()) : nullptr;
    if (model == nullptr) {
        state.SkipWithError("the sample document could not be made");
        return;
    }
    const vlk::RtfSource source{&document->Body(), model->GetTextDocument(), model->GetStyleSheet(),
                                model->GetFontTable()};
    plat::StatStg written;
    for (auto _ : state) {
        plat::ComPtr<plat::IStream> stream;
        if (plat::Failed(plat::CreateMemoryStream(stream.Out())) || vlk::CRtfWriter().Write(source, stream.Get()) != 1) {
            state.SkipWithError("the write failed");
            return;
        }
        state.PauseTiming();
        static_cast<void>(stream->Stat(&written, plat::STATFLAG_NONAME));
        state.ResumeTiming();
    }
    state.counters["rtf_mb"] = static_cast<double>(written.size) / 1e6;
    state.counters["text_units"] = static_cast<double>(document->Body().GetCount());
}
BENCHMARK(BM_WriteRtfOfSampleText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
