#pragma once
// INSERTALBUMLEAF: the content the album dialog selected put into the document at the points
// the user picks, each insert one undo step under the wait guidance. With the execute-point
// setting 1 an insert at a point answered 2 asks for the next point after it; a failed insert
// answered 2 lets the user pick another point. A point query that fails (a negative answer)
// ends the command rather than asking again.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Inserts the selected content at the cursor through the host's Edit: 0 when it went in (and is
// recorded while a recording runs), else the answer to the error shown.
int32_t InsertSelectedAlbumContent();

void InsertAlbumLeafProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
