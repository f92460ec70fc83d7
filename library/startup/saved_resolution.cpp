#include "library/startup/saved_resolution.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/value_convert.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {

int32_t GetSavedResolution() {
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    return RequireLongProperty(*application, u"Resolute");
}

void SetSavedResolution(int32_t width) {
    const auto application = GetApplication();
    if (!application || !PutPropertyByName(*application, u"Resolute", kelto::CMacroArgSpec().SetLong(width))) {
        RaiseMissingMember();
    }
}

}  // namespace klib
