/*
 * Keeps one copy of the handlers for the whole program; each set replaces all three, and before
 * the first they are null.
 */
#include "library/startup/toolbox_button_handlers.h"

namespace klib {
namespace {

ToolboxButtonHandlers& HeldToolboxButtonHandlers() {
    static ToolboxButtonHandlers handlers;
    return handlers;
}

}  // namespace

void SetToolboxButtonHandlers(const ToolboxButtonHandlers& handlers) { HeldToolboxButtonHandlers() = handlers; }

const ToolboxButtonHandlers& CurrentToolboxButtonHandlers() { return HeldToolboxButtonHandlers(); }

}  // namespace klib
