/*
 * Reads the global range collection and cursor anew on each call and answers yes for a
 * marked-range count above 0.
 */
#include "library/format/advanced_range.h"

#include "library/format/attribute_command_frame.h"
#include "library/startup/required_calls.h"

namespace klib {

bool IsAdvancedRange() { return MarkedRangeCount(*RequireGlobal(u"Ranges"), *RequireGlobal(u"Cursor")) > 0; }

void IsAdvancedRangeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(IsAdvancedRange() ? 1 : 0); }

}  // namespace klib
