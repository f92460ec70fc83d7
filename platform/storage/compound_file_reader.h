#pragma once
// Reads a compound file (versions 3 and 4), from its image in memory or from the file, into an
// element tree.
//
// The file is untrusted. Every sector number, chain and directory link is checked against
// what the file holds: each sector and mini sector may belong to one chain only (so a chain
// that loops or two streams that share sectors are corrupt), each directory entry may be
// reached once, storages nest at most kMaxStorageDepth deep, and no size is trusted beyond the
// file. The tree that results never holds more stream bytes than the file has, and the work is
// bounded by the file's size.

#include <cstdint>
#include <span>

#include "platform/com/hresult.h"
#include "platform/storage/element_tree.h"
#include "platform/util/file_io.h"

namespace plat {

// S_OK with the tree; STG_E_FILEALREADYEXISTS when the image is not a compound file (no
// signature), STG_E_INVALIDHEADER for a header this reader does not take (byte order, version,
// sector sizes), STG_E_DOCFILECORRUPT for anything broken or truncated after it,
// STG_E_INSUFFICIENTMEMORY.
[[nodiscard]] HRESULT ReadCompoundFile(std::span<const uint8_t> image, ElementNodePtr* root);
// The same of a file as it was at its open, each stream read from it into its own bytes (no copy
// of the whole file on the way); a failed read gives its storage result.
[[nodiscard]] HRESULT ReadCompoundFile(FileReader& file, ElementNodePtr* root);

// The bytes a compound file starts with.
inline constexpr uint8_t kCompoundFileSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Whether the bytes start as a compound file does.
[[nodiscard]] bool StartsAsCompoundFile(std::span<const uint8_t> bytes);

}  // namespace plat
