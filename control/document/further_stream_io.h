#pragma once
// Helpers shared by the document's further streams (HTML settings, toolbox, merge-data name,
// side notes): opening a stream that may be absent, making a stamped one, reading a stream's
// bytes to its end, and removing what a failed writer left behind.

#include <cstdint>
#include <vector>

#include "control/fileio/doc_element_info.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk::further_streams {

inline constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
inline constexpr uint32_t kReadMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;

// The storage result of opening a stream for reading: S_OK with the stream, STG_E_FILENOTFOUND
// when it is absent, else the failure.
[[nodiscard]] plat::HRESULT OpenToRead(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out);

// Makes (or replaces) a stream of the document, stamped from its descriptor: 1, or the mapped
// storage result.
[[nodiscard]] int32_t CreateStamped(const CDocElementInfo& info, plat::IStorage* storage, const char* name,
                                    plat::ComPtr<plat::IStream>& out);

// The bytes from the stream's position to its end; 0 for a stream that cannot tell.
[[nodiscard]] uint64_t BytesLeft(plat::IStream* stream);

// Appends what the stream holds from its position on, read in pieces of pieceSize bytes until a
// piece comes back short; the buffer never grows beyond what was read. False on a read failure.
[[nodiscard]] bool ReadToEnd(plat::IStream* stream, uint32_t pieceSize, std::vector<uint8_t>& bytes);

// Writes bytes in pieces of at most pieceSize bytes; false when any piece is not written whole.
[[nodiscard]] bool WriteInPieces(plat::IStream* stream, const uint8_t* bytes, size_t size, uint32_t pieceSize);

// A writer's result: when it failed, the element it was writing is removed (the failure stays
// the result).
[[nodiscard]] int32_t EndWriting(plat::IStorage* storage, const char* name, int32_t writeResult);

// For a writer with nothing to write: 1 when no element of that name is left, else -32, since
// a later load would read the old one as the document's.
[[nodiscard]] int32_t RemoveOld(plat::IStorage* storage, const char* name);

}  // namespace vlk::further_streams
