#pragma once
// The in-memory element tree behind every storage: storages hold their children by name key,
// streams hold their bytes. Stream bytes are shared between a tree and its snapshots and are
// copied only when one side writes (MutableBytes).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/storage/element_name.h"

namespace plat {

// Deepest nesting of storages below a root; deeper creations and files are refused.
inline constexpr int kMaxStorageDepth = 128;

struct ElementNode;
using ElementNodePtr = std::shared_ptr<ElementNode>;
using StreamBytes = std::vector<uint8_t>;

struct ElementNode {
    enum class Kind : uint8_t { Storage, Stream };

    Kind kind = Kind::Storage;
    std::u16string name;
    CLSID clsid{};                                                      // storages
    std::shared_ptr<StreamBytes> bytes;                                 // streams, written through MutableBytes
    std::map<std::u16string, ElementNodePtr, ElementKeyOrder> children;  // storages, by ElementNameKey

    static ElementNodePtr NewStorage(std::u16string name);
    static ElementNodePtr NewStream(std::u16string name, StreamBytes content = {});

    bool IsStorage() const { return kind == Kind::Storage; }
    uint64_t StreamSize() const { return bytes ? bytes->size() : 0; }
    // The stream's bytes for writing, copied first when a snapshot shares them.
    StreamBytes& MutableBytes();
};

// A copy of the tree that later writes on either side do not affect.
ElementNodePtr SnapshotTree(const ElementNode& node);

// Whether two trees hold the same elements with the same names, class ids and stream bytes
// (bytes that a snapshot still shares compare equal at once).
bool SameTree(const ElementNode& a, const ElementNode& b);

}  // namespace plat
