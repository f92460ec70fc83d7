#pragma once
// A fingerprint of a storage's whole tree, to tell whether it was written since an earlier one.

#include <array>
#include <cstdint>

#include "platform/storage/storage.h"

namespace plat {

using StorageFingerprint = std::array<uint8_t, 32>;

// The fingerprint of the storage's tree as it stands now (the results of SaveStorageToBytes).
[[nodiscard]] HRESULT FingerprintStorage(IStorage* storage, StorageFingerprint& out);

}  // namespace plat
