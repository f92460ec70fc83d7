#pragma once
// One menu record of the merge table carried out on the host's menubars: the menubar by name,
// the submenu path below it (made when a record adds), and then what the record says. Adding:
// a submenu, a separator or a command item at the insertion point the record's anchors set
// (menu_insert_point.h), a command already present left alone; a group-end record drops a
// separator left dangling at the end of its group. Removing: a command's items (with their
// separator, and the submenu when only separators are left in it), a separator between two
// commands or the separator above a submenu.

#include <cstdint>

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

// Applies the record in `menus`, or when null in the menus of the host menubar the record names.
// operation 0 removes; another operation adds.
int32_t ApplyMenuMergeRecord(const MergeRecord& record, uint32_t operation, kelto::CDispatchPart* menus);

}  // namespace klib
