// Icon label lines cut to the width of sixteen W (every byte 10 pixels wide here, so a line holds
// 16 bytes), and the places of icon and lines in the icon picture.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "control/frames/icon_label.h"

namespace vlk {
namespace {

// Measures by bytes, not characters, so a double-byte character is 20 wide. A sample of sixteen W
// gives a limit of 160.
std::optional<plat::gfx::Size> TenPerByte(std::string_view bytes) {
    return plat::gfx::Size{static_cast<int32_t>(bytes.size()) * 10, 12};
}

// 日本語テキスト in code page 932, then ten Latin letters.
const std::string kJapaneseThenLatin = "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67" "abcdefghij";

TEST(IconLabelTest, LinesBreakAtBlanksAndDoubleByteCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::string line;
        size_t used;
    };
    // The used count covers skipped leading blanks: two blanks and seven letters make 9, and the
    // trailing ones stay behind. "Kelto Test Picture" is 180 wide, so it breaks at the blank after
    // 10 bytes. Seventeen letters stay whole because only the last one passes the limit.
    const Case cases[] = {
        {"fits", "Picture", "Picture", 7},
        {"leading and trailing blanks", " \tPicture \t", "Picture", 9},
        {"one long word: the widest prefix", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop", 16},
        {"the last character passes: kept whole", "abcdefghijklmnopq", "abcdefghijklmnopq", 17},
        {"three words: at the last blank", "Kelto Test Picture", "Kelto Test", 10},
        {"Latin after Japanese: after the last double-byte character", kJapaneseThenLatin,
         kJapaneseThenLatin.substr(0, 14), 14},
        {"a blank first is no break", " abcdefghijklmnopqrstu", "abcdefghijklmnop", 17},
        {"a trail byte that reads as a blank is no break", "abcdefgh\x82 ijklmnopqrst", "abcdefgh\x82 ", 10},
    };
    for (const Case& c : cases) {
        const LabelLine line = CutLabelLine(c.text, CIconLabel::kLineSample, TenPerByte);
        EXPECT_EQ(line.bytes, c.line) << c.what;
        EXPECT_EQ(line.used, c.used) << c.what;
        EXPECT_EQ(line.rect, (plat::gfx::Rect{0, 0, static_cast<int32_t>(c.line.size()) * 10, 12})) << c.what;
    }
}

// An empty sample or a failed measurement gives an empty line that uses up all 7 bytes, leaving
// nothing for a second line. That differs from std::nullopt as the sample, which means no limit.
TEST(IconLabelTest, NothingToMeasureTakesTheWholeText) {
    const auto none = [](std::string_view) { return std::optional<plat::gfx::Size>(); };
    EXPECT_EQ(CutLabelLine("", CIconLabel::kLineSample, TenPerByte).used, 0u);
    for (const LabelLine& line : {CutLabelLine("Picture", std::string_view(), TenPerByte),
                                  CutLabelLine("Picture", CIconLabel::kLineSample, none)}) {
        EXPECT_TRUE(line.bytes.empty());
        EXPECT_EQ(line.used, 7u);
    }
    const LabelLine unlimited = CutLabelLine("abcdefghijklmnopqrstuvwxyz", std::nullopt, TenPerByte);
    EXPECT_EQ(unlimited.bytes.size(), 26u) << "without a sample a line is not cut";
}

// The second cut starts after the 10 bytes used by the first, skips the blank there and takes
// "Picture Document", exactly 16 bytes. The words after it are lost.
TEST(IconLabelTest, TheLabelFillsTwoLinesAndDropsTheRest) {
    CIconLabel label;
    label.SetLabel(u"Kelto Test Picture Document Of Many Words");
    LabelLine first;
    LabelLine second;
    ASSERT_TRUE(label.CutLines(TenPerByte, first, second));
    EXPECT_EQ(first.bytes, "Kelto Test");
    EXPECT_EQ(second.bytes, "Picture Document");
    label.SetLabel(u"");
    EXPECT_FALSE(label.CutLines(TenPerByte, first, second)) << "an empty label gives no lines";
}

TEST(IconLabelTest, PictureLayout) {
    const IconLabelLayout both = LayOutIconLabel({32, 32}, {0, 0, 50, 12}, {0, 0, 30, 12});
    EXPECT_EQ(both.picture, (plat::gfx::Size{58, 70}));
    EXPECT_EQ(both.icon, (plat::gfx::Point{13, 4}));
    EXPECT_EQ(both.line1, (plat::gfx::Rect{4, 40, 54, 52}));
    EXPECT_EQ(both.line2, (plat::gfx::Rect{14, 54, 44, 66}));
    const IconLabelLayout one = LayOutIconLabel({32, 32}, {0, 0, 50, 12}, {});
    EXPECT_EQ(one.picture.height, 56) << "without line 2 the picture ends 2 below its top";
    const IconLabelLayout wide = LayOutIconLabel({32, 32}, {0, 0, 10, 12}, {});
    EXPECT_EQ(wide.picture.width, 40) << "the icon is the widest";
    // Pixels become hundredths of a millimetre, 2540 to the inch, rounded to nearest: 58 * 2540 /
    // 96 is 1534.6, giving 1535, and 70 gives 1852.
    EXPECT_EQ(IconPictureExtent({58, 70}, 96, 96), (plat::gfx::Size{1535, 1852}));
}

}  // namespace
}  // namespace vlk
