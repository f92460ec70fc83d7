// The application's end with 40 toolbars over the host's objects: the toolbox saved with images
// into its file (every bar written into its element, the visibility table and settings stored)
// and the unload that saves the window state and closes what the library opened (goal: under
// 50 ms together).
#include <benchmark/benchmark.h>

#include <string>

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_save.h"
#include "library/menus/toolbox_state.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kToolBars = 40;

// Toolbars beyond those of the system project, each with its group, until there are `count`.
bool AddToolBarsUpTo(int32_t count) {
    const auto bars = klib::GetGlobalObject(u"ToolBars");
    CMacroValue held;
    if (!bars || !klib::GetPropertyByName(*bars, u"Count", held)) return false;
    for (int32_t n = held.ToLong() + 1; n <= count; ++n) {
        const std::u16string name = u"追加" + plat::Utf8ToUtf16(std::to_string(n));
        CMacroValue bar;
        if (!klib::CallMethodByName(*bars, u"DemandAdd", &bar, CMacroArgSpec().SetWide(name.c_str()),
                                    CMacroArgSpec().SetLong(n))) {
            return false;
        }
        if (!klib::PutPropertyByName(*klib::ObjectOf(bar), u"Visible", CMacroArgSpec().SetBool(1))) return false;
        klib::CallProcedure(u"ADDTOOLBOXTABLE", nullptr, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetBool(1));
    }
    return klib::GetPropertyByName(*bars, u"Count", held) && held.ToLong() == count;
}

void BM_UnloadWithFortyToolBars(benchmark::State& state) {
    test_support::TempFolder folder("unload-bench");
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    {
        const khost::HostObjects objects;
        const std::u16string file = plat::Utf8ToUtf16((folder.Path() / "toolbox.def").string());
        klib::CallProcedure(u"SETREGGENERALFILES", nullptr, CMacroArgSpec().SetWide(u"ToolBox"),
                            CMacroArgSpec().SetWide(file.c_str()));
        if (klib::CreateToolBoxFile(file) != 0 || klib::ToolBoxInitialize() != 0 || !AddToolBarsUpTo(kToolBars)) {
            state.SkipWithError("toolbox start failed");
        } else {
            for (auto _ : state) {
                if (klib::SaveToolBox(true) != klib::toolbox_save_code::kSaved) state.SkipWithError("toolbox not saved");
                klib::CallProcedure(u"UNLOADAPPPROC", nullptr);
            }
        }
        klib::ResetToolboxState();
        kelto::ResetMacroError();
    }
    plat::InstallRegistry(previous);
}
BENCHMARK(BM_UnloadWithFortyToolBars)->Unit(benchmark::kMillisecond);

}  // namespace
