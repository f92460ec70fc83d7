/*
 * Moves bytes between streams and global memory blocks, and copies storages into new in-memory
 * ones. The calls that take a stream name open the stream and pass it to the matching call on an
 * open stream, so position and size checks sit in one place. A partial transfer counts as failure
 * throughout. Blocks are locked only while their bytes are in use, and a new storage stays in a
 * ComPtr until it is handed out, so early returns release it.
 */
#include "control/core/olebase/global_transfer.h"

#include <optional>
#include <string>

#include "platform/storage/memory_storage.h"
#include "platform/text/code_page_932.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// An empty name gives none, which both callers treat as failure before they touch the storage.
std::optional<std::u16string> StreamName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    return plat::Cp932ToUtf16(name);
}

}  // namespace

// Whatever the medium held is overwritten without being released, so it must be empty or already
// released on entry.
bool SetGlobalMedium(plat::StgMedium* medium, uint32_t kind, plat::GlobalHandle handle) {
    if (medium == nullptr) return false;
    *medium = plat::StgMedium{};
    medium->tymed = kind;
    // The handle goes into the member that matches the kind: a GDI object has its own, and any
    // other kind is stored as a global block.
    if (kind == plat::TYMED_GDI) {
        medium->gdiObject = handle;
    } else {
        medium->hGlobal = handle;
    }
    return true;
}

plat::GlobalBlock OpenStreamAsGlobal(plat::IStorage* storage, std::string_view name) {
    const std::optional<std::u16string> wide = StreamName(name);
    if (storage == nullptr || !wide) return {};
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(wide->c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return {};
    }
    return ReadStreamAsGlobal(stream.Get());
}

plat::GlobalBlock ReadStreamAsGlobal(plat::IStream* stream) {
    if (stream == nullptr) return {};
    plat::StatStg stat;
    uint64_t position = 0;
    // Seeking by 0 from the current position moves nothing and only reports where the stream
    // stands. A position at or past the end gives no block, which also keeps the subtraction below
    // from wrapping.
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size > plat::kMaxStreamSize ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_CUR, &position)) || position >= stat.size) {
        return {};
    }
    // With a size of 100 and a position of 30, the block gets 70 bytes.
    const auto length = static_cast<size_t>(stat.size - position);
    plat::GlobalBlock block = plat::GlobalBlock::Allocate(length);
    if (!block) return {};
    auto* data = static_cast<uint8_t*>(plat::GlobalLock(block.Get()));
    const bool whole = ReadStreamBytes(stream, {data, length});
    static_cast<void>(plat::GlobalUnlock(block.Get()));  // locked just above
    // When the read fell short, the local block is dropped here and frees its memory.
    return whole ? std::move(block) : plat::GlobalBlock();
}

bool WriteStreamBytes(plat::IStream* stream, std::span<const uint8_t> bytes) {
    if (stream == nullptr || bytes.size() > plat::kMaxStreamSize) return false;
    uint32_t written = 0;
    // Empty input succeeds without calling the stream. Otherwise the count is compared as well as
    // the result, because a stream may report success after writing fewer bytes.
    return bytes.empty() ||
           (plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) && written == bytes.size());
}

bool ReadStreamBytes(plat::IStream* stream, std::span<uint8_t> bytes) {
    if (stream == nullptr || bytes.size() > plat::kMaxStreamSize) return false;
    uint32_t read = 0;
    // Read can succeed with fewer bytes at the end of the stream, so the count decides.
    return bytes.empty() ||
           (plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) && read == bytes.size());
}

bool WriteGlobalToNamedStream(plat::IStorage* storage, std::string_view name, plat::GlobalHandle block) {
    const std::optional<std::u16string> wide = StreamName(name);
    if (storage == nullptr || !wide) return false;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(wide->c_str(), plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return false;
    }
    return WriteGlobalToStream(stream.Get(), block);
}

bool WriteGlobalToStream(plat::IStream* stream, plat::GlobalHandle block) {
    // A size of 0 is refused, so an empty block is a failure here, unlike an empty span in
    // WriteStreamBytes.
    const size_t size = plat::GlobalSize(block);
    if (stream == nullptr || size == 0 || size > plat::kMaxStreamSize) return false;
    const void* data = plat::GlobalLock(block);
    if (data == nullptr) return false;
    uint32_t written = 0;
    const plat::HRESULT hr = stream->Write(data, static_cast<uint32_t>(size), &written);
    static_cast<void>(plat::GlobalUnlock(block));  // locked just above
    return plat::Succeeded(hr) && written == size;
}

plat::IStorage* NewGlobalStorage() {
    plat::IStorage* storage = nullptr;
    if (plat::Failed(plat::CreateMemoryStorage(&storage))) return nullptr;
    return storage;
}

plat::IStorage* CopyStorageToGlobal(plat::IStorage* source) {
    if (source == nullptr) return nullptr;
    // Attach takes over the one reference NewGlobalStorage gives, without adding another.
    plat::ComPtr<plat::IStorage> copy = plat::ComPtr<plat::IStorage>::Attach(NewGlobalStorage());
    if (!copy || plat::Failed(source->CopyTo({}, copy.Get()))) return nullptr;
    return copy.Detach();
}

bool CopyStorageInto(plat::IStorage* source, plat::IStorage* destination) {
    if (source == nullptr || destination == nullptr) return false;
    // The commit runs only after a complete copy; a failed copy may leave some elements in the
    // destination.
    return plat::Succeeded(source->CopyTo({}, destination)) && plat::Succeeded(destination->Commit(0));
}

bool CopyStorageToGlobalMedium(plat::IStorage* source, plat::StgMedium* medium) {
    if (medium == nullptr) return false;
    // Released before anything can fail, so that every later failure leaves the medium empty.
    plat::ReleaseStgMedium(medium);
    plat::ComPtr<plat::IStorage> copy = plat::ComPtr<plat::IStorage>::Attach(NewGlobalStorage());
    if (!copy || !CopyStorageInto(source, copy.Get())) return false;
    medium->tymed = plat::TYMED_ISTORAGE;
    // Detach hands the reference to the medium, which from here on owns the storage.
    medium->storage = copy.Detach();
    return true;
}

}  // namespace vlk
