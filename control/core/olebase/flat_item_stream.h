#pragma once
// The flat layout of an item: the item's whole storage tree laid out in one stream after a
// fixed header, as the older document format keeps its embedded objects, and the names of that
// format's record streams.
//
// Layout, little-endian: the header (a format record, the same record again, 220 zero bytes;
// 256 bytes), then the root storage as a storage element. A storage element is u32 1, a 72-byte
// element description, a 32-byte name, its children in enumeration order and u32 2; a stream
// element is u32 3, the description, the name and as many bytes as the description's size. The
// description is the storage-statistics record (type at 4, 64-bit size at 8, class identifier
// at 48); the name is 8-bit (code page 932), NUL-padded to 32 bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/storage/storage.h"

namespace vlk {

inline constexpr size_t kFlatFormatRecordSize = 18;
inline constexpr size_t kFlatHeaderSize = 256;
inline constexpr size_t kFlatDescriptionSize = 72;
inline constexpr size_t kFlatNameSize = 32;
inline constexpr uint32_t kFlatStorageMark = 1;
inline constexpr uint32_t kFlatEndMark = 2;
inline constexpr uint32_t kFlatStreamMark = 3;

// A presentation format as the header keeps it.
struct FlatFormatRecord {
    uint16_t format = 0;
    uint32_t targetDevice = 0;  // written as given, not used on reading
    uint32_t aspect = 1;
    int32_t index = -1;
    uint32_t tymed = 0;

    bool operator==(const FlatFormatRecord&) const = default;
};

// Writes the header with the format and the storage's tree; false at the first failed step.
[[nodiscard]] bool WriteFlatStream(plat::IStorage* storage, const FlatFormatRecord& format, plat::IStream* stream);
// Reads the flat layout into the storage (the two format records into `formats` when given); a
// root that is an end mark gives an empty storage. False for a short read, an unknown mark, an
// element that cannot be made, or a stream element shorter than its description says.
[[nodiscard]] bool ReadFlatStream(plat::IStream* stream, plat::IStorage* storage, FlatFormatRecord (*formats)[2]);

// Trims the stream "CONTENTS" of a static metafile object's storage to what its header says it
// holds: 40 bytes plus twice the 32-bit value at offset 28, counted without wrapping. S_OK when
// the storage has no such stream; STG_E_READFAULT when its 40 header bytes do not read;
// STG_E_DOCFILECORRUPT, with nothing changed, when the header asks for more than the stream
// holds (a trim never grows the stream).
[[nodiscard]] plat::HRESULT FixContentsStream(plat::IStorage* storage);

// The name of a record stream of the older format: "VLSG_", then a, b and c as four hex digits
// and d as one (each taken modulo its digits), e.g. (32, 12, 1, 0) gives "VLSG_0020000C00010".
std::u16string MakeRecordStreamName(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

}  // namespace vlk
