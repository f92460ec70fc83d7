/*
 * Checks system resources first and memory second, warning about each through WarnWithTimerOff,
 * and polls the preload library when memory suffices.
 */
#include "library/commands/memory_check.h"

#include <cstdint>

#include "library/commands/toolbox_init_timer.h"
#include "library/file/application_timers.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/document_window.h"
#include "library/startup/low_system_figures.h"
#include "platform/win/main_window.h"

namespace klib {
namespace {

constexpr int32_t kResourceButtons = 1;

void WarnWithTimerOff(int32_t code, int32_t buttonSet, int32_t (*show)(int32_t, const kelto::CMacroValue*, int32_t, int32_t)) {
    if (const plat::ComPtr<kelto::CDispatchPart> timer = GetMemoryCheckTimer()) EnableTimer(*timer, false);
    static_cast<void>(show(code, nullptr, buttonSet, 0));
    // The timer is looked up again after the message instead of being held across it, so one that
    // is gone by then is skipped.
    if (const plat::ComPtr<kelto::CDispatchPart> timer = GetMemoryCheckTimer()) EnableTimer(*timer, true);
}

}  // namespace

void CheckMemoryAndResources() {
    // A resource warning does not end the tick: the memory check still follows, so two messages
    // can appear in turn.
    if (ResourcesLow()) {
        if (plat::win::GetMainWindow() == 0) return;
        WarnWithTimerOff(window_limit_message::kLowResources, kResourceButtons, &ShowErrorByCode);
    }
    if (MemoryLow()) {
        if (plat::win::GetMainWindow() == 0) return;
        WarnWithTimerOff(window_limit_message::kLowMemory, kConfirmButtonSet, &ShowMessageByCode);
        return;
    }
    PollPreloadLibrary();
}

}  // namespace klib
