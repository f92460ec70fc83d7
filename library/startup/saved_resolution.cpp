/*
 * Answers the saved width from the application's Resolute property and turns to the profile
 * settings while that is 0. A width found there goes back into the property, so later calls end at
 * the first test without reading the settings.
 */
#include "library/startup/saved_resolution.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"

namespace klib {

int32_t GetSavedResolution() {
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    const int32_t kept = RequireLongProperty(*application, u"Resolute");
    if (kept != 0) return kept;
    kelto::CMacroValue saved;
    ReadProfileSetting(u"\\State", u"Resolute", saved);
    int32_t width = 0;
    try {
        // When the conversion raises, width keeps its 0.
        width = kelto::Dereferenced(saved).ToLong();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // a value that is no number counts as none
    }
    // A 0 is not stored, so the next call looks in the settings again.
    if (width != 0) SetSavedResolution(width);
    return width;
}

void SetSavedResolution(int32_t width) {
    const auto application = GetApplication();
    if (!application || !PutPropertyByName(*application, u"Resolute", kelto::CMacroArgSpec().SetLong(width))) {
        RaiseMissingMember();
    }
}

}  // namespace klib
