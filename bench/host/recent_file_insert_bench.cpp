// A file put at the head of a full recent-file list, as a load does it: the host started with
// its menus (the main menubar and the one without documents), the list keeping 50 files and
// shown; each run puts one of 60 files at the head (the list written back whole and both
// menubars' history rebuilt). The figure is microseconds per file. The runner's echo is dropped.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "bench/host/script_host_session.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "platform/util/utf16_string.h"

namespace {

constexpr int kFiles = 60;

using bench_support::ScriptHostSession;

std::u16string InsertScript(int n) {
    return u"call KELTOINSERTFILELIST \"/docs/月次報告/報告書" + plat::Utf8ToUtf16(std::to_string(n)) + u".qkd\"\n";
}

void BM_InsertIntoFullRecentList(benchmark::State& state) {
    const khost::script::ParseResult start = khost::script::ParseScript(
        u"call SETREGGENERALFILES \"Menu\", \"menu.def\"\ncall INITKELTOSTATUS\ncall MENUINITIALIZE\n"
        u"call SETREGFILEHISTORY \"Count\", 50\ncall SETREGFILEHISTORY \"Visible\", 1\n");
    std::vector<khost::script::ParseResult> inserts;
    for (int n = 0; n < kFiles; ++n) inserts.push_back(khost::script::ParseScript(InsertScript(n)));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "recent_file_insert_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        ScriptHostSession session;
        std::ostream& out = session.Out();
        if (!start.errors.empty() || !khost::RunScript(start.script, out)) state.SkipWithError("no menus");
        for (const auto& insert : inserts) static_cast<void>(khost::RunScript(insert.script, out));  // a full list
        int n = 0;
        for (auto _ : state) {
            if (!khost::RunScript(inserts[n].script, out)) {
                state.SkipWithError("the file was not listed");
                break;
            }
            n = (n + 1) % kFiles;
        }
    }
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_InsertIntoFullRecentList)->Unit(benchmark::kMicrosecond);

}  // namespace
