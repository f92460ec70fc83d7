/*
 * Gives the drawing-file loads and saves global C names that a host can bind to; each hands its
 * words on unchanged and in order, and returns the library's answer as it came.
 */
#include "control/core/runtime/runtime_library_exports.h"

#include "control/core/runtime/runtime_library_entries.h"

using plat::ModuleWord;

extern "C" {

ModuleWord DRFL_LoadVOV(ModuleWord a1, ModuleWord a2, ModuleWord a3, ModuleWord a4, ModuleWord a5, ModuleWord a6) {
    // The qualification is needed: the bare name would find this exported function and recurse.
    return vlk::rtlib::DRFL_LoadVOV(a1, a2, a3, a4, a5, a6);
}

ModuleWord DRFL_SaveVOV(ModuleWord a1, ModuleWord a2, ModuleWord a3, ModuleWord a4, ModuleWord a5) {
    return vlk::rtlib::DRFL_SaveVOV(a1, a2, a3, a4, a5);
}

ModuleWord DRFL_LoadFD3A(ModuleWord a1, ModuleWord a2, ModuleWord a3, ModuleWord a4, ModuleWord a5, ModuleWord a6,
                         ModuleWord a7) {
    return vlk::rtlib::DRFL_LoadFD3A(a1, a2, a3, a4, a5, a6, a7);
}

ModuleWord DRFL_SaveFD3A(ModuleWord a1, ModuleWord a2, ModuleWord a3, ModuleWord a4, ModuleWord a5, ModuleWord a6) {
    return vlk::rtlib::DRFL_SaveFD3A(a1, a2, a3, a4, a5, a6);
}

}  // extern "C"
