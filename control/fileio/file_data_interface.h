#pragma once
// The data interface of a file that the converter opened for a foreign format: a stream over the
// file's bytes. A load's stream holds the file as it is on disk and cannot be written; a save's
// stream starts empty and its commit replaces the file atomically, keeping the old file under a
// backup extension when one is given, so a save that fails or is not committed leaves the old
// file whole.

#include <cstdint>
#include <string_view>

#include "platform/convlib/conversion_library.h"
#include "platform/storage/storage.h"

namespace vlk {

enum class DataAccess : uint8_t {
    kRead,   // the file's bytes, read-only
    kWrite,  // empty; the commit writes the file
};

// Files and writes beyond this many bytes are refused (the stream sizes of the storages).
inline constexpr uint64_t kMaxDataBytes = plat::kMaxStreamSize;

// The data interface of the file that the storage handle was opened on (its full path). A read
// of a file in a code set that the text readers do not take as it is ("Unicode", "UTF-8", "EUC",
// "JIS") holds its text as UTF-16 with a byte-order mark; in any other code set (none,
// "ShiftJIS", "Through") the file's bytes as they are. Library errors of the path request; the
// read's errors as library errors (a file too large, also once converted, gives the library's
// error for EFBIG; a code set the system cannot convert its error for EINVAL).
[[nodiscard]] plat::HRESULT OpenFileDataInterface(plat::ConversionLibrary& library, int32_t storage,
                                                  DataAccess access, std::u16string_view backupExtension,
                                                  std::u16string_view codeSet, plat::ComPtr<plat::IStream>& out);

}  // namespace vlk
