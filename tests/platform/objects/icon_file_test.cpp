// Icons read from icon files by index, and the damaged files that give none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/objects/icon_file.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace plat::objects {
namespace {

// Builds icon files and icon bitmaps byte by byte and checks both stages of reading them. ReadIcon
// and CountIcons work on the file's directory and hand out one image's bytes; DecodeIcon turns
// those bytes into colours and alpha. The damage tests start from a valid file or bitmap and
// change one field or cut the end, so a refusal can be put down to that one change.
// ExtractIconFromFile is tested on a file from disk, on paths that cannot be opened and on the OLE
// library's name, which is answered with a built-in icon.
struct Image {
    uint8_t width;
    uint8_t height;
    uint16_t bitCount;
    size_t size;
};

// An icon file of the images, each filled with its index + 1.
std::vector<uint8_t> IconFile(const std::vector<Image>& images) {
    // A 6-byte header and one 16-byte entry per image, all reserved before any image is appended.
    // For two images the first image starts at 6 + 32 = 38, and a 40-byte one puts the second at
    // 78.
    std::vector<uint8_t> out(6 + 16 * images.size());
    StoreLittle<uint16_t>(out.data() + 2, 1);
    StoreLittle<uint16_t>(out.data() + 4, static_cast<uint16_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        // Taken anew for each image, since the insert at the end of the loop may move the vector's
        // memory.
        uint8_t* entry = out.data() + 6 + 16 * i;
        entry[0] = images[i].width;
        entry[1] = images[i].height;
        StoreLittle<uint16_t>(entry + 4, 1);
        StoreLittle<uint16_t>(entry + 6, images[i].bitCount);
        StoreLittle<uint32_t>(entry + 8, static_cast<uint32_t>(images[i].size));
        // The current size is this image's offset, so it has to be stored before the image is
        // appended.
        StoreLittle<uint32_t>(entry + 12, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), images[i].size, static_cast<uint8_t>(i + 1));
    }
    return out;
}

TEST(IconFileTest, IconsAreReadByIndex) {
    const std::vector<uint8_t> file = IconFile({{32, 32, 32, 40}, {0, 0, 8, 12}});
    EXPECT_EQ(CountIcons(file), 2);
    struct Case {
        int32_t index;
        HRESULT result;
        int32_t size;  // width and height
        uint16_t bitCount;
        size_t bytes;
    };
    const Case cases[] = {
        {0, S_OK, 32, 32, 40},
        {1, S_OK, 256, 8, 12},  // 0 stands for 256
        {2, E_INVALIDARG, 0, 0, 0},
        {-1, E_INVALIDARG, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        IconImage icon;
        ASSERT_EQ(ReadIcon(file, c.index, &icon), c.result);
        // The refused indexes have no image to look at.
        if (c.result != S_OK) continue;
        EXPECT_EQ(icon.width, c.size);
        EXPECT_EQ(icon.height, c.size);
        EXPECT_EQ(icon.bitCount, c.bitCount);
        ASSERT_EQ(icon.image.size(), c.bytes);
        // Each image is filled with its index + 1, so the first byte tells whose bytes were
        // returned.
        EXPECT_EQ(icon.image.front(), c.index + 1);
    }
}

TEST(IconFileTest, DamagedFilesHoldNoIcon) {
    // One image gives header 0 to 5, entry 6 to 21 and image 22 to 41, 42 bytes in all. The
    // image's size is at 14 and its offset at 18.
    const std::vector<uint8_t> good = IconFile({{16, 16, 32, 20}});
    struct Case {
        const char* what;
        size_t at;  // the byte changed, or the length kept when value is -1
        int value;
    };
    // Some rows need the layout. A count of 2 makes the directory end at 38, past the image's
    // offset of 22. A 6 at 18 points the image into the directory, and a 1 at 19 moves it to 22 +
    // 256 = 278, beyond the 42 bytes.
    const Case cases[] = {
        {"cut inside the header", 4, -1},
        {"cut inside the directory", 10, -1},
        {"cut inside the image", good.size() - 1, -1},
        {"reserved word not 0", 0, 1},
        {"a cursor file", 2, 2},
        {"no icon", 4, 0},
        {"more icons than entries", 4, 2},
        {"an empty image", 14, 0},
        {"an image inside the directory", 18, 6},
        {"an image past the end", 19, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        if (c.value < 0) {
            bytes.resize(c.at);
        } else {
            bytes[c.at] = static_cast<uint8_t>(c.value);
        }
        // Counting checks the images as well as the header: even a file with just its last byte
        // missing has no count.
        EXPECT_EQ(CountIcons(bytes), -1);
        IconImage icon;
        EXPECT_EQ(ReadIcon(bytes, 0, &icon), STG_E_DOCFILECORRUPT);
    }
}

TEST(IconFileTest, FilesAreReadFromDisk) {
    const std::string path = ::testing::TempDir() + "icon_file_test.ico";
    const std::vector<uint8_t> file = IconFile({{48, 48, 24, 30}});
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    IconImage icon;
    EXPECT_EQ(ExtractIconFromFile(std::u16string(path.begin(), path.end()).c_str(), 0, &icon), S_OK);
    EXPECT_EQ(icon.width, 48);
    EXPECT_EQ(ExtractIconFromFile(u"/no/such/folder/none.ico", 0, &icon), MK_E_CANTOPENFILE);
    EXPECT_EQ(ExtractIconFromFile(u"", 0, &icon), MK_E_CANTOPENFILE);
}

// An icon bitmap 4 x 2 of the depth: for 8 bits and fewer a colour table of up to 16 entries
// (entry i is red i x 16, blue 255 - i x 16) and pixel (x, y) takes entry (x + 2y) mod the
// entries; deeper
// pixels are red x x 40, green y x 80, blue 7 (alpha 0x80 at 32 bits with ownAlpha). The mask
// makes the top-left pixel transparent; withMask false leaves it out.
std::vector<uint8_t> IconBitmap(uint16_t bits, bool withMask = true, bool ownAlpha = false) {
    constexpr int32_t kWidth = 4;
    constexpr int32_t kHeight = 2;
    // 1 bit gives 2 entries; 4 and 8 bits give 16, so the 8-bit table is shorter than the 256 its
    // depth allows and the header must state the count.
    const size_t colours = bits <= 8 ? std::min<size_t>(size_t{1} << bits, 16) : 0;
    // Rows are padded to whole 4-byte units: 4 pixels of 1 bit take 4 bytes, of 24 bits 12 and of
    // 32 bits 16.
    const size_t colourRow = (kWidth * bits + 31) / 32 * 4;
    std::vector<uint8_t> out(40 + colours * 4 + colourRow * kHeight + (withMask ? 4 * kHeight : 0), 0);
    StoreLittle<uint32_t>(out.data(), 40);
    StoreLittle<int32_t>(out.data() + 4, kWidth);
    // An icon's header counts the colour rows and the mask rows together, so 2 rows are written as
    // 4.
    StoreLittle<int32_t>(out.data() + 8, kHeight * 2);
    StoreLittle<uint16_t>(out.data() + 12, 1);
    StoreLittle<uint16_t>(out.data() + 14, bits);
    StoreLittle<uint32_t>(out.data() + 32, static_cast<uint32_t>(colours));
    for (size_t i = 0; i < colours; ++i) {
        out[40 + i * 4] = static_cast<uint8_t>(255 - i * 16);  // blue first
        out[40 + i * 4 + 2] = static_cast<uint8_t>(i * 16);
    }
    uint8_t* rows = out.data() + 40 + colours * 4;
    const size_t entries = colours;
    for (int32_t y = 0; y < kHeight; ++y) {
        // Rows are stored bottom up: y = 0 goes to the last one.
        uint8_t* row = rows + colourRow * static_cast<size_t>(kHeight - 1 - y);
        for (int32_t x = 0; x < kWidth; ++x) {
            // Depths without a colour table have no entries, and the test avoids a remainder by 0.
            const auto index = static_cast<uint8_t>(entries != 0 ? (x + 2 * y) % entries : 0);
            // The leftmost pixel sits in the highest bit, and at 4 bits in the upper half of the
            // byte.
            if (bits == 1) row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
            if (bits == 4) row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
            if (bits == 8) row[x] = index;
            if (bits >= 24) {
                uint8_t* p = row + x * (bits / 8);
                p[0] = 7;
                p[1] = static_cast<uint8_t>(y * 80);
                p[2] = static_cast<uint8_t>(x * 40);
                if (bits == 32 && ownAlpha) p[3] = 0x80;
            }
        }
    }
    // The mask follows the colour rows, has 4-byte rows and is bottom up as well, so the top row
    // is its last and 0x80 marks that row's first pixel.
    if (withMask) rows[colourRow * kHeight + 4 * (kHeight - 1)] = 0x80;  // the top row's first pixel
    return out;
}

TEST(IconFileTest, IconBitmapsDecodeWithTheirColoursAndMask) {
    struct Case {
        uint16_t bits;
        bool ownAlpha;
        // In the 4- and 8-bit rows (1, 0) takes entry 1, red 16 and blue 239, 0x1000EF; (3, 1)
        // takes entry 5, red 80 and blue 175, 0x5000AF. Deeper pixels at (3, 1) have red 120,
        // green 80 and blue 7, 0x785007.
        uint32_t pixel10;  // 0xRRGGBB of (1, 0)
        uint32_t pixel31;  // of (3, 1)
        uint8_t alpha00;
        uint8_t alpha10;
    };
    const Case cases[] = {
        {1, false, 0x1000EF, 0x1000EF, 0, 255},  // (3 + 2) mod 2 = 1
        {4, false, 0x1000EF, 0x5000AF, 0, 255},
        {8, false, 0x1000EF, 0x5000AF, 0, 255},
        {24, false, 0x280007, 0x785007, 0, 255},
        {32, false, 0x280007, 0x785007, 0, 255},
        {32, true, 0x280007, 0x785007, 0x80, 0x80},  // its own alpha, the mask not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        IconPixels decoded;
        ASSERT_TRUE(DecodeIcon(IconImage{4, 2, c.bits, IconBitmap(c.bits, true, c.ownAlpha)}, &decoded));
        ASSERT_EQ(decoded.pixels.width, 4);
        ASSERT_EQ(decoded.pixels.height, 2);
        EXPECT_EQ(decoded.pixels.rgb[1], c.pixel10);
        // Decoded rows run top down, so (3, 1) is at 1 * 4 + 3 = 7.
        EXPECT_EQ(decoded.pixels.rgb[7], c.pixel31);
        // At 32 bits with every alpha byte 0 the mask decides, giving 0 and 255; once the pixels
        // carry alpha, 0x80 comes through even where the mask says transparent.
        EXPECT_EQ(decoded.alpha[0], c.alpha00);
        EXPECT_EQ(decoded.alpha[1], c.alpha10);
    }
    IconPixels decoded;
    EXPECT_TRUE(DecodeIcon(IconImage{4, 2, 32, IconBitmap(32, false)}, &decoded)) << "32 bits need no mask";
    EXPECT_FALSE(DecodeIcon(IconImage{4, 2, 8, IconBitmap(8, false)}, &decoded)) << "fewer do";
    // An icon's image may also be a PNG, which has no mask; without alpha of its own it comes out
    // fully opaque.
    const std::vector<uint8_t> png = gfx::EncodePng(gfx::ImagePixels{2, 1, {0x123456, 0xABCDEF}});
    ASSERT_TRUE(DecodeIcon(IconImage{2, 1, 32, png}, &decoded));
    EXPECT_EQ(decoded.pixels.rgb, (std::vector<uint32_t>{0x123456, 0xABCDEF}));
    EXPECT_EQ(decoded.alpha, (std::vector<uint8_t>{255, 255}));
}

TEST(IconFileTest, DamagedIconBitmapsDecodeToNothing) {
    // 120 bytes: 40 of header, 64 of colour table, 8 of colour rows and 8 of mask. The cut at 40 +
    // 64 + 7 is one byte short of the colour rows, and the one at 119 is one short of the mask.
    const std::vector<uint8_t> good = IconBitmap(8);
    struct Case {
        const char* what;
        size_t at;  // the 32-bit field changed, or the length kept when value is -1
        int64_t value;
    };
    const Case cases[] = {
        {"a core header", 0, 12},     {"no width", 4, 0},          {"wider than 256", 4, 257},
        {"an odd height", 8, 3},      {"a negative height", 8, -4}, {"compressed", 16, 1},
        {"16 bits", 14, 16},          {"cut in the header", 39, -1}, {"cut in the colour rows", 40 + 64 + 7, -1},
        {"cut in the mask", good.size() - 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        // Compared with -1 exactly, because -4 is a real value here, the negative height.
        if (c.value == -1) {
            bytes.resize(c.at);
        } else if (c.at == 14) {
            // The depth is a 16-bit field; a 32-bit store would run into the compression field at
            // 16.
            StoreLittle<uint16_t>(bytes.data() + c.at, static_cast<uint16_t>(c.value));
        } else {
            StoreLittle<int32_t>(bytes.data() + c.at, static_cast<int32_t>(c.value));
        }
        IconPixels decoded;
        EXPECT_FALSE(DecodeIcon(IconImage{4, 2, 8, bytes}, &decoded));
    }
}

TEST(IconFileTest, TheSystemsOleLibraryGivesTheGenericIcon) {
    // The library is known by the last part of its path, in either case and after either slash;
    // the folder need not exist.
    for (const char16_t* path : {u"OLE2.DLL", u"C:\\WINDOWS\\SYSTEM\\ole2.dll", u"/no/such/folder/Ole2.Dll"}) {
        IconImage icon;
        ASSERT_EQ(ExtractIconFromFile(path, 0, &icon), S_OK);
        IconPixels decoded;
        ASSERT_TRUE(DecodeIcon(icon, &decoded));
        EXPECT_EQ(decoded.pixels.width, 32);
        EXPECT_EQ(decoded.alpha[0], 0) << "the corner is transparent";
        // Row 14, column 16 of a picture 32 wide; row 16 below it is on one of the bars.
        EXPECT_EQ(decoded.alpha[14 * 32 + 16], 255);
        EXPECT_EQ(decoded.pixels.rgb[14 * 32 + 16], 0xFFFFFFu) << "the page is white between its bars";
        EXPECT_EQ(decoded.pixels.rgb[16 * 32 + 16], 0x2050A0u);
    }
    IconImage icon;
    // An index beyond its single icon is refused as for a real file, and another program's name
    // gets no built-in icon.
    EXPECT_EQ(ExtractIconFromFile(u"OLE2.DLL", 1, &icon), E_INVALIDARG) << "it holds one icon";
    EXPECT_EQ(ExtractIconFromFile(u"PROGMAN.EXE", 0, &icon), MK_E_CANTOPENFILE);
}

}  // namespace
}  // namespace plat::objects
