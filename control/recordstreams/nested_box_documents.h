#pragma once
// The nested documents of a record-stream body: the text of a chain of layout boxes is saved as
// a whole body of its own, written into a compound file in memory, and that compound file is
// one field of the frame-text record body (record 0x4102), whose units are bytes:
//   0  u32 number of bytes that follow, little-endian
//   4  the bytes of the compound file
// The field's index is what the chain's box records carry as their text number.

#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CFrameRecordBodies;

// A new, empty storage in memory for one nested document; null when it cannot be made.
plat::ComPtr<plat::IStorage> CreateNestedDocument();

// Appends the compound file of storage to the frame-text body as its next field: the field's
// index, or -1 when the image cannot be made or kept.
[[nodiscard]] int32_t StoreNestedDocument(CFrameRecordBodies& bodies, plat::IStorage* storage);

// The nested document of field index as a read-only storage in memory; null when there is no
// such field, its byte count runs past the field, or its bytes are no compound file.
plat::ComPtr<plat::IStorage> OpenNestedDocument(const CFrameRecordBodies& bodies, uint16_t index);

}  // namespace vlk
