// Start-up to the first window, as `kelto FILE...` starts without files: the host's objects and
// the system library made, then the library's start-up steps through the script runner up to the
// first document window (the window position pass, INITIALIZEPARB, the start flags pass and
// KELTOFILENEWONEXEC), all torn down again. Each run starts from an empty registry, as a first
// start does; the runner's echo is dropped.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "platform/registry/registry.h"

namespace {

class DroppedOutput : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

constexpr char16_t kUpToTheFirstWindow[] =
    u"call KELTOPARSECOMMANDLINE \"\", 3\n"
    u"call INITIALIZEPARB\n"
    u"call KELTOPARSECOMMANDLINE \"\", 1\n"
    u"call KELTOFILENEWONEXEC\n"
    u"Windows.Count\n";

void BM_StartupToFirstWindow(benchmark::State& state) {
    const khost::script::ParseResult parsed = khost::script::ParseScript(kUpToTheFirstWindow);
    if (!parsed.errors.empty()) {
        state.SkipWithError("the start-up script does not parse");
        return;
    }
    DroppedOutput dropped;
    std::ostream out(&dropped);
    for (auto _ : state) {
        plat::Registry registry;
        plat::Registry* previous = plat::InstallRegistry(&registry);
        {
            const khost::HostObjects objects;
            khost::RegisterHostObject(out);
            // Start-up reports the steps not built yet at its end; the window is made all the same.
            benchmark::DoNotOptimize(khost::RunScript(parsed.script, out));
        }
        plat::InstallRegistry(previous);
    }
}
BENCHMARK(BM_StartupToFirstWindow)->Unit(benchmark::kMillisecond);

}  // namespace
