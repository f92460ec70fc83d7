#pragma once
// The document-information view of the file dialogs (FILERSETPROPERTYVIEW): fourteen rows of a
// file's properties (name, folder, author, dates, counts, editing time, paper, pages, current
// editor) read through the shared document-information object.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FILERSETPROPERTYVIEW(view, path, show?): the view's rows filled from the file at `path` and
// true; with the show flag false (it is true when not passed) the view shows "表示できません"
// instead, the file is not opened, and the answer is false.
void FilerSetPropertyViewProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
