#pragma once
// Where a registry keeps its tree between runs.

#include <functional>
#include <string>
#include <vector>

#include "platform/registry/registry_tree.h"

namespace plat {

// What loading found.
enum class RegistryLoadStatus {
    Loaded,      // the stored tree was read
    Missing,     // nothing is stored yet: the tree starts empty
    SetAside,    // the stored tree could not be read, parsed or was too large: it was kept under
                 // another name (SetAsideFiles) and the tree starts empty
    Unreadable,  // the stored tree could not be read and stays where it is (no permission, not a
                 // regular file): the tree starts empty and changes are not stored over it
};

class RegistryStore {
public:
    // A change to a tree; true when it changed anything.
    using TreeChange = std::function<bool(RegistryTree&)>;

    virtual ~RegistryStore() = default;
    // Loads the stored tree into tree, which is left empty unless Loaded.
    [[nodiscard]] virtual RegistryLoadStatus Load(RegistryTree& tree) = 0;
    // Applies change to the tree as it is stored now (with the changes of other processes) and
    // stores the result, holding other writers off meanwhile; tree becomes that result. False
    // when a change could not be stored: tree holds it all the same and what was stored stays
    // intact.
    [[nodiscard]] virtual bool Update(RegistryTree& tree, const TreeChange& change) = 0;
    // The names under which damaged stored trees were kept, oldest first.
    virtual std::vector<std::string> SetAsideFiles() const = 0;
};

}  // namespace plat
