// The character attribute walks over a long selection of the generated sample text: one size
// step up and one down over 100,000 characters from page 500, two sizes set over them, and the
// read of one attribute with its setting state over 5,000 characters.

#include <benchmark/benchmark.h>

#include <optional>

#include "bench/editing/page_500_caret.h"
#include "control/editing/edit_caret.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"

namespace {

using namespace bench_support;

vlk::CRangeUnit RangeFrom(int32_t first, int32_t count) {
    vlk::CTextPos anchor;
    anchor.CharIndex = anchor.Item = first;
    vlk::CTextPos extent;
    extent.CharIndex = extent.Item = first + count;
    vlk::CRangeUnit range;
    range.Begin(vlk::CRangeUnit::kTypeCharacters, anchor, extent);
    return range;
}

void BM_SizeStepsOver100000Characters(benchmark::State& state) {
    vlk::CEditPublic* root = CaretOnPage500(state);
    if (root == nullptr) return;
    const vlk::CRangeUnit range = RangeFrom(root->GetCaret().GetCharIndex(), 100000);
    vlk::CStyleParaCursor cursor(root->GetLayoutState());
    for (auto _ : state) {
        benchmark::DoNotOptimize(cursor.StepRangeCharAttr(range, 187));
        benchmark::DoNotOptimize(cursor.StepRangeCharAttr(range, 188));
    }
}
BENCHMARK(BM_SizeStepsOver100000Characters)->Unit(benchmark::kMillisecond);

// The same walk and layout with one size for every character: what the steps add is the size
// each character shows.
void BM_SizeSetOver100000Characters(benchmark::State& state) {
    vlk::CEditPublic* root = CaretOnPage500(state);
    if (root == nullptr) return;
    const vlk::CRangeUnit range = RangeFrom(root->GetCaret().GetCharIndex(), 100000);
    vlk::CStyleParaCursor cursor(root->GetLayoutState());
    for (auto _ : state) {
        benchmark::DoNotOptimize(cursor.SetCharAttrInRange(range, 27, {0, 1119}));
        benchmark::DoNotOptimize(cursor.SetCharAttrInRange(range, 27, {0, 1050}));
    }
}
BENCHMARK(BM_SizeSetOver100000Characters)->Unit(benchmark::kMillisecond);

void BM_ReadSizeStateOver5000Characters(benchmark::State& state) {
    vlk::CEditPublic* root = CaretOnPage500(state);
    if (root == nullptr) return;
    const vlk::CRangeUnit range = RangeFrom(root->GetCaret().GetCharIndex(), 5000);
    vlk::CStyleParaCursor cursor(root->GetLayoutState());
    std::optional<vlk::CCharAttrValue> value;
    for (auto _ : state) benchmark::DoNotOptimize(cursor.GetCharAttrInRange(range, 28, value));
}
BENCHMARK(BM_ReadSizeStateOver5000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
