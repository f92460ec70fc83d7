#pragma once
// Storages that live in memory, and their exchange with compound-file images in byte vectors.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/storage.h"

namespace plat {

// A new, empty read-write root in memory.
[[nodiscard]] HRESULT CreateMemoryStorage(IStorage** out);

// A root in memory holding the tree of a compound-file image (results as ReadCompoundFile).
// The image is copied; mode sets the root's access.
[[nodiscard]] HRESULT OpenMemoryStorage(std::span<const uint8_t> image, uint32_t mode, IStorage** out);

// Whether a transacted storage (a root, or one opened with STGM_TRANSACTED) was changed since it
// was opened or last committed or reverted: STG_E_INVALIDPARAMETER for a storage that is not one
// of ours, STG_E_INVALIDFUNCTION for one that is not transacted.
[[nodiscard]] HRESULT StorageHasUncommittedChanges(IStorage* storage, bool* changed);

// The compound-file image of a storage as it stands now (any storage, not only a root; it
// becomes the image's root). STG_E_INVALIDPARAMETER for a storage that is not one of ours.
[[nodiscard]] HRESULT SaveStorageToBytes(IStorage* storage, std::vector<uint8_t>* image);

}  // namespace plat
