#pragma once
// A host session for the benchmarks that run scripts: a registry of its own installed, the
// host's objects made and registered, the scripts' output dropped. The objects go before the
// registry they used is given back.

#include <optional>
#include <ostream>

#include "bench/support/dropped_output.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "platform/registry/registry.h"

namespace bench_support {

class ScriptHostSession {
public:
    ScriptHostSession() {
        objects_.emplace();
        khost::RegisterHostObject(out_);
    }
    ~ScriptHostSession() {
        objects_.reset();
        plat::InstallRegistry(previous_);
    }
    ScriptHostSession(const ScriptHostSession&) = delete;
    ScriptHostSession& operator=(const ScriptHostSession&) = delete;

    std::ostream& Out() { return out_; }

private:
    DroppedOutput dropped_;
    std::ostream out_{&dropped_};
    plat::Registry registry_;
    plat::Registry* previous_ = plat::InstallRegistry(&registry_);
    std::optional<khost::HostObjects> objects_;
};

}  // namespace bench_support
