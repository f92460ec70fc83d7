// SETTOOLBOXDISPLAY of a toolbar not yet read, over the host's toolbars and a toolbox file made
// from the system project: the file opened, the toolbar added and filled from its definition,
// placed and shown (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "common/macro_args.h"
#include "host/objects/host_objects.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_display.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_state.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace {

void BM_ShowAToolBarNotYetRead(benchmark::State& state) {
    test_support::TempFolder folder("toolbox-display-bench");
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    {
        const khost::HostObjects objects;
        const std::u16string file = plat::Utf8ToUtf16((folder.Path() / "toolbox.def").string());
        klib::CallProcedure(u"SETREGGENERALFILES", nullptr, kelto::CMacroArgSpec().SetWide(u"ToolBox"),
                            kelto::CMacroArgSpec().SetWide(file.c_str()));
        if (klib::ToolBoxInitialize() != 0) state.SkipWithError("the toolbox did not start");
        for (auto _ : state) {
            if (!klib::SetToolboxDisplay(u"作図", true)) state.SkipWithError("not shown");
            state.PauseTiming();
            klib::SetReadTableValue(u"作図", false);
            state.ResumeTiming();
        }
        klib::ResetToolboxState();
    }
    plat::InstallRegistry(previous);
}
BENCHMARK(BM_ShowAToolBarNotYetRead)->Unit(benchmark::kMillisecond);

}  // namespace
