#pragma once
// Where the window events and window switches reach the chart feature, which sits above this
// layer: the chart library installs its handlers when the library object is made. Without
// them the events are work not built.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

struct ChartEventHooks {
    // "xvlFrameUIActiveChanged": an embedded frame became active or inactive.
    void (*frameActivation)(bool active, kelto::CDispatchPart* item) = nullptr;
    // "xvlOLEObjectMakeOnSuccess": the document control made an embedded object.
    void (*objectMade)(kelto::CDispatchPart* item) = nullptr;
    // The window came back: the chart active in its document made the active chart again.
    void (*windowActivated)() = nullptr;
    // The window was left: the active chart's frame deactivated.
    void (*windowDeactivated)() = nullptr;
};

void InstallChartEventHooks(const ChartEventHooks& hooks);
const ChartEventHooks& InstalledChartEventHooks();

}  // namespace klib
