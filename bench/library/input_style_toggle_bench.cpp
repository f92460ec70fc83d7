// 1,000 toggles of the input style with nothing marked (goal: under 20 ms): BOLITAIN's bold
// (state.range(0) 1) and the toolbox's underline button (2), over the scripted host objects of
// the format tests, whose call log is emptied between the runs.
#include <benchmark/benchmark.h>

#include "library/format/bold_italic_toggle.h"
#include "library/format/char_attribute_toggle.h"
#include "tests/library/format/toggle_host_fixture.h"

namespace klib::bench {
namespace {

constexpr int kToggles = 1000;

void BM_InputStyleToggles(benchmark::State& state) {
    test::ToggleHost host(0);
    host.SaveDialogValues(u"UnderLine", {3, 255});
    const bool bold = state.range(0) == 1;
    for (auto _ : state) {
        for (int k = 0; k < kToggles; ++k) {
            if (bold) {
                ToggleBoldOrItalic(u"太字", 1);
            } else {
                ToggleCharAttribute(588);
            }
        }
        state.PauseTiming();
        test::ScriptLog().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InputStyleToggles)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace klib::bench
