#pragma once
// Installs a registry of its own for the lifetime of the object, so that a test's settings
// neither come from nor reach any other registry.

#include "platform/registry/registry.h"

namespace test_support {

class ScopedRegistry {
public:
    explicit ScopedRegistry(plat::Registry& registry) : previous_(plat::InstallRegistry(&registry)) {}
    ~ScopedRegistry() { plat::InstallRegistry(previous_); }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    plat::Registry* previous_;
};

}  // namespace test_support
