// Start-up as `kelto` starts without files: the user's files named in the settings as the host
// names them, the host's objects and the system library made, then the host's start-up script run
// through the script runner, all torn down again. `BM_StartupToFirstWindow` runs it up to the
// first document window (the window position pass, INITIALIZEPARB with the command states, the
// toolbox and the menus, the start flags pass and KELTOFILENEWONEXEC); `BM_WholeStartup` runs it
// to start-up complete (the late start-up and the files pass too). Each run starts from an empty
// registry and loads the key table as a new process does; the user's files lie in a temporary
// folder, the program's (the default key table, the merge table) beside the benchmark as beside
// `kelto`. Argument 0 keeps the user's files between runs (a later start, which reads the toolbox
// and menu files); argument 1 removes them before each run, untimed (a first start, which makes
// them from the system project and the default key table). The runner's echo is dropped; a start
// that fails stops the benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "bench/support/dropped_output.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/objects/user_file_defaults.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "host/script/startup_script.h"
#include "library/startup/key_table_load.h"
#include "platform/registry/registry.h"

namespace {

using bench_support::DroppedOutput;

// The host's start-up script without files, cut after the statement `last` when it is given.
std::u16string StartupText(const char16_t* last) {
    std::u16string text = khost::script::StartupScript(u"");
    if (!last) return text;
    const size_t at = text.find(last);
    return at == std::u16string::npos ? std::u16string() : text.substr(0, text.find(u'\n', at) + 1);
}

void RunStartup(benchmark::State& state, const char16_t* last) {
    const khost::script::ParseResult parsed = khost::script::ParseScript(StartupText(last));
    if (parsed.script.statements.empty() || !parsed.errors.empty()) {
        state.SkipWithError("the start-up script does not parse");
        return;
    }
    // The host puts the user's files in the configuration folder beside its registry file.
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "startup_bench_config";
    std::filesystem::remove_all(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const bool firstStart = state.range(0) != 0;
    DroppedOutput dropped;
    std::ostream out(&dropped);
    for (auto _ : state) {
        if (firstStart) {
            state.PauseTiming();
            std::filesystem::remove_all(config);
            state.ResumeTiming();
        }
        klib::ResetKeyTableLoad();
        plat::Registry registry;
        plat::Registry* previous = plat::InstallRegistry(&registry);
        bool started = false;
        {
            khost::InstallUserFileDefaults();
            const khost::HostObjects objects;
            khost::RegisterHostObject(out);
            started = khost::RunScript(parsed.script, out);
        }
        plat::InstallRegistry(previous);
        if (!started) {
            state.SkipWithError("start-up failed");
            break;
        }
    }
    std::filesystem::remove_all(config);
}

void BM_StartupToFirstWindow(benchmark::State& state) { RunStartup(state, u"KELTOFILENEWONEXEC"); }
void BM_WholeStartup(benchmark::State& state) { RunStartup(state, nullptr); }
BENCHMARK(BM_StartupToFirstWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeStartup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
