#pragma once
// The saved sheet data (saved_sheet_data.h) written back into a data sheet built anew, one
// group at a time: the group's series count brought back to the saved one, the series names,
// one new link from a source that the creation options ask for, then the saved columns with
// their linked-cell marks.
//
// The creation options are the host's array; only row 3 is read: (3, 1, 1) the group and
// (3, 1, 2) the sheet column of the new link, (3, 2) non-zero when there is one, (3, 3) the source
// object and (3, 5) what it gives (2 a series name, 4 a column of values).

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"

namespace klib {

// Restores group `group` (1 main, 2 sub) of the active chart into `WorkSheets`(group).
void RestoreSavedGroup(kelto::CDispatchPart& control, const kelto::CMacroValue& options, int32_t savedCount,
                       int32_t group);

}  // namespace klib
