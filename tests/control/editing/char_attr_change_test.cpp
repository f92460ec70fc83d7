// The change record of the character attribute commands: SetCharAttribute's and
// CancelCharAttribute's arguments read into it, with their conversions and wide flags, and the
// font arguments decoded into font settings.

#include <gtest/gtest.h>

#include "common/macro_value.h"
#include "control/editing/char_attr_change.h"
#include "control/editing/char_font_settings.h"
#include "control/textstore/char_size_units.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk {
namespace {

using A = ECharAttrCommand;
using test::Bool;
using test::Double;
using test::Long;
using test::MakeFrame;
using test::Missing;

// A positive value rounds half up at the second decimal, a negative one is cut toward zero:
// 10.4999 points are 1049.99 hundredths and give 1050, while -1.009 is -100.9 and gives -100. The
// 1e12 row pins the upper bound: 214748365 is 2147483647 / 10 rounded up, so huge input stops
// there instead of overflowing.
TEST(CharAttrChangeTest, PointsBecomeHundredthsRoundingUpOnlyAboveZero) {
    struct Case {
        double points;
        int32_t hundredths;
    };
    for (const Case c : {Case{10.5, 1050}, Case{10.4999, 1050}, Case{10.494, 1049}, Case{-1.005, -100},
                         Case{-1.009, -100}, Case{0.004, 0}, Case{1e12, 214748365}}) {
        EXPECT_EQ(char_units::PointsToHundredths(c.points), c.hundredths) << c.points;
    }
    // Spacing counts 1024 for 100 percent, so 50 gives 512, and 5 gives 51.2, kept as 51.
    EXPECT_EQ(char_attr_change::PercentToSpacing(50), 512);
    EXPECT_EQ(char_attr_change::PercentToSpacing(-3), -31) << "-30.72 rounds away from zero only at a half";
    EXPECT_EQ(char_attr_change::PercentToSpacing(5), 51);
}

TEST(CharAttrChangeTest, SetCharAttributeFillsTheGivenFieldsAndTheWideFlag) {
    // Arguments go by position: 0 is the size, 4 the absolute spacing in points, 5 the relative
    // spacing in percent, 6 the absolute base shift and 12 the underline. Giving both 4 and 5
    // makes them compete for the one kCharSpace value.
    const auto args = MakeFrame({Double(10.4999), Missing(), Missing(), Missing(), Double(1.5), Long(50),
                                 Double(2), Missing(), Missing(), Missing(), Missing(), Missing(), Long(3)});
    CCharAttrChange change;
    std::array<bool, kCharFontSlots> fonts{};
    EXPECT_TRUE(char_attr_change::UnpackSetCharAttribute(*args, change, fonts));
    // 10.4999 first becomes 1050 hundredths of a point, and 1050 * 25.4 / 72 is 370.4, stored as
    // 370.
    EXPECT_EQ(change.Value(A::kCharSize), (CCharAttrValue{0, 370})) << "10.5 points in hundredths of a millimetre";
    EXPECT_EQ(change.Value(A::kCharSpace), (CCharAttrValue{0, 512})) << "the relative spacing wins";
    // The first number of the pair tells the unit, 1 for absolute and 0 for relative. 2 points are
    // 70.56 hundredths of a millimetre, rounded to 71 before the sign turns.
    EXPECT_EQ(change.Value(A::kBaseShift), (CCharAttrValue{1, -71})) << "the absolute shift is kept negated";
    EXPECT_EQ(change.Value(A::kUnderLine), (CCharAttrValue{0, 3}));
    EXPECT_FALSE(change.Sets(A::kAdjustment));
    EXPECT_FALSE(change.Sets(A::kBold));
    EXPECT_FALSE(change.SetsAnyFont());

    // Only decorations: not wide. A font argument is left to the caller and is wide.
    const auto decorations = MakeFrame({Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(),
                                        Missing(), Missing(), Long(2), Missing(), Missing(), Long(1)});
    CCharAttrChange narrow;
    EXPECT_TRUE(char_attr_change::UnpackSetCharAttribute(*decorations, narrow, fonts));
    // Argument 9 is the font of slot 1. Unpacking raises its flag; DecodeFontCode and
    // SetFontInChange are the calls that turn a font code into part of a change.
    EXPECT_TRUE(fonts[1]);
    const auto underline = MakeFrame({Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(),
                                      Missing(), Missing(), Missing(), Missing(), Missing(), Long(1)});
    CCharAttrChange only;
    // The array still holds slot 1's flag from the call before when it is passed in, yet the
    // answer is false: the wide flag depends on this frame's arguments alone.
    EXPECT_FALSE(char_attr_change::UnpackSetCharAttribute(*underline, only, fonts));
    EXPECT_TRUE(only.Sets(A::kUnderLine));
}

// Argument 0 is the size, 14 the rotation and 24 bold. A given false leaves its attribute out of
// the cancel set, so the size is not cancelled although its argument is present.
TEST(CharAttrChangeTest, CancelCharAttributeTakesTheTruthOfEachGivenArgument) {
    // Size false, Rotate true, Bold true.
    auto args = MakeFrame({Bool(false), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(),
                           Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Bool(true), Missing(),
                           Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(),
                           Bool(true)});
    CCharAttrCancel cancel;
    EXPECT_TRUE(char_attr_change::UnpackCancelCharAttribute(*args, cancel)) << "a wide argument given, even false";
    EXPECT_FALSE(cancel.Has(A::kCharSize));
    EXPECT_TRUE(cancel.Has(A::kRotateAngle));
    EXPECT_TRUE(cancel.Has(A::kBold));

    auto rotate = MakeFrame({Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(),
                             Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Bool(true)});
    CCharAttrCancel rotateOnly;
    EXPECT_FALSE(char_attr_change::UnpackCancelCharAttribute(*rotate, rotateOnly))
        << "a rotation cancel redraws only the changed paragraphs";
}

// An accepted code becomes a negative id: 0 gives -1, 2 gives -2 and 3 gives -3. Which codes are
// accepted depends on the slot: 2 passes for slots 1 and 2 but not for 0, and 3 passes for slots 3
// and 4 but not for 2.
TEST(CharFontSettingTest, SpecialCodesBySlot) {
    namespace cf = char_font_setting;
    struct Case {
        int32_t slot;
        int32_t code;
        bool valid;
        int16_t id;
    };
    for (const Case c : {Case{0, 0, true, -1}, Case{0, 2, false, 0}, Case{1, 2, true, -2}, Case{2, 2, true, -2},
                         Case{2, 3, false, 0}, Case{3, 3, true, -3}, Case{4, 3, true, -3}, Case{1, 1, false, 0},
                         Case{5, 0, false, 0}}) {
        int16_t id = 0;
        EXPECT_EQ(cf::DecodeFontCode(c.slot, c.code, id), c.valid) << c.slot << "," << c.code;
        // The id has a meaning only after a successful decode, so a refused row does not check it.
        if (c.valid) { EXPECT_EQ(id, c.id); }
    }
    // Read back: -2 the number 1, -3 the number 2, no font Empty.
    kelto::CMacroValue value;
    // The number read back is not the code that went in: code 2 is stored as -2 and reads as 1,
    // code 3 is stored as -3 and reads as 2.
    cf::FontIdToValue(nullptr, -2, value);
    EXPECT_EQ(value.ToLong(), 1);
    cf::FontIdToValue(nullptr, -3, value);
    EXPECT_EQ(value.ToLong(), 2);
    kelto::CMacroValue none;
    cf::FontIdToValue(nullptr, -1, none);
    EXPECT_EQ(none.GetType(), kelto::macro_type::kEmpty);
}

TEST(CharFontSettingTest, KeywordsAndNamesThatCannotBeFonts) {
    namespace cf = char_font_setting;
    plat::FixedFontService fonts;
    // Declared after the service it is given, so it is destroyed first, while that service still
    // exists.
    const plat::ScopedFontService installed(fonts);
    plat::FontDescription face;
    struct Case {
        std::u16string_view text;
        int16_t kind;
    };
    // Before the comma, 不変 (unchanged) keeps the face and the style word picks the kind: 1 italic,
    // 2 bold, 3 both, 4 regular. Bold and italic need the space between them, so 太字斜体 gives -1. A
    // face the service knows, followed by a "no change" word, gives 5.
    for (const Case c : {Case{u"不変,斜体", 1}, Case{u"不変,太字", 2}, Case{u"不変,強調", 2},
                         Case{u"不変,強調 斜体", 3}, Case{u"不変,太字 斜体", 3}, Case{u"不変,標準", 4},
                         Case{u"不変,太字斜体", -1}, Case{u"不変,", -1}, Case{u"Some Face,Bold", -1},
                         Case{u"", -1}, Case{u",不変", -1}, Case{u"変更しない,変更しない", -1},
                         Case{u"IPAGothic,変更しない", 5}, Case{u"IPAGothic,不変", 5}}) {
        EXPECT_EQ(cf::ParseFontKeyword(c.text, face), c.kind) << std::string(c.text.begin(), c.text.end());
    }
    const std::u16string longName(70, u'x');
    EXPECT_EQ(cf::ParseFontKeyword(longName, face), -1);
}

TEST(CharFontSettingTest, AnEastAsianFaceServesEveryClassAndARomanFaceOnlyTheLatinOnes) {
    namespace cf = char_font_setting;
    plat::FontDescription japanese;
    japanese.classBits = plat::font_class::kJapanese;
    plat::FontDescription roman;
    roman.classBits = plat::font_class::kRoman;
    for (int32_t slot = 0; slot <= cf::kAllSlots; ++slot) {
        EXPECT_TRUE(cf::FontFitsSlot(japanese, slot)) << slot;
        // A Roman face is refused for slots 0 and 1 and fits from slot 2 up, kAllSlots included.
        EXPECT_EQ(cf::FontFitsSlot(roman, slot), slot >= 2) << slot;
    }
    EXPECT_FALSE(cf::FontFitsSlot(japanese, 5));
}

TEST(CharFontSettingTest, TheChangeTakesKeywordsAndSpecialFontsBySlot) {
    namespace cf = char_font_setting;
    CCharAttrChange change;
    cf::Decoded kana;
    kana.kind = font_setting::kTableFont;
    // The id from the decode goes straight into the change below, so a refused code has to end the
    // test here.
    ASSERT_TRUE(cf::DecodeFontCode(1, 2, kana.id));
    ASSERT_TRUE(cf::SetFontInChange(nullptr, 1, kana, change));
    EXPECT_EQ(change.fontIds[1], -2) << "KanaFontName 2 stores -2";
    EXPECT_TRUE(change.SetsFontBySlot(1));
    EXPECT_FALSE(change.SetsFontBySlot(0));

    cf::Decoded bold;
    bold.kind = font_setting::kBold;
    CCharAttrChange all;
    ASSERT_TRUE(cf::SetFontInChange(nullptr, cf::kAllSlots, bold, all));
    for (int32_t slot = 0; slot < kCharFontSlots; ++slot) EXPECT_TRUE(all.SetsKeywordBySlot(slot));
    // Keywords and fonts are tracked apart: a bold keyword in each slot still counts as no font
    // set.
    EXPECT_FALSE(all.SetsAnyFont());

    cf::Decoded followRoman;
    followRoman.kind = font_setting::kTableFont;
    followRoman.id = font_setting::kFollowRoman;
    CCharAttrChange numeric;
    ASSERT_TRUE(cf::SetFontInChange(nullptr, cf::kAllSlots, followRoman, numeric));
    EXPECT_TRUE(numeric.SetsFontBySlot(3));
    // A setting for all slots reaches only those that can take it: following the Roman font lands
    // in slot 3 and passes over slot 2, and the call still succeeds.
    EXPECT_FALSE(numeric.SetsFontBySlot(2));

    EXPECT_FALSE(cf::SetFontInChange(nullptr, 0, cf::Decoded{}, change)) << "an invalid setting";
}

}  // namespace
}  // namespace vlk
