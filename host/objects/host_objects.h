#pragma once
// The host's standing objects: created at start-up, registered as global objects by name
// ("APPLICATION", "DebugDialogs", "KeltoStatus", "MacroEngine", "Projects", "Registry", "StatusBar", "ToolBars",
// "Windows"), as the
// application object and, for the host's macro library and then the system library ("VL.KeltoBLibrary.1"), as procedure
// libraries, so that a procedure name reaches the host's own procedures first; all released
// again at shutdown.

#include "platform/com/hresult.h"

namespace khost {

class HostObjects {
public:
    HostObjects();
    ~HostObjects();
    HostObjects(const HostObjects&) = delete;
    HostObjects& operator=(const HostObjects&) = delete;

    // S_OK when the system library object was made, else why not (its procedures are then
    // unknown names).
    plat::HRESULT SystemLibraryResult() const { return systemLibrary_; }

private:
    plat::HRESULT systemLibrary_ = plat::S_OK;
};

}  // namespace khost
