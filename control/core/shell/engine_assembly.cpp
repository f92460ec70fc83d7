#include "control/core/shell/engine_assembly.h"

namespace vlk {

namespace {

// Installed by the module (or a test) on the user-interface thread before controls build.
IEngineAssembly* gAssembly = nullptr;

}  // namespace

void SetEngineAssembly(IEngineAssembly* assembly) { gAssembly = assembly; }

IEngineAssembly* GetEngineAssembly() { return gAssembly; }

}  // namespace vlk
