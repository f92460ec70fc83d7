// Reads arbitrary bytes as a compound file. Whatever the reader accepts must save again and
// read back to the same image.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/memory_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plat;
    ComPtr<IStorage> root;
    if (Failed(OpenMemoryStorage(std::span<const uint8_t>(data, size), STGM_READ, root.Out()))) return 0;
    std::vector<uint8_t> image;
    if (SaveStorageToBytes(root.Get(), &image) != S_OK) __builtin_trap();
    ComPtr<IStorage> reread;
    if (OpenMemoryStorage(image, STGM_READ, reread.Out()) != S_OK) __builtin_trap();
    std::vector<uint8_t> again;
    if (SaveStorageToBytes(reread.Get(), &again) != S_OK || again != image) __builtin_trap();
    return 0;
}
