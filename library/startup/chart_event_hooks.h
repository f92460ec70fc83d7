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
    // The window was left while a frame was being made: the make operation under way kept.
    void (*frameMakeLeft)() = nullptr;
    // The window came back to the frame making it left: true when the kept operation was a
    // chart's, which is then resumed; false leaves the resumption to the caller.
    bool (*frameMakeResumed)() = nullptr;
};

void InstallChartEventHooks(const ChartEventHooks& hooks);
const ChartEventHooks& InstalledChartEventHooks();

}  // namespace klib
