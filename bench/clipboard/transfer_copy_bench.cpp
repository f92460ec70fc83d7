// A copy of the whole body of the generated sample text of about 1,000 pages, laid out as a
// document: the transfer document written in memory with the text forms, through the transfer
// operation of the edit root object (the counter is the transfer document's size); and the paste
// of that transfer document into a document of one line, laid out after it.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/layout/sample_document.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_store.h"

namespace {

void BM_CopyWholeSampleText(benchmark::State& state) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    vlk::CEditPublic* root = document != nullptr ? vlk::GetEditRoot(document->Control()) : nullptr;
    if (root == nullptr) {
        state.SkipWithError("the sample document could not be made");
        return;
    }
    vlk::CTransferContent content;
    for (auto _ : state) {
        vlk::CTransferOp operation(root);
        if (operation.TransferRange({7, 0, 0, 0}, vlk::CTransferOp::kRequestCopy, &content) != 1) {
            state.SkipWithError("the copy failed");
            return;
        }
    }
    state.counters["document_mb"] = static_cast<double>(content.document.size()) / 1e6;
    state.counters["text_units"] = static_cast<double>(content.text.size());
}
BENCHMARK(BM_CopyWholeSampleText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteWholeSampleText(benchmark::State& state) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    vlk::CEditPublic* root = document != nullptr ? vlk::GetEditRoot(document->Control()) : nullptr;
    vlk::CTransferContent content;
    if (root == nullptr ||
        vlk::CTransferOp(root).TransferRange({7, 0, 0, 0}, vlk::CTransferOp::kRequestCopy, &content) != 1) {
        state.SkipWithError("the sample text could not be copied");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench_support::SampleDocument> target = bench_support::SampleDocument::Create(u"貼付先");
        vlk::CEditPublic* targetRoot = target != nullptr ? vlk::GetEditRoot(target->Control()) : nullptr;
        state.ResumeTiming();
        if (targetRoot == nullptr || vlk::PasteTransferDocument(targetRoot, content.document) != 1) {
            state.SkipWithError("the paste failed");
            return;
        }
        state.PauseTiming();
        state.counters["pasted_units"] = static_cast<double>(target->Body().GetCount());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteWholeSampleText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
