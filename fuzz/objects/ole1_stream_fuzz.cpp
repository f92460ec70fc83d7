// Untrusted bytes as an object stream of the first OLE: what converts into a storage must convert
// back into a stream and from that into the same storage again.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/common/fuzz_check.h"
#include "platform/objects/ole1_conversion.h"
#include "platform/storage/memory_storage.h"

namespace {

using kelto::fuzz::Check;

// A stream of the first OLE over bytes read from the front, or written to the back.
struct ByteStream : plat::OleStream {
    std::span<const uint8_t> in;
    std::vector<uint8_t> out;
};

uint32_t Get(plat::OleStream* self, void* buffer, uint32_t count) {
    auto* bytes = static_cast<ByteStream*>(self);
    const uint32_t given = static_cast<uint32_t>(std::min<size_t>(count, bytes->in.size()));
    if (given != 0) std::memcpy(buffer, bytes->in.data(), given);
    bytes->in = bytes->in.subspan(given);
    return given;
}

uint32_t Put(plat::OleStream* self, const void* buffer, uint32_t count) {
    auto* bytes = static_cast<ByteStream*>(self);
    const auto* from = static_cast<const uint8_t*>(buffer);
    bytes->out.insert(bytes->out.end(), from, from + count);
    return count;
}

constexpr plat::OleStreamMethods kMethods{Get, Put};

// The storage the bytes convert into; null when they do not.
plat::ComPtr<plat::IStorage> Converted(std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStorage> storage;
    Check(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    ByteStream stream{{&kMethods}, bytes, {}};
    if (plat::Failed(plat::OleConvertOLESTREAMToIStorage(&stream, storage.Get()))) return nullptr;
    return storage;
}

std::vector<uint8_t> ImageOf(plat::IStorage* storage) {
    std::vector<uint8_t> image;
    Check(plat::Succeeded(plat::SaveStorageToBytes(storage, &image)));
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const plat::ComPtr<plat::IStorage> storage = Converted({data, size});
    if (!storage) return 0;
    ByteStream written{{&kMethods}, {}, {}};
    // A storage that records no class (its class name named none) is not written.
    if (plat::Failed(plat::OleConvertIStorageToOLESTREAM(storage.Get(), &written))) return 0;
    const plat::ComPtr<plat::IStorage> again = Converted(written.out);
    Check(again && ImageOf(again.Get()) == ImageOf(storage.Get()));
    return 0;
}
