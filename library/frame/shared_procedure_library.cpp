/*
 * Counts the users of one registered library: the count's step from 0 to 1 registers it, the step
 * back to 0 unregisters it.
 */
#include "library/frame/shared_procedure_library.h"

#include "common/dispatch/named_procedures.h"

namespace klib {

void CSharedProcedureLibrary::Acquire() {
    if (users_++ > 0) return;
    entries_ = make_();
    kelto::RegisterProcedureLibrary(entries_);
}

void CSharedProcedureLibrary::Release() {
    // A Release without a matching Acquire returns here, so the count does not go below 0.
    if (users_ == 0 || --users_ > 0) return;
    kelto::UnregisterProcedureLibrary(entries_.Get());
    entries_.Reset();
}

}  // namespace klib
