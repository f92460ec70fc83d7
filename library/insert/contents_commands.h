#pragma once
// The table of contents: the contents dialog's settings of levels 1 to 6 put into a window's
// contents formats and the table inserted; and the contents level of every selected paragraph.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// EXECUTECREATECONTENTS(dialog data), EXECUTECONTENTLINE(dialog data): the values are element 2 of
// the data.
void ExecuteCreateContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteContentLineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
