// Icons read from icon files by index, and the damaged files that give none.

#include <gtest/gtest.h>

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

struct Image {
    uint8_t width;
    uint8_t height;
    uint16_t bitCount;
    size_t size;
};

// An icon file of the images, each filled with its index + 1.
std::vector<uint8_t> IconFile(const std::vector<Image>& images) {
    std::vector<uint8_t> out(6 + 16 * images.size());
    StoreLittle<uint16_t>(out.data() + 2, 1);
    StoreLittle<uint16_t>(out.data() + 4, static_cast<uint16_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        uint8_t* entry = out.data() + 6 + 16 * i;
        entry[0] = images[i].width;
        entry[1] = images[i].height;
        StoreLittle<uint16_t>(entry + 4, 1);
        StoreLittle<uint16_t>(entry + 6, images[i].bitCount);
        StoreLittle<uint32_t>(entry + 8, static_cast<uint32_t>(images[i].size));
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
        if (c.result != S_OK) continue;
        EXPECT_EQ(icon.width, c.size);
        EXPECT_EQ(icon.height, c.size);
        EXPECT_EQ(icon.bitCount, c.bitCount);
        ASSERT_EQ(icon.image.size(), c.bytes);
        EXPECT_EQ(icon.image.front(), c.index + 1);
    }
}

TEST(IconFileTest, DamagedFilesHoldNoIcon) {
    const std::vector<uint8_t> good = IconFile({{16, 16, 32, 20}});
    struct Case {
        const char* what;
        size_t at;  // the byte changed, or the length kept when value is -1
        int value;
    };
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
        EXPECT_EQ(CountIcons(bytes), -1);
        IconImage icon;
        EXPECT_EQ(ReadIcon(bytes, 0, &icon), STG_E_DOCFILECORRUPT);
    }
}

TEST(IconFileTest, FilesAreReadFromDisk) {
    const std::string path = ::testing::TempDir() + "icon_file_test.ico";
    const std::vector<uint8_t> file = IconFile({{48, 48, 24, 30}});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    IconImage icon;
    EXPECT_EQ(ExtractIconFromFile(std::u16string(path.begin(), path.end()).c_str(), 0, &icon), S_OK);
    EXPECT_EQ(icon.width, 48);
    EXPECT_EQ(ExtractIconFromFile(u"/no/such/folder/none.ico", 0, &icon), MK_E_CANTOPENFILE);
    EXPECT_EQ(ExtractIconFromFile(u"", 0, &icon), MK_E_CANTOPENFILE);
}

}  // namespace
}  // namespace plat::objects
