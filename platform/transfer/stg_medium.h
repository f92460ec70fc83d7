#pragma once
// Transfer media: releasing one, duplicating one for a second receiver, and turning one into the
// bytes the process clipboard keeps and back. Media here are global memory, streams, storages
// and metafile pictures (a block naming a recorded picture, platform/gfx/metafile.h), device
// bitmaps and palettes (platform/gfx/device_bitmap.h) and enhanced metafiles
// (platform/gfx/enh_metafile.h), the last three by handle in the GDI-object slot.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/ole_interfaces.h"

namespace plat {

// Every medium kind a description may name.
inline constexpr uint32_t kAnyMediumKind = TYMED_HGLOBAL | TYMED_FILE | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_GDI |
                                           TYMED_MFPICT | TYMED_ENHMF;

// A copy of the bytes of a global block the caller does not own; empty for a handle that is
// not a live block.
std::vector<uint8_t> GlobalBytes(GlobalHandle block);

// Frees what the medium holds (its release object, when it has one, instead) and leaves it
// empty (TYMED_NULL).
void ReleaseStgMedium(StgMedium* medium);

// A second medium for the same data: a copy of global memory, one more reference to a stream or
// storage (a stream's copy reads from the start), a metafile picture, bitmap, palette or
// enhanced metafile naming the same object under a handle of its own. E_OUTOFMEMORY, or DV_E_TYMED for a kind that
// cannot be copied; `copy` is left empty on failure.
[[nodiscard]] HRESULT DuplicateStgMedium(const StgMedium& source, StgMedium* copy);

// The bytes of a medium as the process clipboard keeps them: global memory whole, a stream's
// bytes from its start, a storage's compound-file image. DV_E_TYMED for another kind; a stream
// larger than a stream may be is refused with STG_E_MEDIUMFULL.
[[nodiscard]] HRESULT MediumToBytes(const StgMedium& medium, std::vector<uint8_t>* bytes);

// A medium of one of the kinds in `kinds` made from such bytes (global memory first, then a
// storage, then a stream, by what is asked): a storage only from a valid compound-file image
// (the reader's code otherwise); DV_E_TYMED when no kind can be made; empty bytes give no
// global memory (E_FAIL).
[[nodiscard]] HRESULT MediumFromBytes(std::span<const uint8_t> bytes, uint32_t kinds, StgMedium* medium);

}  // namespace plat
