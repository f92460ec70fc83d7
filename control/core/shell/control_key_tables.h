#pragma once
// The control's accelerator resources: the 28 key tables that the editing engine loads by caret
// mode and key assignment, generated from key_tables.list (tools/key_table_gen.py) and
// registered as resources of the control's module (kControlModuleName).

#include <cstdint>
#include <span>

#include "platform/win/accelerators.h"

namespace vlk {

struct ControlKeyTable {
    int32_t id;
    std::span<const plat::win::AcceleratorEntry> entries;
};

// Every table, in the order of the list.
std::span<const ControlKeyTable> ControlKeyTables();

// Registers each table that the control's module does not hold yet. LoadKeyTable does it at
// its first call; calling it again puts back a table that was taken away.
void RegisterControlKeyTables();

}  // namespace vlk
