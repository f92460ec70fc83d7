#pragma once
// The editing benchmarks' place: the generated sample text laid out as a document, its edit root
// object's caret on a line of page 500, and where the text of that page ends.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/layout/sample_document.h"
#include "control/editing/edit_public.h"

namespace bench_support {

inline constexpr int32_t kPage = 500;

// The document laid out, with its edit root object's caret on a line of page 500; null (and the
// benchmark skipped) when any step fails.
vlk::CEditPublic* CaretOnPage500(benchmark::State& state, SampleDocument* document);
// The same in the shared generated document.
vlk::CEditPublic* CaretOnPage500(benchmark::State& state);
// Where the text of page 500 of the document ends: the start of the line after its last.
int32_t Page500End(SampleDocument& document);

}  // namespace bench_support
