#include "library/startup/chart_event_hooks.h"

namespace klib {
namespace {

ChartEventHooks& Hooks() {
    static ChartEventHooks* hooks = new ChartEventHooks;  // never destroyed: read until exit
    return *hooks;
}

}  // namespace

void InstallChartEventHooks(const ChartEventHooks& hooks) { Hooks() = hooks; }

const ChartEventHooks& InstalledChartEventHooks() { return Hooks(); }

}  // namespace klib
