#pragma once
// The deliverable's engine assembly: the builder the module installs (SetEngineAssembly) so that
// each control builds its document model, window-side objects, edit root object, window parts
// and document exchange from the layers above the control's own.

#include "control/core/shell/engine_assembly.h"

namespace vlk {

// The process's one builder (it keeps no state of its own).
IEngineAssembly& DeliverableEngineAssembly();

}  // namespace vlk
