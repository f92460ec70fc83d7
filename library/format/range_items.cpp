/*
 * Hands the ranges of a collection to a callback one after another, from index 1 upwards.
 */
#include "library/format/range_items.h"

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {

void ForEachRangeItem(kelto::CDispatchPart& ranges, const std::function<void(kelto::CDispatchPart&)>& visit) {
    // Read once: a visit that adds or releases ranges does not change which indexes are asked for.
    const int32_t count = RequireLongProperty(ranges, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        kelto::CMacroValue range;
        RequireMember(CallMethodByName(ranges, u"Item", &range, kelto::CMacroArgSpec().SetShort(i)));
        visit(*RequireObject(range));
    }
}

}  // namespace klib
