#pragma once
// Icons taken from icon files, as a shell extracts them: a file of the icon-file layout (a
// 6-byte directory header: reserved 0, type 1, count; then one 16-byte entry per icon: width,
// height (0 for 256), colour count, reserved, planes, bits per pixel, the image's byte count and
// its offset in the file; all little-endian) gives its icons by index. Other files hold no
// icons here: there are no program files with icon resources on this platform, but for the
// system's OLE library "OLE2.DLL", whose one icon (index 0) is the generic object icon. Every
// count, size and offset is checked against the bytes that are really there. The pixels of an
// icon's image (a device-independent bitmap of the icon layout, or a PNG image) are decoded with
// their transparency.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/gfx/picture_block.h"

namespace plat::objects {

// One icon of a file.
struct IconImage {
    int32_t width = 0;   // pixels, 1-256
    int32_t height = 0;  // pixels, 1-256
    uint16_t bitCount = 0;
    std::vector<uint8_t> image;  // the entry's image bytes (a device-independent bitmap or PNG)
};

// The longest icon file read.
inline constexpr size_t kMaxIconFileBytes = 4u << 20;

// The number of icons of an icon file's bytes; -1 when they are not a well-formed icon file (a
// directory cut short, another type, no icon, an image outside the bytes or empty).
int32_t CountIcons(std::span<const uint8_t> bytes);

// The index-th icon (from 0) of an icon file's bytes: S_OK with it; E_INVALIDARG for an index
// outside the icons, STG_E_DOCFILECORRUPT for bytes that are not a well-formed icon file.
[[nodiscard]] HRESULT ReadIcon(std::span<const uint8_t> bytes, int32_t index, IconImage* out);

// The index-th icon of the file at path (UTF-16): MK_E_CANTOPENFILE when the file cannot be read
// (or is longer than kMaxIconFileBytes), else as ReadIcon.
[[nodiscard]] HRESULT ExtractIconFromFile(const char16_t* path, int32_t index, IconImage* out);

// The file name whose one icon is the generic object icon.
inline constexpr char16_t kGenericIconFile[] = u"OLE2.DLL";

// The pixels of an icon and how opaque each is (0 transparent to 255 opaque), one byte a pixel.
struct IconPixels {
    gfx::ImagePixels pixels;
    std::vector<uint8_t> alpha;
};

// The pixels of an icon's image: a PNG image (opaque), or a bitmap of the icon layout (a 40-byte
// info header whose height counts the colour rows and the mask rows; 1, 4, 8, 24 or 32 bits, the
// colour table for 8 bits and fewer, the colour rows bottom-up, then a 1-bit mask whose set bits
// are transparent; a 32-bit image takes its own alpha unless every alpha byte is 0, and may come
// without the mask). False for any other image, sides below 1 or above 256, or bits cut short.
[[nodiscard]] bool DecodeIcon(const IconImage& icon, IconPixels* out);

}  // namespace plat::objects
