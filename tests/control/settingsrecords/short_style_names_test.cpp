#include <gtest/gtest.h>

#include <string>

#include "control/settingsrecords/short_style_names.h"

namespace vlk::settings_records {
namespace {

std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

TEST(ShortStyleNamesTest, AFittingNameStaysAsItIs) {
    CShortNameList list;
    std::string out;
    EXPECT_EQ(list.MakeShortName(u"ParagraphStyleNumber", out), CShortNameList::kUnchanged);
    EXPECT_EQ(out, "ParagraphStyleNumber");
    EXPECT_EQ(list.MakeShortName(u"見出し１", out), CShortNameList::kUnchanged);
    EXPECT_EQ(out, "\x8C\xA9\x8F\x6F\x82\xB5\x82\x50");
}

TEST(ShortStyleNamesTest, LongNamesWithOneCutAreNumberedInTurn) {
    const std::string prefix(30, 'a');
    CShortNameList list;
    std::string out;
    for (int i = 0; i < 11; ++i) {
        const std::string name = prefix + "bcdefghij" + static_cast<char>('A' + i);
        ASSERT_EQ(list.MakeShortName(Ascii(name), out), CShortNameList::kShortened) << i;
        if (i == 0 || i == 1 || i == 9) {
            EXPECT_EQ(out, prefix + "~" + std::to_string(i));
        }
        EXPECT_LE(out.size(), kShortNameMaxBytes);
    }
    // The eleventh needs a further digit: the tilde moves one place left.
    EXPECT_EQ(out, std::string(29, 'a') + "~10");
}

TEST(ShortStyleNamesTest, ADoubleByteCharacterBeforeTheTildeGoesWhole) {
    // 29 ASCII bytes, one double-byte character (bytes 29-30), then ASCII: the tilde would
    // land on the trail byte at 30, so the whole character makes room for it.
    const std::u16string name = Ascii(std::string(29, 'a')) + u"漢" + Ascii("bcdefghij");
    CShortNameList list;
    std::string out;
    ASSERT_EQ(list.MakeShortName(name, out), CShortNameList::kShortened);
    EXPECT_EQ(out, std::string(29, 'a') + "~0");
}

TEST(ShortStyleNamesTest, ShortNamesNeverTakeANameWrittenAsItIs) {
    const std::string prefix(30, 'a');
    CShortNameList list;
    list.Reserve(Ascii(prefix + "~0"));
    std::string out;
    ASSERT_EQ(list.MakeShortName(Ascii(prefix + "0123456789"), out), CShortNameList::kShortened);
    EXPECT_EQ(out, prefix + "~1");
    ASSERT_EQ(list.MakeShortName(Ascii(prefix + "~2"), out), CShortNameList::kUnchanged);
    ASSERT_EQ(list.MakeShortName(Ascii(prefix + "9876543210"), out), CShortNameList::kShortened);
    EXPECT_EQ(out, prefix + "~3");
    list.Clear();
    ASSERT_EQ(list.MakeShortName(Ascii(prefix + "0123456789"), out), CShortNameList::kShortened);
    EXPECT_EQ(out, prefix + "~0");
}

TEST(ShortStyleNamesTest, NamesWithoutAFormFail) {
    CShortNameList list;
    std::string out = "kept";
    EXPECT_EQ(list.MakeShortName(u"\U0001F600 style", out), CShortNameList::kFailed);
    EXPECT_EQ(out, "kept");
    // A long name of double-byte characters only still finds a place for its tilde.
    EXPECT_EQ(list.MakeShortName(std::u16string(40, u'漢'), out), CShortNameList::kShortened);
    EXPECT_EQ(out.size(), 32u);
    EXPECT_EQ(out.substr(30), "~0");
}

}  // namespace
}  // namespace vlk::settings_records
