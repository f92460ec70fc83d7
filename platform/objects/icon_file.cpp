// Icons of icon files (see icon_file.h).

#include "platform/objects/icon_file.h"

#include <algorithm>
#include <string_view>

#include "platform/com/class_registry.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace plat::objects {

namespace {

// The directory head is three 16-bit values: a zero, the type and the number of entries.
constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint16_t kIconType = 1;

// One directory entry. Size and offset are taken as found and mean nothing until CountIcons has
// checked them; the offset counts from the start of the file.
struct Entry {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

// A width or height byte: 0 stands for 256.
int32_t Dimension(uint8_t value) { return value == 0 ? 256 : value; }

// Does no bounds check: the caller must know that the directory holds the index. Entry 2 starts at
// 6 + 2 * 16 = 38.
Entry EntryAt(std::span<const uint8_t> bytes, int32_t index) {
    const uint8_t* entry = bytes.data() + kHeaderSize + kEntrySize * static_cast<size_t>(index);
    return Entry{Dimension(entry[0]), Dimension(entry[1]), LoadLittle<uint16_t>(entry + 6), LoadLittle<uint32_t>(entry + 8),
                 LoadLittle<uint32_t>(entry + 12)};
}

constexpr size_t kInfoHeaderSize = 40;
// Limits PNG and bitmap images alike, and keeps the size products in DecodeIconBitmap small: 256 x
// 256 at 32 bits is 262144 bytes.
constexpr int32_t kMaxIconSide = 256;
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The bytes of a bitmap row of the width at the depth, padded to four bytes.
size_t RowBytes(int32_t width, uint32_t bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

// The generic object icon: a 32 x 32 page with a folded corner and three bars of text, as a
// 32-bit icon bitmap with its mask.
std::vector<uint8_t> GenericIconImage() {
    constexpr int32_t kSide = 32;
    constexpr uint32_t kOutline = 0xFF404040;
    constexpr uint32_t kPaper = 0xFFFFFFFF;
    constexpr uint32_t kLines = 0xFF2050A0;
    // Starts fully transparent; whatever is not drawn below keeps alpha 0 and later gets its mask
    // bit.
    std::vector<uint32_t> argb(kSide * kSide, 0);
    const auto put = [&argb](int32_t x, int32_t y, uint32_t colour) { argb[static_cast<size_t>(y * kSide + x)] = colour; };
    for (int32_t y = 2; y <= 29; ++y) {
        for (int32_t x = 6; x <= 25; ++x) {
            // The corner folded from (19, 2) to (25, 8).
            if (x - 19 > y - 2) continue;
            // The outline covers the four sides, the diagonal cut and the two inner lines of the
            // fold. In row 5 the page reaches x = 22, which is on the diagonal; from row 8 on it
            // reaches the full width.
            const bool edge = x == 6 || y == 29 || y == 2 || x == 25 || x - 19 == y - 2 || (x == 19 && y <= 8) || (y == 8 && x >= 19);
            put(x, y, edge ? kOutline : kPaper);
        }
    }
    for (const int32_t y : {11, 16, 21}) {
        for (int32_t x = 10; x <= 21; ++x) {
            put(x, y, kLines);
            put(x, y + 1, kLines);
        }
    }
    const size_t maskRow = RowBytes(kSide, 1);
    // 40 header bytes, 4096 of colour and 32 mask rows of 4 bytes make 4264. The zero filling also
    // sets the fields not stored below, such as compression, which DecodeIconBitmap requires to be
    // 0.
    std::vector<uint8_t> image(kInfoHeaderSize + argb.size() * 4 + maskRow * kSide, 0);
    StoreLittle<uint32_t>(image.data(), kInfoHeaderSize);
    StoreLittle<int32_t>(image.data() + 4, kSide);
    // An icon bitmap states twice its height, because the mask rows count as well;
    // DecodeIconBitmap halves it again.
    StoreLittle<int32_t>(image.data() + 8, kSide * 2);
    StoreLittle<uint16_t>(image.data() + 12, 1);
    StoreLittle<uint16_t>(image.data() + 14, 32);
    StoreLittle<uint32_t>(image.data() + 20, static_cast<uint32_t>(argb.size() * 4));
    uint8_t* mask = image.data() + kInfoHeaderSize + argb.size() * 4;
    for (int32_t y = 0; y < kSide; ++y) {
        const int32_t row = kSide - 1 - y;  // bottom-up
        for (int32_t x = 0; x < kSide; ++x) {
            const uint32_t pixel = argb[static_cast<size_t>(y * kSide + x)];
            StoreLittle<uint32_t>(image.data() + kInfoHeaderSize + static_cast<size_t>(row * kSide + x) * 4, pixel);
            // A set mask bit means transparent, with the leftmost pixel in the high bit: x = 10
            // sets 0x20 in byte 1 of the row.
            if ((pixel >> 24) == 0) mask[static_cast<size_t>(row) * maskRow + static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return image;
}

// Whether the path names the generic icon's file: its last part, letters without regard to case.
bool NamesGenericIconFile(std::u16string_view path) {
    // Either separator counts, whichever comes last; a path that ends in one has an empty name and
    // does not match.
    const size_t slash = path.find_last_of(u"/\\");
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::u16string_view generic(kGenericIconFile);
    // Given both ends, std::equal also compares the lengths, so a name that merely begins like the
    // generic one does not match. Only a to z are folded.
    return std::equal(name.begin(), name.end(), generic.begin(), generic.end(), [](char16_t a, char16_t b) {
        const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
        return upper(a) == upper(b);
    });
}

// The colour of pixel x of a bitmap row at the depth (0x00RRGGBB) from the row's bytes and the
// colour table (4 bytes an entry, blue first); black for an index past the table.
uint32_t PixelOf(const uint8_t* row, int32_t x, uint32_t bits, std::span<const uint8_t> table) {
    const auto fromTable = [&table](size_t index) -> uint32_t {
        // Reached when the header declares fewer colours than the depth allows: with 3 colours,
        // index 3 would need 16 bytes of a 12-byte table.
        if (index * 4 + 4 > table.size()) return 0;
        const uint8_t* entry = table.data() + index * 4;
        return uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0];
    };
    const auto at = static_cast<size_t>(x);
    switch (bits) {
        case 1: return fromTable((row[at / 8] >> (7 - at % 8)) & 1);
        // Two pixels share a byte, the even one in the high half.
        case 4: return fromTable((row[at / 2] >> (at % 2 == 0 ? 4 : 0)) & 0xF);
        case 8: return fromTable(row[at]);
        // Leaves 24 and 32 bits, as DecodeIconBitmap lets no other depth through. The fourth byte
        // of a 32-bit pixel is not read here; the caller takes it as alpha.
        default: {
            const uint8_t* p = row + at * (bits / 8);
            return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
    }
}

// Expects a header, a colour table, the colour rows and then the mask rows. The checks all come
// before the first write, so out is unchanged when this returns false.
bool DecodeIconBitmap(std::span<const uint8_t> bytes, IconPixels* out) {
    if (bytes.size() < kInfoHeaderSize || LoadLittle<uint32_t>(bytes.data()) != kInfoHeaderSize) return false;
    const int32_t width = LoadLittle<int32_t>(bytes.data() + 4);
    const int32_t doubled = LoadLittle<int32_t>(bytes.data() + 8);
    const uint32_t bits = LoadLittle<uint16_t>(bytes.data() + 14);
    const uint32_t compression = LoadLittle<uint32_t>(bytes.data() + 16);
    const uint32_t used = LoadLittle<uint32_t>(bytes.data() + 32);
    // These bounds must hold before any size is computed from the numbers. They also refuse a
    // negative height and an odd one, which could not be split into colour and mask.
    if (width < 1 || width > kMaxIconSide || doubled < 2 || doubled > 2 * kMaxIconSide || doubled % 2 != 0 || compression != 0) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const int32_t height = doubled / 2;
    // A count of 0, or one not below the full size, means a full table: at 8 bits, 16 used colours
    // take 64 bytes and 0 takes 1024. Deeper bitmaps get no table.
    const size_t colours = bits <= 8 ? (used != 0 && used < (1u << bits) ? used : (size_t{1} << bits)) : 0;
    const size_t tableBytes = colours * 4;
    const size_t colourRow = RowBytes(width, bits);
    const size_t maskRow = RowBytes(width, 1);
    const size_t colourBytes = colourRow * static_cast<size_t>(height);
    const size_t maskBytes = maskRow * static_cast<size_t>(height);
    const size_t available = bytes.size() - kInfoHeaderSize;
    // The table is checked first so that the unsigned subtraction in the second test cannot wrap.
    if (available < tableBytes || available - tableBytes < colourBytes) return false;
    const bool hasMask = available - tableBytes - colourBytes >= maskBytes;
    // Only a 32-bit image can do without a mask, as its pixels may carry alpha.
    if (!hasMask && bits != 32) return false;
    const std::span<const uint8_t> table = bytes.subspan(kInfoHeaderSize, tableBytes);
    const uint8_t* colour = bytes.data() + kInfoHeaderSize + tableBytes;
    const uint8_t* mask = hasMask ? colour + colourBytes : nullptr;
    bool ownAlpha = false;
    if (bits == 32) {
        // Looks for one nonzero alpha byte. If there is none the channel counts as unused and the
        // mask decides, since otherwise the whole icon would be invisible. At 32 bits a row has no
        // padding, so steps of 4 stay on the alpha bytes.
        for (size_t at = 3; at < colourBytes && !ownAlpha; at += 4) ownAlpha = colour[at] != 0;
    }
    const auto count = static_cast<size_t>(width) * static_cast<size_t>(height);
    out->pixels.width = width;
    out->pixels.height = height;
    out->pixels.rgb.assign(count, 0);
    out->alpha.assign(count, 255);
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(height - 1 - y);  // bottom-up
        const uint8_t* colours = colour + row * colourRow;
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            out->pixels.rgb[at] = PixelOf(colours, x, bits, table);
            // Alpha found in the pixels takes precedence, and the mask is then ignored.
            if (ownAlpha) {
                out->alpha[at] = colours[static_cast<size_t>(x) * 4 + 3];
            } else if (mask != nullptr && ((mask[row * maskRow + static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1) != 0) {
                out->alpha[at] = 0;
            }
        }
    }
    return true;
}

}  // namespace

// The image's first eight bytes choose the decoder: the PNG signature or else an icon bitmap.
bool DecodeIcon(const IconImage& icon, IconPixels* out) {
    if (out == nullptr) return false;
    const std::span<const uint8_t> bytes(icon.image);
    if (bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        std::optional<gfx::ImagePixels> decoded = gfx::DecodePng(bytes);
        if (!decoded || decoded->width > kMaxIconSide || decoded->height > kMaxIconSide) return false;
        // Sized before the move below, which takes the pixels out of decoded.
        out->alpha.assign(decoded->rgb.size(), 255);
        out->pixels = std::move(*decoded);
        return true;
    }
    return DecodeIconBitmap(bytes, out);
}

// Checks the whole directory, not just the head, so any result above zero means that each entry
// can be read with EntryAt and its image cut out without further checks. One bad entry refuses the
// file.
int32_t CountIcons(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || LoadLittle<uint16_t>(bytes.data()) != 0 ||
        LoadLittle<uint16_t>(bytes.data() + 2) != kIconType) {
        return -1;
    }
    const uint16_t count = LoadLittle<uint16_t>(bytes.data() + 4);
    // Dividing the remaining bytes gives the entries that fit: a file of 38 bytes has room for 2,
    // so a count of 3 fails.
    if (count == 0 || (bytes.size() - kHeaderSize) / kEntrySize < count) return -1;
    for (int32_t index = 0; index < count; ++index) {
        const Entry entry = EntryAt(bytes, index);
        // The image lies wholly within the bytes, after the directory.
        if (entry.size == 0 || entry.offset < kHeaderSize + kEntrySize * count || entry.offset > bytes.size() ||
            bytes.size() - entry.offset < entry.size) {
            return -1;
        }
    }
    return count;
}

// A damaged directory is reported before a bad index, and out is written only once both tests have
// passed.
HRESULT ReadIcon(std::span<const uint8_t> bytes, int32_t index, IconImage* out) {
    if (!out) return E_POINTER;
    const int32_t count = CountIcons(bytes);
    if (count < 0) return STG_E_DOCFILECORRUPT;
    if (index < 0 || index >= count) return E_INVALIDARG;
    const Entry entry = EntryAt(bytes, index);
    const std::span<const uint8_t> image = bytes.subspan(entry.offset, entry.size);
    // Width, height and depth come from the directory entry, not from the image itself, so they
    // may differ from what DecodeIcon finds.
    out->width = entry.width;
    out->height = entry.height;
    out->bitCount = entry.bitCount;
    out->image.assign(image.begin(), image.end());
    return S_OK;
}

HRESULT ExtractIconFromFile(const char16_t* path, int32_t index, IconImage* out) {
    if (!out) return E_POINTER;
    if (!path || *path == 0) return MK_E_CANTOPENFILE;
    std::vector<uint8_t> bytes;
    // The file is tried first, so a real file with the generic name wins. If it can be read but is
    // damaged, ReadIcon's error is returned and the built-in icon is not used.
    if (ReadWholeFile(Utf16ToUtf8(path), kMaxIconFileBytes, false, bytes) != 0) {
        if (!NamesGenericIconFile(path)) return MK_E_CANTOPENFILE;
        // The built-in icon stands for a file with a single image, so index 0 is the only valid
        // one.
        if (index != 0) return E_INVALIDARG;
        *out = IconImage{32, 32, 32, GenericIconImage()};
        return S_OK;
    }
    return ReadIcon(bytes, index, out);
}

}  // namespace plat::objects
