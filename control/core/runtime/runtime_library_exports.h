#pragma once
// The drawing-file entries that the control exports under their own names (C linkage), each
// forwarding to the same entry of the drawing-file run-time library.

#include "platform/modules/module_table.h"

extern "C" {
plat::ModuleWord DRFL_LoadVOV(plat::ModuleWord, plat::ModuleWord, plat::ModuleWord, plat::ModuleWord,
                              plat::ModuleWord, plat::ModuleWord);
plat::ModuleWord DRFL_SaveVOV(plat::ModuleWord, plat::ModuleWord, plat::ModuleWord, plat::ModuleWord,
                              plat::ModuleWord);
plat::ModuleWord DRFL_LoadFD3A(plat::ModuleWord, plat::ModuleWord, plat::ModuleWord, plat::ModuleWord,
                               plat::ModuleWord, plat::ModuleWord, plat::ModuleWord);
plat::ModuleWord DRFL_SaveFD3A(plat::ModuleWord, plat::ModuleWord, plat::ModuleWord, plat::ModuleWord,
                               plat::ModuleWord, plat::ModuleWord);
}
