// Character attributes over 100 marked ranges, as a script runs them: a document window made by
// ProgID holds one paragraph of 400 characters; before each run 100 ranges are marked (not timed),
// then a command of the system library applies its attribute to them all (timed): bold over
// ranges of two characters, the double-width size kind over ranges of one character (a size kind
// over several ranges is refused when more than one of them runs over a line's end). An attribute
// set twice stays set, so every run does the same work. The runner's echo is dropped.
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

// `width` characters marked, the rest of four left, a hundred times from the start.
std::u16string MarkingScript(int width) {
    const std::u16string marked = std::u16string(1, static_cast<char16_t>(u'0' + width));
    const std::u16string left = std::u16string(1, static_cast<char16_t>(u'0' + 4 - width));
    std::u16string script = u"Ranges.Release\nDocument.Cursor.JumpStart\n";
    for (int k = 0; k < kRanges; ++k) {
        script += u"Document.Cursor.OnSelectRange = 1\nDocument.Cursor.Right " + marked +
                  u"\nRanges.Add\nDocument.Cursor.OnSelectRange = 0\nDocument.Cursor.Right " + left + u"\n";
    }
    return script;
}

// Marks ranges of `width` characters and runs `command` over them, timing the command.
void RunOverHundredRanges(benchmark::State& state, int width, const std::u16string& command) {
    const khost::script::ParseResult document = khost::script::ParseScript(DocumentScript());
    const khost::script::ParseResult marking = khost::script::ParseScript(MarkingScript(width));
    const khost::script::ParseResult timed = khost::script::ParseScript(command);
    if (!document.errors.empty() || !marking.errors.empty() || !timed.errors.empty()) {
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
            if (!marked || !khost::RunScript(timed.script, out)) {
                state.SkipWithError("the attribute was not applied");
                break;
            }
        }
    }
}

void BM_BoldOverHundredRanges(benchmark::State& state) {
    RunOverHundredRanges(state, 2, u"call XVLTLBOLD \"太字\", 1\n");
}
BENCHMARK(BM_BoldOverHundredRanges)->Unit(benchmark::kMillisecond);

void BM_CharSizeKindOverHundredRanges(benchmark::State& state) {
    RunOverHundredRanges(state, 1, u"call __CHARSIZESET \"倍角\", 3\n");
}
BENCHMARK(BM_CharSizeKindOverHundredRanges)->Unit(benchmark::kMillisecond);

}  // namespace
