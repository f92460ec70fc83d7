#pragma once
// Bringing a toolbox file of an older version 8 release up to the current version: a file older
// than 8.2 gets its toolbar list moved from the elements' tags into its caption, the toolbars
// that the reference (the system project) defines and the file lacks are added, the merge
// table's toolbox changes for the versions in between are applied to the toolbars they name
// (loaded into the host's ToolBars, edited and written back into the file), and the new version
// is stamped and saved. The host's toolbars used on the way are cleared again at the end.

#include <cstdint>

#include "common/macro_value.h"

namespace klib {

// Updates the open toolbox file in `project` from oldVersion to newVersion, both
// (major << 16) | minor; `reference` is the system project's caption, `fileCaption` the file's
// (updated in place). 0, or a negative code: the file then keeps its old version numbers and is
// left writable for the caller to close. A missing or damaged merge table fails the update
// before the file is touched.
int32_t UpdateToolboxFile(kelto::CMacroValue& project, const kelto::CMacroValue& reference,
                          kelto::CMacroValue& fileCaption, uint32_t newVersion, uint32_t oldVersion);

// Applies the merge table's toolbox records of the versions above oldVersion up to newVersion:
// the visible toolbars and those the records name are loaded from the file (or made empty when
// the file has none of that name), the records applied, the named toolbars written back (a
// toolbar left without controls and not fixed is dropped from the file) and the host's toolbars
// cleared with their status kept in the caption. 0, the merge table's code, or the code of a
// toolbar that could not be read or written.
int32_t MergeToolboxFile(kelto::CMacroValue& project, kelto::CMacroValue& fileCaption, uint32_t newVersion,
                         uint32_t oldVersion);

}  // namespace klib
