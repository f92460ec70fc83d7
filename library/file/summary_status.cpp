/*
 * Wraps a single engine call in a scoped use of a command library.
 */
#include "library/file/summary_status.h"

#include <cstdint>

#include "library/frame/procedure_call.h"
#include "library/startup/command_library_cache.h"

namespace klib {
namespace {

constexpr int32_t kSummaryLibraryKind = 14;

}  // namespace

void SummaryStatusChangedProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // A named local, so that the use lasts until the call below has returned.
    const CommandLibraryUse use(kSummaryLibraryKind);
    CallProcedure(u"SummarizeDlgUndo", nullptr);
}

}  // namespace klib
