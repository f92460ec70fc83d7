#pragma once
// The recent-file list of the library: KELTOINSERTFILELIST puts a file at its head, the history
// key "\File\History" of the profile keeps it, and the File menus of the host's two menu bars
// show it as their trailing items from "History1" on, rebuilt after every write.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// KELTOINSERTFILELIST(item): a load record (element 1 a path or a document object) or a path; a
// template file, an empty path and any other item leave the list as it is. The document
// utility hears of the file (`RecentFile`), the list is written back whole and the menus are
// rebuilt.
void KeltoInsertFileList(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// KELTOREMOVEFILELIST(position or array of positions): those entries leave the list, the rest
// close up; the list is written back whole and the menus are rebuilt. Any other value changes
// nothing.
void KeltoRemoveFileList(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// SETREGFILEHISTORY(name, value): written as the other SETREG procedures write, then the menus
// are rebuilt from the registry.
void SetRegFileHistory(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// KELTOCREATEFILELIST(menu bar): the File menu lists no history items of its own; the menu bar
// stays as it is.
void KeltoCreateFileList(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The history items of the main menu bar and of the one shown without documents, from the
// history record given (an empty value: read from the registry). A host without menu bars has
// none to rebuild.
void RefreshFileHistoryMenus(const kelto::CMacroValue& history);

// One menu bar: its File menu's items from "History1" on are deleted (present decided by
// looking with mode 1, else by `present`) and, when the history is visible, listed again by
// KELTOCREATEFILELIST. The answer says whether history items were found; a failure inside
// answers false and is cleared.
bool RebuildFileHistoryMenu(kelto::CDispatchPart& menuBar, const kelto::CMacroValue& history, int32_t mode,
                            bool present);

}  // namespace klib
