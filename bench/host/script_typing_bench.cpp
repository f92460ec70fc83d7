// Text typed through the script runner, as `kelto --script` runs it: a script makes a document
// control by ProgID and inserts the generated sample text one character per statement through
// its Edit object (`$e.Insert "字"`, a paragraph break as `$e.InsertReturn 1`), state.range(0)
// characters. The runner echoes every statement before it runs it; the benchmark times those
// echoes, so that it sees each call alone, and reports the mean time per character of the first
// and the last thousand calls and their ratio: a cost that grows with the text or with the
// number of edits shows as a ratio above 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/support/sample_text.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "platform/registry/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindow = 1000;
// Statements of the script before the first insertion.
constexpr int kSetUpStatements = 2;

// The runner's output, dropped; the moment each statement's echo ("> ...") begins is kept.
class StatementClock : public std::streambuf {
public:
    const std::vector<Clock::time_point>& Starts() const { return starts_; }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) Take(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) Take(s[i]);
        return n;
    }

private:
    void Take(char c) {
        if (lineStart_ && c == '>') starts_.push_back(Clock::now());
        lineStart_ = c == '\n';
    }

    std::vector<Clock::time_point> starts_;
    bool lineStart_ = true;
};

// The script; empty when the sample text is shorter than the characters asked for.
std::u16string TypingScript(int characters) {
    const std::u16string& sample = bench_support::GeneratedSampleText();
    std::u16string script = u"$w = Host.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n$e = $w.Document.Edit\n";
    int typed = 0;
    for (size_t at = 0; at < sample.size() && typed < characters; ++at) {
        const char16_t unit = sample[at];
        if (unit == u'\r') continue;
        if (unit == u'\n') {
            script += u"$e.InsertReturn 1\n";
        } else {
            script += u"$e.Insert \"";
            script += unit;
            if (unit == u'"') script += unit;  // a quote doubled in a literal
            script += u"\"\n";
        }
        ++typed;
    }
    return typed == characters ? script : std::u16string();
}

// Mean microseconds per call of the calls [first, first + kWindow); call i runs from the echo of
// statement kSetUpStatements + i to the next echo (the last one to the end of the run).
double MicrosPerCall(const std::vector<Clock::time_point>& starts, Clock::time_point end, size_t first) {
    const size_t from = kSetUpStatements + first;
    const size_t to = from + kWindow;
    const Clock::time_point stop = to < starts.size() ? starts[to] : end;
    return std::chrono::duration<double, std::micro>(stop - starts[from]).count() / kWindow;
}

void BM_ScriptInsertsOneCharacterPerCall(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    const khost::script::ParseResult parsed = khost::script::ParseScript(TypingScript(characters));
    if (parsed.script.statements.size() != static_cast<size_t>(kSetUpStatements + characters) || !parsed.errors.empty()) {
        state.SkipWithError("the script of the sample text could not be made");
        return;
    }
    plat::Registry registry;  // in memory: the built-in defaults make the window
    plat::Registry* previous = plat::InstallRegistry(&registry);
    for (auto _ : state) {
        StatementClock clock;
        std::ostream out(&clock);
        bool ran = false;
        Clock::time_point end;
        {
            const khost::HostObjects objects;
            khost::RegisterHostObject(out);
            ran = khost::RunScript(parsed.script, out);
            end = Clock::now();
        }
        const auto& starts = clock.Starts();
        if (!ran || starts.size() != static_cast<size_t>(kSetUpStatements + characters)) {
            state.SkipWithError("an insertion failed");
            break;
        }
        const double first = MicrosPerCall(starts, end, 0);
        const double last = MicrosPerCall(starts, end, static_cast<size_t>(characters - kWindow));
        state.counters["us_per_char_first_1000"] = first;
        state.counters["us_per_char_last_1000"] = last;
        state.counters["last_to_first"] = last / first;
    }
    plat::InstallRegistry(previous);
}
BENCHMARK(BM_ScriptInsertsOneCharacterPerCall)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
