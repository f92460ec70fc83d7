// A decoration over 100 marked ranges, as a script runs it: a document window made by ProgID
// holds one paragraph of 400 characters; before each run 100 ranges of two characters are marked
// (not timed), then the bold command of the system library decorates them all (timed). Bold set
// twice stays set, so every run does the same work. The runner's echo is dropped.
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>

#include "bench/host/script_host_session.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"

namespace {

constexpr int kRanges = 100;

using bench_support::ScriptHostSession;

std::u16string DocumentScript() {
    std::u16string text;
    for (int k = 0; k < kRanges; ++k) text += u"書式範囲";
    return u"$window = Windows.New(\"VL.KeltoBCtrl.1\")\nEdit.Insert \"" + text + u"\"\n";
}

// Two characters marked, two left, a hundred times from the start.
std::u16string MarkingScript() {
    std::u16string script = u"Ranges.Release\nDocument.Cursor.JumpStart\n";
    for (int k = 0; k < kRanges; ++k) {
        script +=
            u"Document.Cursor.OnSelectRange = 1\nDocument.Cursor.Right 2\nRanges.Add\n"
            u"Document.Cursor.OnSelectRange = 0\nDocument.Cursor.Right 2\n";
    }
    return script;
}

void BM_BoldOverHundredRanges(benchmark::State& state) {
    const khost::script::ParseResult document = khost::script::ParseScript(DocumentScript());
    const khost::script::ParseResult marking = khost::script::ParseScript(MarkingScript());
    const khost::script::ParseResult bold = khost::script::ParseScript(u"call XVLTLBOLD \"太字\", 1\n");
    if (!document.errors.empty() || !marking.errors.empty() || !bold.errors.empty()) {
        state.SkipWithError("a script does not parse");
        return;
    }
    {
        ScriptHostSession session;
        std::ostream& out = session.Out();
        if (!khost::RunScript(document.script, out)) state.SkipWithError("the document was not made");
        for (auto _ : state) {
            state.PauseTiming();
            const bool marked = khost::RunScript(marking.script, out);
            state.ResumeTiming();
            if (!marked || !khost::RunScript(bold.script, out)) {
                state.SkipWithError("the ranges were not decorated");
                break;
            }
        }
    }
}
BENCHMARK(BM_BoldOverHundredRanges)->Unit(benchmark::kMillisecond);

}  // namespace
