#pragma once
// Reads a compound-file image (versions 3 and 4) into an element tree.
//
// The image is untrusted. Every sector number, chain and directory link is checked against
// what the image holds: each sector and mini sector may belong to one chain only (so a chain
// that loops or two streams that share sectors are corrupt), each directory entry may be
// reached once, storages nest at most kMaxStorageDepth deep, and no size is trusted beyond the
// image. The tree that results never holds more stream bytes than the image has, and the work
// is bounded by the image size.

#include <cstdint>
#include <span>

#include "platform/com/hresult.h"
#include "platform/storage/element_tree.h"

namespace plat {

// S_OK with the tree; STG_E_FILEALREADYEXISTS when the image is not a compound file (no
// signature), STG_E_INVALIDHEADER for a header this reader does not take (byte order, version,
// sector sizes), STG_E_DOCFILECORRUPT for anything broken or truncated after it,
// STG_E_INSUFFICIENTMEMORY.
[[nodiscard]] HRESULT ReadCompoundFile(std::span<const uint8_t> image, ElementNodePtr* root);

}  // namespace plat
