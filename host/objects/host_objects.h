#pragma once
// The host's standing objects: created at start-up, registered as global objects by name
// ("APPLICATION", "KeltoStatus", "StatusBar", "Windows"), as the application object and, for
// the host's macro library, as a procedure library; all released again at shutdown.

namespace khost {

class HostObjects {
public:
    HostObjects();
    ~HostObjects();
    HostObjects(const HostObjects&) = delete;
    HostObjects& operator=(const HostObjects&) = delete;
};

}  // namespace khost
