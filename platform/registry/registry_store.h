#pragma once
// Where a registry keeps its tree between runs.

#include "platform/registry/registry_tree.h"

namespace plat {

class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    // The stored tree; an empty tree when there is none or it cannot be read.
    virtual RegistryTree Load() = 0;
    // False when the tree could not be stored; what was stored before stays intact.
    virtual bool Save(const RegistryTree& tree) = 0;
};

}  // namespace plat
