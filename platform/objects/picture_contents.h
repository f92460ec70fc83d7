#pragma once
// The native data of the stand-in picture servers: the stream "CONTENTS" of the object's
// storage. 28 bytes, little-endian, then the name: the mark "KTPC", version 1 (16 bits), 16
// reserved bits, the extent (width, height; hundredths of a millimetre, 1 to 1000000), the
// colour (0x00BBGGRR), the number of edits, the count of UTF-16 units of the name (at most
// kMaxNameUnits) and the name (a link's source; empty for the others).
// A picture file holds the same bytes alone (extension ".ktp"), or is a compound file whose root
// holds "CONTENTS".

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace plat::objects {

inline constexpr char16_t kContentsStreamName[] = u"CONTENTS";
inline constexpr uint32_t kContentsMark = 0x4350544B;  // "KTPC"
inline constexpr uint16_t kContentsVersion = 1;
inline constexpr size_t kContentsFixedSize = 28;
inline constexpr uint32_t kMaxNameUnits = 260;
inline constexpr int32_t kMaxExtent = 1000000;

struct PictureContents {
    gfx::Size extent{5000, 3000};
    gfx::Colour colour = gfx::MakeColour(0x3C, 0x78, 0xD2);
    uint32_t edits = 0;
    std::u16string name;

    bool operator==(const PictureContents&) const = default;
};

// Replaces "CONTENTS" in storage. E_INVALIDARG for a name longer than kMaxNameUnits or an
// extent outside 1 to kMaxExtent; else the storage's failure.
[[nodiscard]] HRESULT WritePictureContents(IStorage* storage, const PictureContents& contents);
// The bytes of "CONTENTS" (the bytes of a picture file); empty for a name longer than
// kMaxNameUnits or an extent outside 1 to kMaxExtent.
std::vector<uint8_t> EncodePictureContents(const PictureContents& contents);
// Reads "CONTENTS": STG_E_FILENOTFOUND without it; STG_E_DOCFILECORRUPT for a wrong mark or
// version, an extent outside 1 to kMaxExtent, a name longer than allowed or than the stream.
[[nodiscard]] HRESULT ReadPictureContents(IStorage* storage, PictureContents* contents);
// The bytes of "CONTENTS" (bytes past the name are ignored); STG_E_DOCFILECORRUPT as above.
[[nodiscard]] HRESULT ParsePictureContents(std::span<const uint8_t> bytes, PictureContents* contents);

inline constexpr char16_t kPictureFileExtension[] = u".ktp";
// Reads a picture file (path UTF-8): MK_E_CANTOPENFILE when it cannot be read (or is larger
// than a picture file can be), STG_E_DOCFILECORRUPT for damaged contents.
[[nodiscard]] HRESULT ReadPictureFile(const std::string& path, PictureContents* contents);

}  // namespace plat::objects
