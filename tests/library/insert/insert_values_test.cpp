// The values the insert commands compute on their own: the escape removal, the variable space's
// recorded width and unit codes, the free album leaf name and the split of a font name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/insert/album_text.h"
#include "library/insert/character_style_sample.h"
#include "library/insert/special_character_removal.h"
#include "library/insert/variable_space_values.h"

namespace klib {
namespace {

// A percent sign is dropped when another character follows it, and kept before a second percent
// sign or at the end. In "%%x" the first stays and the second goes, giving "%x".
TEST(SpecialCharacterRemovalTest, DropsEachEscapeByItsSuccessor) {
    const struct {
        std::u16string text, kept;
    } cases[] = {
        {u"a%b", u"ab"}, {u"%%", u"%%"},    {u"%%x", u"%x"},      {u"50%", u"50%"},   {u"", u""},
        {u"%", u"%"},    {u"%%%x", u"%%x"}, {u"%あ%い", u"あい"}, {u"x%%%", u"x%%%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveSpecialCharacter(c.text), c.kept) << std::string(c.text.begin(), c.text.end());
}

// 2.25 separates half-up from half-to-even rounding, which would give 2.2. The tolerance is there
// because 2.3 has no exact binary form.
TEST(VariableSpaceValuesTest, RoundsTheRecordedWidthHalfUpToOneDecimal) {
    const struct {
        double width, recorded;
    } cases[] = {{2.25, 2.3}, {2.24, 2.2}, {0.0, 0.0}, {10.05, 10.1}, {3.0, 3.0}};
    for (const auto& c : cases) EXPECT_NEAR(RecordedVariableSpaceWidth(c.width), c.recorded, 1e-9) << c.width;
}

// Indexes 0 to 3 give the units 2 to 5, and anything outside that range gives 1. Units 2 to 4 are
// recorded as code 1, units 5 and 1 as 101.
TEST(VariableSpaceValuesTest, MapsUnitIndexesAndUnitCodes) {
    const struct {
        int32_t index, unit, code;
    } cases[] = {{0, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 5, 101}, {4, 1, 101}, {-1, 1, 101}, {INT32_MIN, 1, 101}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapVariableSpaceUnit(c.index), c.unit) << c.index;
        EXPECT_EQ(RecordedVariableSpaceUnit(MapVariableSpaceUnit(c.index)), c.code) << c.index;
    }
}

// With 1 and 3 taken the gap 2 is used. A name with a half-width digit does not occupy its number,
// and after nine comes a ten of two full-width digits.
TEST(AlbumLeafNameTest, TakesTheLeastFreeNumberInFullWidthDigits) {
    const struct {
        std::vector<std::u16string> taken;
        std::u16string name;
    } cases[] = {
        {{}, u"アルバム１"},
        {{u"アルバム１", u"アルバム３"}, u"アルバム２"},
        {{u"アルバム1", u"other"}, u"アルバム１"},
        {{u"アルバム１", u"アルバム２", u"アルバム３", u"アルバム４", u"アルバム５", u"アルバム６", u"アルバム７",
          u"アルバム８", u"アルバム９"},
         u"アルバム１０"},
    };
    for (const auto& c : cases) EXPECT_EQ(FreeAlbumLeafName(c.taken), c.name) << c.taken.size();
}

// Without a comma both parts are empty, even for a non-empty name. Later commas stay in the type,
// so "a,b,c" gives "a" and "b,c".
TEST(FontNameTest, SplitsAtTheFirstComma) {
    const struct {
        std::u16string name, face, type;
    } cases[] = {
        {u"明朝,標準", u"明朝", u"標準"}, {u"明朝", u"", u""}, {u"", u"", u""},
        {u"a,b,c", u"a", u"b,c"},         {u",x", u"", u"x"},
    };
    for (const auto& c : cases) {
        const FontNameParts parts = SplitFontName(c.name);
        EXPECT_EQ(parts.face, c.face);
        EXPECT_EQ(parts.type, c.type);
    }
}

}  // namespace
}  // namespace klib
