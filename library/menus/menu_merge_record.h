#pragma once
// One menu record of the merge table carried out on the host's menubars: the menubar by name,
// the submenu path below it, and the removal of a command's items, of a separator between two
// commands, or of the separator above a submenu. A submenu left empty or holding only separators
// goes with its last command. Adding items is not built yet.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "library/menus/merge_table.h"

namespace klib {

// Result codes of a record.
namespace menu_record_code {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kNoMenubar = -1;
inline constexpr int32_t kPathMissing = -3;
inline constexpr int32_t kPathNotSubmenu = -255;
}  // namespace menu_record_code

// The command name that menu items of that command identifier carry, from "KeltoStatus".
std::u16string GetCommandName(int32_t commandId);

// Applies the record in `menus`, or when null in the menus of the host menubar the record names.
// operation 0 removes; another operation adds, which is not built: the runtime's not-implemented
// error, with nothing changed.
int32_t ApplyMenuMergeRecord(const MergeRecord& record, uint32_t operation, kelto::CDispatchPart* menus);

}  // namespace klib
