#pragma once
// The entries of the user's Send To folder that a document can be sent to, as the shortcut
// object reads them: each shortcut file of the folder whose target path is not empty, and one
// whose target is the default printer (the host application's `Printer`), in the order of their
// file names. The library holds one list at a time, built when asked; entries
// are numbered from 0 here and from 1 in the procedures. Also the temporary files that sends
// wrote, deleted when the library ends.
//
// DIZEZ_FILISVALIDSENDTO() -> bool: a list is held (built now when none is).
// DIZEZ_FILGETSENDTOLIST() -> array: the folder read anew; for entry k (from 1) element (k, 1)
// its display name (the shortcut's file name without ".lnk") and (k, 2) its small icon, an
// empty value here: this system makes no icons of shortcuts. No list or no entries: an empty
// array.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct SendToEntry {
    std::u16string displayName;
    std::u16string shortcutPath;  // the entry's own file
    std::u16string target;        // the shortcut's target path, as the shortcut object reads it
    bool defaultPrinter = false;  // the entry stands for the default printer (no target path)
};

// The reader of the printer a shortcut file (a local path) points to, which the shortcut object
// does not tell: set once by the library object; until then no entry stands for the printer.
using ShortcutPrinterReader = std::u16string (*)(const std::string& path);
void SetShortcutPrinterReader(ShortcutPrinterReader reader);

// The entries read from the folder; none when there is no shortcut object or no Send To folder.
std::optional<std::vector<SendToEntry>> ReadSendToEntries();

// Keeps the held list, or (with `rebuild`, or when none was ever built) replaces it by a new one.
void EnsureSendToList(bool rebuild);
// The held list's entry at a 0-based index; none for no list or an index out of range.
std::optional<SendToEntry> SendToEntryAt(int64_t index);

// A temporary file a send wrote, kept to be deleted at the end.
void RememberSendToFile(std::u16string_view path);
// Deletes every remembered file and drops the list (the library object's end).
void ReleaseSendToState();

void IsValidSendToProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetSendToListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
