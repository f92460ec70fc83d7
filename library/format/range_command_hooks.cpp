/*
 * Keeps one shared set of callbacks and forwards range queries, the current range number and the
 * shortcut test to them. SetRangeCommandHooks has to supply a callback before its forwarding
 * function is called.
 */
#include "library/format/range_command_hooks.h"

#include "library/startup/required_calls.h"

namespace klib {
namespace {

RangeCommandHooks& StoredRangeCommandHooks() {
    static RangeCommandHooks hooks;
    return hooks;
}

}  // namespace

void SetRangeCommandHooks(const RangeCommandHooks& hooks) { StoredRangeCommandHooks() = hooks; }

int32_t RunRangeQuery(const DirectRangeQuery& query) {
    // The callback is copied out, so replacing the hooks while it runs does not affect it.
    const auto run = StoredRangeCommandHooks().runRangeQuery;
    if (!run) RaiseNotBuilt();
    return run(query);
}

void SetCurrentRangeNumber(int32_t number) {
    const auto set = StoredRangeCommandHooks().setCurrentRangeNumber;
    if (!set) RaiseNotBuilt();
    set(number);
}

bool IsShortcutSelected() {
    const auto selected = StoredRangeCommandHooks().shortcutSelected;
    if (!selected) RaiseNotBuilt();
    return selected();
}

}  // namespace klib
