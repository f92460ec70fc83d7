// The automatic backup over many windows, as the host's clock runs it: 20 document windows each
// holding the generated 1,000-page text (saved once, a copy loaded into every window), the backup
// on with no interval and no idle time. Each run edits every window (not timed) and lets the
// clock run through one cycle and its idle wait, in which every window's backup is written into
// the backup folder. The figure is milliseconds per cycle (goal: 2 s). The runner's echo is
// dropped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "bench/host/script_host_session.h"
#include "bench/support/sample_text.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "platform/util/utf16_string.h"

namespace {

constexpr int kWindows = 20;

using bench_support::ScriptHostSession;

std::u16string Number(int n) { return plat::Utf8ToUtf16(std::to_string(n)); }

// Types the text into the first window's document paragraph by paragraph and saves it in
// `folder`; 19 more windows each load a copy of that file. Empty without the text.
std::u16string SetUpScript(const std::u16string& folder) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) return {};
    std::u16string script = u"call KELTOFILENEWONEXEC\n$e = Windows(1).Document.Edit\n";
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(u'\n', start), text.size());
        std::u16string paragraph = text.substr(start, end - start);
        for (char16_t& c : paragraph) {
            if (c == u'"' || c == u'\\' || c == u'\r') c = u'　';
        }
        if (!paragraph.empty()) script += u"$e.Insert \"" + paragraph + u"\"\n";
        if (end < text.size()) script += u"$e.InsertReturn 1\n";
        start = end + 1;
    }
    script += u"Windows(1).Document.SaveAs \"" + folder + u"/sample.qkd\"\n";
    for (int n = 2; n <= kWindows; ++n) {
        const std::u16string copy = folder + u"/sample" + Number(n) + u".qkd";
        script += u"Windows(1).Document.SaveCopyAs \"" + copy + u"\"\n$made = call KELTOFILENEW 0\nWindows(" +
                  Number(n) + u").Document.Load \"" + copy + u"\"\n";
    }
    script += u"call SETREGFILEOPTION \"AutoBackup\", 1\ncall SETREGFILEOPTION \"AutoBackupInterval\", 0\n"
              u"call SETREGFILEOPTION \"AutoBackupIdleTime\", 0\ncall FILERINITINTERVALTIMER\n";
    return script;
}

std::u16string EditScript() {
    std::u16string script;
    for (int n = 1; n <= kWindows; ++n) script += u"Windows(" + Number(n) + u").Document.Edit.Insert \"字\"\n";
    return script;
}

// The cycle (its timer runs out and arms the idle wait) and the idle wait's end, which writes
// the backups.
std::u16string CycleScript() {
    return u"APPLICATION.Timers.Advance(3000)\nAPPLICATION.Timers.Advance(1000)\n";
}

void BM_BackupCycleOverTwentyLongDocuments(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "backup_cycle_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "config");
    const char* previousConfig = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> keptConfig = previousConfig ? std::optional<std::string>(previousConfig) : std::nullopt;
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const std::u16string setUpText = SetUpScript(plat::Utf8ToUtf16(folder.string()));
    if (setUpText.empty()) {
        state.SkipWithError("no sample text");
        return;
    }
    const khost::script::ParseResult setUp = khost::script::ParseScript(setUpText);
    const khost::script::ParseResult edits = khost::script::ParseScript(EditScript());
    const khost::script::ParseResult cycle = khost::script::ParseScript(CycleScript());
    {
        ScriptHostSession session;
        std::ostream& out = session.Out();
        if (!setUp.errors.empty() || !khost::RunScript(setUp.script, out)) state.SkipWithError("no windows");
        for (auto _ : state) {
            state.PauseTiming();
            const bool edited = khost::RunScript(edits.script, out);
            state.ResumeTiming();
            if (!edited || !khost::RunScript(cycle.script, out)) {
                state.SkipWithError("the cycle did not run");
                break;
            }
        }
        // Every window's backup is in the backup folder.
        const std::filesystem::path backups = folder / "config" / "kelto" / "backup" / "VL Kelto 8.0";
        std::error_code error;
        int written = 0;
        uintmax_t bytes = 0;
        for (std::filesystem::directory_iterator it(backups, error), end; !error && it != end; it.increment(error)) {
            ++written;
            bytes += it->file_size(error);
        }
        if (written != kWindows) state.SkipWithError("not every window was backed up");
        state.counters["backup_bytes"] = static_cast<double>(bytes);
    }
    if (keptConfig) {
        setenv("XDG_CONFIG_HOME", keptConfig->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BackupCycleOverTwentyLongDocuments)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
