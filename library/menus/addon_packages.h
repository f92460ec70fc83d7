#pragma once
// Add-on packages' menu items and toolbox buttons merged into a menubar or toolbar the host has
// just built: the merge table's records keyed to each active package, applied record by record.
// The package list maps a package key (the array key, a long) to whether the package is active;
// it starts empty, so until something records a package nothing is merged.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/menus/merge_table.h"

namespace klib {

// The module's package list (empty when the library loads).
kelto::CMacroValue& AddOnPackageList();
// Back to empty (the library object's end).
void ClearAddOnPackageList();

// Makes the per-run selections, one per active package; tests put a failing one in its place
// (null restores the default). Gives the previous one.
using MergeSelectionAllocator = std::vector<MergeSelection> (*)(size_t count);
MergeSelectionAllocator SetMergeSelectionAllocator(MergeSelectionAllocator allocator);

// The active packages' records of a table already read, naming the menubar (applied in its
// menus) or the toolbar: 0, or -21 when the selections cannot be made.
int32_t MergePackageMenuRecords(const MergeTable& table, std::u16string_view menubar, kelto::CDispatchPart& menus);
int32_t MergePackageToolboxRecords(const MergeTable& table, std::u16string_view toolbar);

// MNUADDZUPAKINITIALIZEDMENUBAR(name, menubar), TBXADDZUPAKINITIALIZEDTOOLBAR(name): 0 when
// done (also with no active package), -21 when the selections cannot be made, else the merge
// table's code.
void AddZupakMenubarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddZupakToolbarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
