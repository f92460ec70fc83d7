// TBX_ONREQEXE, as the toolbox asks it before each press: the Alt key, the customise mode by
// name, the button's tag and, for a command button, its name and the command's status over the
// host's command-status object (goal: under 20 µs).
#include "bench/library/toolbox_request_bench.h"

#include <benchmark/benchmark.h>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "host/objects/status_object.h"
#include "host/objects/toolbar_control_object.h"
#include "library/menus/toolbox_press_requests.h"

namespace klib::bench {

void CustomiseModeNone(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

namespace {

// state.range(0) is the button's tag: 1 a command button, 2 a macro button (no command status).
void BM_ToolboxRunRequest(benchmark::State& state) {
    kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(new khost::CStatusObject));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CToolboxModeProcedures));
    khost::ToolbarControlLayout layout;
    layout.tagNumber = static_cast<int32_t>(state.range(0));
    const auto button = kelto::AdoptDispatch(new khost::CToolBarControlObject(u"CBD", layout));
    for (auto _ : state) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetObject(button.Get(), kelto::macro_ref::kAddRef);
        kelto::CMacroValue result;
        TbxOnReqExeProcedure(args, result);
        benchmark::DoNotOptimize(result);
    }
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
}
BENCHMARK(BM_ToolboxRunRequest)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace klib::bench
