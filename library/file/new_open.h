#pragma once
// A file named by path or by its place in the recent-file list opened into a new or reused
// window: FILERNEWOPEN, KELTOFILENEWOPEN (also a new empty document) and the routine both end
// in.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Opens one file: `file` a path, a recent-file number or a load record (a reference followed).
// The window-state flag shows the window normal, the form flag loads into the form, `loadMode`
// -1 lets the load decide. 0 loaded; 0 too for an empty recent-file place (nothing opened); -1
// without a window; else the load's result (a window made for the load is closed).
int32_t OpenFileEntry(const kelto::CMacroValue& file, bool windowState, bool form, int32_t loadMode,
                      bool fromNetwork);

// FILERNEWOPEN(path, number or load record).
void FilerNewOpen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTOFILENEWOPEN(value): omitted or the empty text makes a new empty document window (0, or
// -1 when none could be made); another text opens that path; any other value is a recent-file
// number. Called with three arguments it reads them as (kind, number, name): kind 1 a new
// document, 2 the name, any other the number.
void KeltoFileNewOpen(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
