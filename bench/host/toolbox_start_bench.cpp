// The toolbox at start-up through the system library: the user's toolbox file opened, checked
// and its toolbars built from their definitions with the host's projects and toolbars
// (TOOLBOXINITIALIZE); the first run makes the missing file, every timed run reads it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/macro_args.h"
#include "host/objects/host_objects.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_file.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

namespace {

void BM_ToolboxStart(benchmark::State& state) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    {
        const khost::HostObjects objects;
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "toolbox_start_bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::u16string file = plat::Utf8ToUtf16((folder / "toolbox.def").string());
        klib::CallProcedure(u"SETREGGENERALFILES", nullptr, kelto::CMacroArgSpec().SetWide(u"ToolBox"),
                            kelto::CMacroArgSpec().SetWide(file.c_str()));
        if (klib::ToolBoxInitialize() != 0) state.SkipWithError("the toolbox file could not be made");
        for (auto _ : state) benchmark::DoNotOptimize(klib::ToolBoxInitialize());
        std::filesystem::remove_all(folder);
    }
    plat::InstallRegistry(previous);
}
BENCHMARK(BM_ToolboxStart)->Unit(benchmark::kMillisecond);

}  // namespace
