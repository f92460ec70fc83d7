// A document control as a host makes it: created by ProgID through the class registry in a
// frame window of 1024 x 768, sited, and activated in place, which makes its window and switches
// it to function mode 1. The figure is milliseconds from the creation to function mode 1; the
// control's closing is left out.
#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>

#include "control/core/shell/vireon_control.h"
#include "host/control/control_container.h"
#include "platform/registry/registry.h"

namespace {

void BM_ControlCreationToFunctionMode1(benchmark::State& state) {
    plat::Registry registry;  // in memory: the built-in defaults make the window
    plat::Registry* previous = plat::InstallRegistry(&registry);
    std::ostream events(nullptr);  // the events go nowhere
    for (auto _ : state) {
        plat::HRESULT error = plat::S_OK;
        std::unique_ptr<khost::CControlContainer> container =
            khost::CControlContainer::Create(u"VL.KeltoBCtrl.1", 1024, 768, events, error);
        if (!container || container->Control() == nullptr || container->Control()->GetFunctionMode() != 1) {
            state.SkipWithError("the control did not start in function mode 1");
            break;
        }
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    plat::InstallRegistry(previous);
}
BENCHMARK(BM_ControlCreationToFunctionMode1)->Unit(benchmark::kMillisecond);

}  // namespace
