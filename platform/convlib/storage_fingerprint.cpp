/*
 * Saves the storage's tree as a byte image and hashes that with unkeyed BLAKE2b; `out` is written
 * only once the image was made.
 */
#include "platform/convlib/storage_fingerprint.h"

#include <sodium.h>

#include <vector>

#include "platform/storage/memory_storage.h"

namespace plat {

HRESULT FingerprintStorage(IStorage* storage, StorageFingerprint& out) {
    if (sodium_init() < 0) return E_OUTOFMEMORY;
    std::vector<uint8_t> image;
    if (const HRESULT hr = SaveStorageToBytes(storage, &image); Failed(hr)) return hr;
    crypto_generichash(out.data(), out.size(), image.data(), image.size(), nullptr, 0);
    return S_OK;
}

}  // namespace plat
