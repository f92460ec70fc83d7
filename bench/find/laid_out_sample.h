#pragma once
// The ground of the find benchmarks: a fresh document of the generated sample text of about
// 1,000 pages, laid out before the clock runs, with the caret at its start.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"

namespace bench_find {

// Null, with the state skipped and told why, when the text or the document cannot be had.
inline std::unique_ptr<bench_support::SampleDocument> LaidOutSample(benchmark::State& state) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text could not be made");
        return nullptr;
    }
    std::unique_ptr<bench_support::SampleDocument> document = bench_support::SampleDocument::Create(text);
    vlk::CEditPublic* root = document != nullptr ? vlk::GetEditRoot(document->Control()) : nullptr;
    if (root == nullptr) {
        state.SkipWithError("the sample document could not be made");
        return nullptr;
    }
    // Laid out first: a figure is the operation's, not the first layout's.
    if (document->Manager().LayoutAll() != 1) {
        state.SkipWithError("the sample document could not be laid out");
        return nullptr;
    }
    static_cast<void>(root->GetCaret().MoveToCharIndexQuiet(0));
    return document;
}

}  // namespace bench_find
