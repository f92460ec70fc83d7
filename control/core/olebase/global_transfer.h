#pragma once
// Moving whole streams and storages in and out of global memory, and filling transfer media
// with what they give. Each function answers failure by its result and releases what it made.

#include <string_view>

#include "platform/base/global_block.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace vlk {

// Sets a medium that the caller may write (not null) to {kind, handle, no release object}; false
// for a null medium.
[[nodiscard]] bool SetGlobalMedium(plat::StgMedium* medium, uint32_t kind, plat::GlobalHandle handle);

// The whole content of the named stream (name in code page 932) of a storage, opened read-only
// and exclusive; null when it does not exist or cannot be read whole.
[[nodiscard]] plat::GlobalBlock OpenStreamAsGlobal(plat::IStorage* storage, std::string_view name);
// The bytes of a stream from its current position to its size; null unless all of them were
// read (an empty stream gives no block).
[[nodiscard]] plat::GlobalBlock ReadStreamAsGlobal(plat::IStream* stream);
// Writes the block into the existing named stream (it is not created); false when it does not
// exist or not all of the block was written.
[[nodiscard]] bool WriteGlobalToNamedStream(plat::IStorage* storage, std::string_view name, plat::GlobalHandle block);
// Writes every byte at the stream's position; false unless all were written.
[[nodiscard]] bool WriteStreamBytes(plat::IStream* stream, std::span<const uint8_t> bytes);
// Fills the bytes from the stream's position; false unless all were read.
[[nodiscard]] bool ReadStreamBytes(plat::IStream* stream, std::span<uint8_t> bytes);
// Writes the whole block at the stream's position; false unless all of it was written.
[[nodiscard]] bool WriteGlobalToStream(plat::IStream* stream, plat::GlobalHandle block);

// A new, empty storage on global memory, read-write, with one reference for the caller; null
// when it cannot be made.
[[nodiscard]] plat::IStorage* NewGlobalStorage();
// A new storage on global memory holding a copy of every element of `source`; null on failure.
[[nodiscard]] plat::IStorage* CopyStorageToGlobal(plat::IStorage* source);
// Copies every element of `source` into `destination` and commits it; false on failure.
[[nodiscard]] bool CopyStorageInto(plat::IStorage* source, plat::IStorage* destination);
// Empties the medium and fills it with a committed copy of `source` as a storage; false (the
// medium empty) on failure.
[[nodiscard]] bool CopyStorageToGlobalMedium(plat::IStorage* source, plat::StgMedium* medium);

}  // namespace vlk
