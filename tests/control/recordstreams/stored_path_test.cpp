/*
 * Checks that a path put into a fixed-size byte field comes back as the full path. Each case is
 * encoded against one document folder and decoded from the same field with that folder, so both
 * directions must agree on what was shortened. Further checks cover input that does not fit.
 */
#include "control/recordstreams/stored_path.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vlk {
namespace {

constexpr std::u16string_view kFolder = u"C:\\docs";

// Reads up to the first zero byte, so the field must hold a terminator; the span's size is not
// used.
std::string FieldText(std::span<const uint8_t> field) { return std::string(reinterpret_cast<const char*>(field.data())); }

TEST(StoredPath, PathsAreStoredRelativeOrInFullAndLoadInFull) {
    struct Case {
        std::u16string_view path;
        bool absolute;
        const char* stored;
        std::u16string_view loaded;
    };
    const Case cases[] = {
        {u"C:\\docs\\data\\list.csv", false, "data\\list.csv", u"C:\\docs\\data\\list.csv"},
        {u"D:\\other\\list.csv", false, "D:\\other\\list.csv", u"D:\\other\\list.csv"},
        {u"data\\list.csv", true, "C:\\docs\\data\\list.csv", u"C:\\docs\\data\\list.csv"},
        {u"..\\up.csv", true, "C:\\up.csv", u"C:\\up.csv"},
        // A network path outside the folder keeps a space after its root, which loading removes.
        {u"\\\\server\\share\\dir\\list.csv", false, "\\\\server\\share \\dir\\list.csv",
         u"\\\\server\\share\\dir\\list.csv"},
        {u"\\\\my server\\share\\list.csv", false, "\\\\my server\\share \\list.csv",
         u"\\\\my server\\share\\list.csv"},
        {u"", false, "", u""},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 255> field{};
        ASSERT_TRUE(EncodeStoredPath(c.path, field, c.absolute, kFolder)) << FieldText(field);
        EXPECT_EQ(FieldText(field), c.stored);
        EXPECT_EQ(DecodeStoredPath(field, 512, kFolder), std::u16string(c.loaded)) << c.stored;
    }
}

TEST(StoredPath, TooLongPathsAndFieldsAreRefused) {
    std::array<uint8_t, 16> small{};
    EXPECT_FALSE(EncodeStoredPath(u"D:\\a\\much\\longer\\name.csv", small, false, kFolder));
    EXPECT_EQ(small[0], 0);
    std::array<uint8_t, 512> large{};
    // The field has room for 260 bytes, so this refusal comes from the length of the path itself.
    EXPECT_FALSE(EncodeStoredPath(std::u16string(260, u'a'), large, false, kFolder));
    // Network root and space must fit with the terminator.
    std::array<uint8_t, 19> exact{};  // the 18-byte path fits, with the space it does not
    EXPECT_FALSE(EncodeStoredPath(u"\\\\srv\\sh\\d\\file.cs", exact, false, kFolder));
    const std::string stored = "list.csv";
    // The field has no terminator, so its size ends the text. With the folder in front the result
    // would be 16 characters, over the limit of 8; with an empty folder and a limit of 512 the
    // bare name is returned.
    EXPECT_FALSE(DecodeStoredPath(std::span(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), 8, kFolder));
    EXPECT_EQ(DecodeStoredPath(std::span(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), 512, u""),
              u"list.csv");
    EXPECT_EQ(DocumentFolderOf(u"C:\\docs\\letter.kls"), u"C:\\docs");
}

}  // namespace
}  // namespace vlk
