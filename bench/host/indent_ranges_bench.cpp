// The indent command over 1,000 marked ranges of the 1,000-page sample text, as a script runs
// it: a document window made by ProgID holds the text, one statement per paragraph; before each
// run 1,000 ranges of two characters are marked at paragraphs spread over the text (not timed),
// then INDENTSET in its direct form applies saved relative indents to all of them (timed). The
// runs alternate between two sets of indents of the same total width, so every run changes every
// marked paragraph and lays its lines out again. The first set is applied once before the runs:
// that first change breaks the lines anew and paginates the whole text again, which is measured
// apart (README). The runner's echo is dropped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string>

#include "bench/host/script_host_session.h"
#include "bench/support/sample_text.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"

namespace {

constexpr int kRanges = 1000;

using bench_support::ScriptHostSession;

// The window and the sample text paragraph by paragraph; the number of paragraphs written.
std::u16string DocumentScript(int& paragraphs) {
    std::u16string script = u"$window = Windows.New(\"VL.KeltoBCtrl.1\")\n";
    std::u16string line;
    paragraphs = 0;
    const auto flush = [&] {
        if (!line.empty()) script += u"Edit.Insert \"" + line + u"\"\n";
        script += u"Edit.InsertReturn 1\n";
        line.clear();
        ++paragraphs;
    };
    for (const char16_t unit : bench_support::GeneratedSampleText()) {
        if (unit == u'\r') continue;
        if (unit == u'\n') {
            flush();
            continue;
        }
        line += unit;
        if (unit == u'"') line += unit;  // a quote doubled in a literal
    }
    if (!line.empty()) flush();
    return script;
}

// The saved values of "Indent": relative head and end indents, in characters.
std::u16string IndentValuesScript(const char16_t* head, const char16_t* end) {
    return u"$values = call MAKEARRAY \"" + std::u16string(head) + u"\", \"" + end +
           u"\", \"0.5\", \"0\", \"4\"\n$further = call MAKEARRAY \"1\"\n"
           u"$data = call MAKEARRAY \"Indent\", $values, $further\ncall SETDIALOGDATA $data\n";
}

// Two characters marked at the start of every `step`-th paragraph, 1,000 times from the start.
std::u16string MarkingScript(int step) {
    std::u16string script = u"Ranges.Release\nDocument.Cursor.JumpStart\n";
    const std::string count = std::to_string(step);
    for (int k = 0; k < kRanges; ++k) {
        script += u"Document.Cursor.OnSelectRange = 1\nDocument.Cursor.Right 2\nRanges.Add\n"
                  u"Document.Cursor.OnSelectRange = 0\nDocument.Cursor.NextParagraph ";
        script += std::u16string(count.begin(), count.end()) + u"\n";
    }
    return script;
}

void BM_IndentOverThousandRanges(benchmark::State& state) {
    int paragraphs = 0;
    const khost::script::ParseResult document = khost::script::ParseScript(DocumentScript(paragraphs));
    const khost::script::ParseResult marking =
        khost::script::ParseScript(MarkingScript(std::max(1, paragraphs / (kRanges + 1))));
    const std::array<khost::script::ParseResult, 2> values = {
        khost::script::ParseScript(IndentValuesScript(u"1", u"2")),
        khost::script::ParseScript(IndentValuesScript(u"2", u"1"))};
    const khost::script::ParseResult indent = khost::script::ParseScript(u"call INDENTSET \"字下げ\", 1\n");
    if (paragraphs < kRanges || !document.errors.empty() || !marking.errors.empty() || !indent.errors.empty() ||
        !values[0].errors.empty() || !values[1].errors.empty()) {
        state.SkipWithError("the sample text is too short or a script does not parse");
        return;
    }
    {
        ScriptHostSession session;
        std::ostream& out = session.Out();
        if (!khost::RunScript(document.script, out) || !khost::RunScript(values[0].script, out) ||
            !khost::RunScript(marking.script, out) || !khost::RunScript(indent.script, out)) {
            state.SkipWithError("the document was not made and indented");
        }
        std::size_t run = 1;
        for (auto _ : state) {
            state.PauseTiming();
            const bool marked =
                khost::RunScript(values[run++ % values.size()].script, out) && khost::RunScript(marking.script, out);
            state.ResumeTiming();
            if (!marked || !khost::RunScript(indent.script, out)) {
                state.SkipWithError("the ranges were not indented");
                break;
            }
        }
    }
}
BENCHMARK(BM_IndentOverThousandRanges)->Unit(benchmark::kMillisecond);

}  // namespace
