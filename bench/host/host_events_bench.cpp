// The host's events through the system library. `BM_FunctionModePair`: an EVENT_FUNCTIONIN and
// EVENT_FUNCTIONOUT pair on a hosted control's window, mode 1 (normal input: the key table, the
// input-mode and character slots of the status bar) and mode 12 (screen set-up: its key table
// and, on the way out, the toolbox's screen buttons brought in line with the pane).
// `BM_StartupWithTimers`: start-up as `kelto` starts without files, up to the first document
// window, then the toolbox's start-up timer and the memory-check timer made and the timers run
// on the host's clock until the staged set-up is done (each stage a tick of 500 ms once the
// document has been open a second), all torn down again. The host's clock is the process clock
// here, so that the document's open time follows the timers. The runner's echo is dropped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "bench/support/dropped_output.h"
#include "common/dispatch/dispatch_part.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/objects/timers_collection.h"
#include "host/objects/user_file_defaults.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "host/script/startup_script.h"
#include "library/frame/procedure_call.h"
#include "library/startup/key_table_load.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"

namespace {

using bench_support::DroppedOutput;

bool RunText(const std::u16string& text, std::ostream& out) {
    const khost::script::ParseResult parsed = khost::script::ParseScript(text);
    return parsed.errors.empty() && khost::RunScript(parsed.script, out);
}

void UseFreshConfig(const char* name) {
    const std::filesystem::path config = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

void BM_FunctionModePair(benchmark::State& state) {
    UseFreshConfig("host_events_bench_config");
    DroppedOutput dropped;
    std::ostream out(&dropped);
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    {
        khost::InstallUserFileDefaults();
        const khost::HostObjects objects;
        khost::RegisterHostObject(out);
        if (!RunText(u"$w = Windows.New(\"VL.KeltoBCtrl.1\")\n", out)) state.SkipWithError("no window");
        const auto mode = kelto::CMacroArgSpec().SetLong(static_cast<int32_t>(state.range(0)));
        for (auto _ : state) {
            klib::CallProcedure(u"EVENT_FUNCTIONIN", nullptr, mode);
            klib::CallProcedure(u"EVENT_FUNCTIONOUT", nullptr, mode);
        }
    }
    plat::InstallRegistry(previous);
}

// The host's start-up script without files, cut after the first window.
std::u16string StartupToFirstWindow() {
    std::u16string text = khost::script::StartupScript(u"");
    const size_t at = text.find(u"KELTOFILENEWONEXEC");
    return at == std::u16string::npos ? std::u16string() : text.substr(0, text.find(u'\n', at) + 1);
}

void BM_StartupWithTimers(benchmark::State& state) {
    UseFreshConfig("host_events_bench_startup_config");
    const std::u16string text = StartupToFirstWindow() +
                                u"call ADDTBXINITTIMER\n"
                                u"APPLICATION.Timers.Advance(1000)\n"
                                u"APPLICATION.Timers.Advance(2500)\n"
                                u"$left = APPLICATION.Timers.Count\n";
    const plat::ScopedClock clock(khost::HostTimerClock());
    DroppedOutput dropped;
    std::ostream out(&dropped);
    for (auto _ : state) {
        klib::ResetKeyTableLoad();
        plat::Registry registry;
        plat::Registry* previous = plat::InstallRegistry(&registry);
        bool started = false;
        {
            khost::InstallUserFileDefaults();
            const khost::HostObjects objects;
            khost::RegisterHostObject(out);
            started = RunText(text, out);
        }
        plat::InstallRegistry(previous);
        if (!started) {
            state.SkipWithError("start-up failed");
            break;
        }
    }
}

BENCHMARK(BM_FunctionModePair)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupWithTimers)->Unit(benchmark::kMillisecond);

}  // namespace
