/*
 * Checks how fonts are kept in stored files: the fixed-size entry that holds one font description,
 * and the 16-bit numbers by which text refers to fonts. An entry is decoded to a description and
 * encoded back with the help of a FontNumbering, which gives each face its number and finds the
 * face again from it. The numbering takes its standard fonts from a font service, a fixed one here
 * so that results don't depend on the machine, or from the current service when given none.
 */
#include "platform/text/stored_font_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "platform/text/font_fixed_service.h"
#include "platform/text/font_numbering.h"

namespace plat {
namespace {

using Entry = std::array<uint8_t, kStoredFontEntrySize>;

// An entry as an old file holds it: every field set, number 0x8001, face "ＭＳ 明朝".
Entry SampleEntry() {
    // Numbers are stored low byte first: F4 FF is 0xFFF4, the height -12; 01 80 is the font number
    // 0x8001; BC 02 is 0x02BC, the weight 700. The face name starts at byte 32 in Shift-JIS and
    // has the last 32 bytes to itself.
    Entry entry{};
    const uint8_t head[22] = {0xF4, 0xFF, 0x01, 0x80, 1, 1, 0xBC, 0x02, 0x80, 3, 2, 1,
                              0x05, 0x00, 0x84, 0x03, 0x10, 0x0E, 0x34, 0x12, 0x31, 1};
    std::memcpy(entry.data(), head, sizeof head);
    const char face[] = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";
    // The literal's own end mark isn't copied; the zeros the entry started with end the name.
    std::memcpy(entry.data() + 32, face, sizeof face - 1);
    return entry;
}

FontDescription StoredFace(std::u16string_view name, uint8_t pitch, int32_t weight = kRegularWeight, uint8_t italic = 0) {
    FontDescription description;
    description.SetFaceName(name);
    description.pitchAndFamily = pitch;
    description.weight = weight;
    description.italic = italic;
    return description;
}

class StoredFontTest : public ::testing::Test {
protected:
    // Must stay before numbering_, which keeps its address: members are built in this order and
    // destroyed in reverse.
    FixedFontService fonts_;
    FontNumbering numbering_{&fonts_};
};

TEST_F(StoredFontTest, EntryRoundTripsThroughItsDescription) {
    const Entry entry = SampleEntry();
    const auto description = StoredFontEntryToDescription(entry);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->FaceName(), u"ＭＳ 明朝");
    EXPECT_EQ(description->height, -12);
    EXPECT_EQ(description->weight, 700);
    EXPECT_EQ(description->charSet, kShiftJisCharSet);
    // The numbering was never told of this face, so the number from the entry travels in the
    // description.
    EXPECT_EQ(numbering_.NumberOf(*description), 0x8001);

    Entry back{};
    const uint32_t flags = DescriptionToStoredFontEntry(*description, numbering_, back);
    EXPECT_EQ(flags, stored_font_flag::kConverted | stored_font_flag::kJapanese);
    EXPECT_EQ(back, entry);

    Entry dirty = entry;  // bytes 22-31 and those after the name's end are not kept
    dirty[25] = 0x77;
    dirty[63] = 0x55;
    ASSERT_TRUE(StoredFontEntryToDescription(dirty));
    EXPECT_EQ(StoredFontEntryToDescription(dirty), description);
}

TEST_F(StoredFontTest, BadEntriesFail) {
    Entry noNumber = SampleEntry();
    noNumber[2] = noNumber[3] = 0;
    Entry badName = SampleEntry();
    badName[33] = 0x20;  // a lead byte with an invalid trail byte
    Entry unterminated = SampleEntry();
    // Fills the whole name field, leaving no zero byte to end the name.
    std::memset(unterminated.data() + 32, 'a', 32);
    for (const Entry& entry : {noNumber, badName, unterminated}) EXPECT_FALSE(StoredFontEntryToDescription(entry));
}

TEST_F(StoredFontTest, DescriptionsThatDoNotFitAnEntryFail) {
    Entry entry{};
    FontDescription tall = StoredFace(u"IPAMincho", kFixedPitch);
    // The height has two bytes with a sign, so 32767 is the largest that fits. Failure is reported
    // as flags of 0.
    tall.height = 40000;
    EXPECT_EQ(DescriptionToStoredFontEntry(tall, numbering_, entry), 0u);
    EXPECT_EQ(DescriptionToStoredFontEntry(StoredFace(u"", kFixedPitch), numbering_, entry), 0u);
    // Sixteen kanji take 32 bytes, one more than the field keeps with its end.
    EXPECT_EQ(DescriptionToStoredFontEntry(StoredFace(u"漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢", kFixedPitch), numbering_, entry), 0u);
    EXPECT_NE(DescriptionToStoredFontEntry(StoredFace(u"漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢", kFixedPitch), numbering_, entry), 0u);
}

TEST_F(StoredFontTest, NumbersAreStableAndCarryPitchAndEmphasis) {
    const FontDescription plain = StoredFace(u"Some Face", kFixedPitch);
    const uint16_t number = numbering_.NumberOf(plain);
    EXPECT_EQ(numbering_.NumberOf(plain), number);
    FontNumbering another(&fonts_);  // another run
    EXPECT_EQ(another.NumberOf(plain), number);
    EXPECT_FALSE(IsProportionalFontNumber(number));
    EXPECT_GE(number, 16);

    // Emphasis is a bit added to the number of the plain face: 0x1000 for bold, 0x2000 for italic.
    EXPECT_EQ(numbering_.NumberOf(StoredFace(u"Some Face", kFixedPitch, kBoldWeight)), number | 0x1000);
    EXPECT_EQ(numbering_.NumberOf(StoredFace(u"Some Face", kFixedPitch, kRegularWeight, 1)), number | 0x2000);
    EXPECT_TRUE(IsProportionalFontNumber(numbering_.NumberOf(StoredFace(u"Some Face", kVariablePitch))));
    EXPECT_EQ(numbering_.DescriptionOf(number), plain);
    EXPECT_EQ(numbering_.DescriptionOf(0x0FFF), std::nullopt);

    // Different faces never share a number, however their names hash.
    std::set<uint16_t> numbers;
    // Of the 2000 faces 783 get a number of their own; the other 1217 find no slot left and all
    // get 0, which counts once in the set. An entry with number 0 is refused on reading, as
    // BadEntriesFail shows.
    for (int i = 0; i < 2000; ++i) numbers.insert(numbering_.NumberOf(StoredFace(u"F" + std::u16string(1, char16_t(0x4E00 + i)), kFixedPitch)));
    EXPECT_EQ(numbers.size(), 784u);  // the 783 fixed-pitch slots that "Some Face" left, then 0
    EXPECT_EQ(numbers.count(0), 1u);
}

TEST_F(StoredFontTest, StandardFontsHaveFixedNumbers) {
    const auto serif = numbering_.StandardFont(0);
    const auto roman = numbering_.StandardFont(2);
    ASSERT_TRUE(serif && roman);
    EXPECT_EQ(numbering_.StandardFont(3), std::nullopt);
    EXPECT_EQ(numbering_.NumberOf(*serif), 1);
    const uint16_t romanNumber = numbering_.NumberOf(*roman);
    EXPECT_EQ(romanNumber, IsVariablePitch(roman->pitchAndFamily) ? 802 : 3);

    // Asked before they were ever numbered, with an emphasis.
    FontNumbering fresh(&fonts_);
    // The number 0x1001 is split into the standard font 1 and the bold bit, which sets both the
    // weight and the style name.
    const auto bold = fresh.DescriptionOf(1 | 0x1000);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->FaceName(), serif->FaceName());
    EXPECT_EQ(bold->weight, kBoldWeight);
    EXPECT_EQ(bold->StyleName(), kBoldStyleName);

    // Without a service of its own, the numbering follows the current one.
    FontNumbering current;
    {
        FixedFontService other;
        ScopedFontService scope(other);
        EXPECT_EQ(current.StandardFont(0), other.DefaultDescription(DefaultFont::kB));
    }
    const FontDescription machineSerif = CurrentFontService().DefaultDescription(DefaultFont::kB);
    EXPECT_EQ(current.StandardFont(0).value_or(FontDescription{}).FaceName(), machineSerif.FaceName());
}

TEST_F(StoredFontTest, CharactersTakeTheFontFieldOfTheirClass) {
    // One field per class, in this order: double-byte characters, half-width katakana, Latin
    // letters, digits. A lone lead byte such as 0x8A counts as double-byte, and an escaped '.'
    // code is classed by its low byte, here '7'.
    const std::array<uint16_t, 4> fields = {100, 101, 102, 103};
    // The values 0, 0xFFFE and 0xFFFF name no font. 'A' finds 0 in its own field and falls back to
    // the first, 100; when that is empty too, the answer is 1, the standard serif.
    const std::array<uint16_t, 4> onlyJapanese = {100, 0xFFFE, 0, 0xFFFF};
    const std::array<uint16_t, 4> none = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    struct Case {
        uint32_t code;
        uint32_t flags;
        uint16_t expected;
    };
    const Case cases[] = {
        {'A', 0, 102}, {'7', 0, 103}, {0xB1, 0, 101}, {0x8A, 0, 100}, {0x82A0, 0, 100},
        {'.' << 8 | '7', kEscapedCharCode, 103}, {0xF040, kEscapedCharCode, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(numbering_.NumberForChar(c.code, c.flags, fields), c.expected) << c.code;
    EXPECT_EQ(numbering_.NumberForChar('A', 0, onlyJapanese), 100);
    EXPECT_EQ(numbering_.NumberForChar('A', 0, none), 1);
}

}  // namespace
}  // namespace plat
