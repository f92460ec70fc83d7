// The shown text of a run of units: items are left out, and the text of a parameter whose
// visible flag is clear stays hidden up to the end mark that closes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "control/editing/shown_text.h"

namespace vlk::testing {
namespace {

// A parameter item with its flags, the text, and the end mark that closes it.
std::u16string ParamUnits(char16_t flags, const std::u16string& text) {
    std::u16string units{0x1C, 1, 7, 0, 1, flags, 0x1D};
    units += text;
    units += std::u16string{0x1E, 5, 0, 1, 0x1F};
    return units;
}

class ShownTextString final : public IShownTextSource {
public:
    explicit ShownTextString(std::u16string text) : text_(std::move(text)) {}
    int32_t ReadUnits(int32_t pos, int32_t n, char16_t* units) override {
        if (pos < 0 || pos >= static_cast<int32_t>(text_.size())) return 0;
        const int32_t got = std::min<int32_t>(n, static_cast<int32_t>(text_.size()) - pos);
        std::copy_n(text_.data() + pos, got, units);
        return got;
    }

private:
    std::u16string text_;
};

TEST(ShownTextTest, HiddenParameterTextIsNotCounted) {
    struct Case {
        const char* name;
        std::u16string units;
        int32_t shown;
    };
    const Case cases[] = {
        {"plain", u"abc", 3},
        {"hidden parameter", u"a" + ParamUnits(0, u"xyz") + u"b", 2},
        {"visible parameter", u"a" + ParamUnits(1, u"xyz") + u"b", 5},
        {"hidden then visible", ParamUnits(0, u"xy") + ParamUnits(1, u"z"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountShownUnits(c.units.data(), static_cast<int32_t>(c.units.size())), c.shown) << c.name;
    }
}

TEST(ShownTextTest, CopySpacesControlsStopsAtTheEndAndKeepsItsTerminator) {
    ShownTextString source(u"a\tb" + ParamUnits(0, u"hid") + u"c\nd" + std::u16string(1, 0xFFFF) + u"after");
    char16_t buffer[32];
    EXPECT_EQ(CopyShownUnits(source, 0, 32, buffer), 6);
    EXPECT_EQ(std::u16string(buffer), u"a bc d");
    buffer[0] = u'x';
    EXPECT_EQ(CopyShownUnits(source, 0, 1, buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(CopyShownUnits(source, 0, 3, buffer), 2);
    EXPECT_EQ(std::u16string(buffer), u"a ");
}

TEST(ShownTextTest, AnItemAcrossAChunkBoundaryIsReadWhole) {
    // The parameter item starts three units before the end of the first 1024-unit chunk.
    std::u16string text(1021, u'x');
    text += ParamUnits(0, u"hidden") + u"yz";
    ShownTextString source(text);
    std::u16string buffer(2048, u'\0');
    EXPECT_EQ(CopyShownUnits(source, 0, 2048, buffer.data()), 1023);
    EXPECT_EQ(buffer.substr(1019, 4), u"xxyz");
}

TEST(ShownTextTest, AnItemWithAHugeStoredLengthEndsTheWalk) {
    // A damaged item header that claims the largest length an item can store.
    const std::u16string units = u"ab" + std::u16string{0x1C, 1, 0xFFFF, 0x7FFF, 0} + u"cd";
    EXPECT_EQ(CountShownUnits(units.data(), static_cast<int32_t>(units.size())), 2);
    ShownTextString source(units);
    char16_t buffer[16];
    EXPECT_EQ(CopyShownUnits(source, 0, 16, buffer), 2);
    EXPECT_EQ(std::u16string(buffer), u"ab");
}

}  // namespace
}  // namespace vlk::testing
