/*
 * Asks the host for the number of open document windows through late-bound calls; without a
 * windows collection or a count the answer is 0.
 */
#include "library/startup/window_count.h"

#include "common/macro_value.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {

int32_t OpenWindowCount() {
    const auto windows = GetGlobalObject(u"Windows");
    kelto::CMacroValue count;
    if (!windows || !GetPropertyByName(*windows, u"Count", count)) return 0;
    return count.ToLong();
}

}  // namespace klib
