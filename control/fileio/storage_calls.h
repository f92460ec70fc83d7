#pragma once
// The file code's calls on storages and streams, with 8-bit element names (code page 932).
// Each passes the call on and returns the storage result; none raises. A null storage or
// stream gives STG_E_INVALIDPOINTER, a null name is passed on as null, and a name that is not
// valid code page 932 gives STG_E_INVALIDNAME.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

[[nodiscard]] plat::HRESULT OpenStorageStream(plat::IStorage* storage, const char* name, uint32_t mode, plat::IStream** out);
// Only the forms the file code uses exist: no priority storage and no exclusion list
// (anything else gives STG_E_INVALIDPARAMETER).
[[nodiscard]] plat::HRESULT OpenSubStorage(plat::IStorage* storage, const char* name, plat::IStorage* priority, uint32_t mode,
                       const char* const* exclude, plat::IStorage** out);
[[nodiscard]] plat::HRESULT CreateStorageA(plat::IStorage* storage, const char* name, uint32_t mode, plat::IStorage** out);
// When the element was destroyed, also removes the element-information stamp kept beside it
// (element_info_stamp.h); a failed destroy leaves both as they were.
[[nodiscard]] plat::HRESULT DestroyStorageElement(plat::IStorage* storage, const char* name);
// For a save that has nothing to write: true when the element is gone, destroyed now or not
// there before; false when it stays (its old content would be read again).
[[nodiscard]] bool RemoveElementIfPresent(plat::IStorage* storage, const char* name);
[[nodiscard]] plat::HRESULT CommitStorage(plat::IStorage* storage, uint32_t flags);
[[nodiscard]] plat::HRESULT CommitStream(plat::IStream* stream, uint32_t flags);
[[nodiscard]] plat::HRESULT SetStreamSize(plat::IStream* stream, uint32_t sizeLow, uint32_t sizeHigh);
// The references left; 0 for null.
uint32_t ReleaseStorage(plat::IStorage* storage);
uint32_t ReleaseStream(plat::IStream* stream);
// The out counts are set to 0 before the call.
plat::HRESULT ReadStream(plat::IStream* stream, void* buffer, uint32_t byteCount, uint32_t* bytesRead);
[[nodiscard]] plat::HRESULT WriteStream(plat::IStream* stream, const void* data, uint32_t byteCount, uint32_t* bytesWritten);
[[nodiscard]] plat::HRESULT SeekStream(plat::IStream* stream, uint32_t offsetLow, int32_t offsetHigh, uint32_t origin,
                   uint64_t* newPosition);
// Creates a plain stream; the creation kind (2 when largeKind, else 1) belongs to the conversion
// library, which is not part of this system, and changes nothing here. Nothing is stamped.
[[nodiscard]] plat::HRESULT CreateLibraryStream(plat::IStorage* storage, const char* name, uint32_t mode, bool largeKind,
                            plat::IStream** out);

}  // namespace vlk
