/*
 * Checks the map between the font numbers stored in a file and the font ids of a document's font
 * table. Entries enter the map from a stored font list, from AddFontEntry, or on demand when a
 * number or a document font is asked for, and WriteFontList turns them back into 64-byte entries.
 * Reading a list does not yet register fonts in the table; that happens when a stored number is
 * first converted. The last tests reach the map through the settings serializer and ask it for
 * standard and external character fonts.
 */
#include "control/recordstreams/stored_font_map.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "control/records/record_streams.h"
#include "control/settingsrecords/font_id_block.h"
#include "platform/text/stored_font_entry.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/styles/font_table_fixture.h"

namespace vlk {
namespace {

using record_test::StreamFixture;
using FontEntryBytes = std::array<uint8_t, plat::kStoredFontEntrySize>;

class StoredFontMapTest : public font_test::FontTableTest {
protected:
    // The stored entry of a face, as the numbering numbers it.
    FontEntryBytes EntryOf(std::u16string_view face) {
        // A result of 0 means that no entry was made. The number inside the entry comes from the
        // fixture's numbering, the same one the map uses, so both agree on it.
        FontEntryBytes bytes{};
        EXPECT_NE(plat::DescriptionToStoredFontEntry(font_test::RequestedFont(face), numbering_, bytes), 0u);
        return bytes;
    }

    static std::vector<uint8_t> Joined(std::initializer_list<FontEntryBytes> entries) {
        std::vector<uint8_t> bytes;
        for (const FontEntryBytes& entry : entries) bytes.insert(bytes.end(), entry.begin(), entry.end());
        return bytes;
    }

    // The font list body the map writes.
    std::vector<uint8_t> WrittenList(const CStoredFontMap& map, int32_t expected = 1) {
        StreamFixture out;
        uint32_t length = 0;
        EXPECT_EQ(map.WriteFontList(out.Stream(), &length), expected);
        std::vector<uint8_t> bytes = out.Bytes();
        // The length is compared with the bytes written only when a success is expected; after a
        // failed write neither is relied on.
        if (expected == 1) {
            EXPECT_EQ(length, bytes.size());
        }
        return bytes;
    }

    static uint16_t NumberAt(const std::vector<uint8_t>& list, size_t entry) {
        // Each entry is 64 bytes with its number in bytes 2 and 3, low byte first, so the number
        // of entry 1 is read from bytes 66 and 67.
        return static_cast<uint16_t>(list[entry * 64 + 2] | (list[entry * 64 + 3] << 8));
    }

    std::u16string FaceOf(CFontTable& fonts, uint16_t id) {
        // The view points into the local string, so its text is copied out before the string goes
        // away.
        CWString face;
        EXPECT_TRUE(fonts.GetFaceName(static_cast<int16_t>(id), face));
        return std::u16string(face.View());
    }

    // The numbering is declared before the map, which is constructed from it.
    plat::FontNumbering numbering_{&service_};
    CStoredFontMap map_{&table, numbering_};
};

TEST_F(StoredFontMapTest, FontListReadsWholeEntriesOnly) {
    std::vector<uint8_t> body = Joined({EntryOf(u"IPAGothic"), EntryOf(u"DejaVu Sans")});
    body.insert(body.end(), {0xEE, 0xEE});
    StreamFixture in(body);
    // The length of 130 covers two entries of 64 bytes and two bytes more. The remainder is too
    // short for an entry, so the list still succeeds and the stream stops at 128.
    ASSERT_EQ(map_.ReadFontList(in.Stream(), kFontListTag, 130), 1);
    ASSERT_EQ(map_.Entries().size(), 2u);
    EXPECT_EQ(map_.Entries()[1].description.FaceName(), u"DejaVu Sans");
    // Reading alone leaves the entry without a document font.
    EXPECT_EQ(map_.Entries()[0].documentFont, CStoredFontMap::kNoDocumentFont);
    uint64_t position = 0;
    ASSERT_FALSE(plat::Failed(in.Stream()->Seek(0, plat::STREAM_SEEK_CUR, &position)));
    EXPECT_EQ(position, 128u);  // the last two bytes are not read
}

TEST_F(StoredFontMapTest, ShortOrTablelessFontListsFailAndKeepTheMap) {
    ASSERT_TRUE(map_.AddFontEntry(3, 7, 0, font_test::RequestedFont(u"IPAMincho")));
    const std::vector<uint8_t> body = Joined({EntryOf(u"IPAGothic"), EntryOf(u"DejaVu Sans")});
    // The call announces 128 bytes but the stream holds 100. The first entry is complete, yet it
    // is not kept either: a failed read leaves the map with just the entry it had, number 7.
    StreamFixture shortIn(std::span<const uint8_t>(body).first(100));  // the second entry cut short
    EXPECT_EQ(map_.ReadFontList(shortIn.Stream(), kFontListTag, 128), -2);
    ASSERT_EQ(map_.Entries().size(), 1u);
    EXPECT_EQ(map_.Entries()[0].storedNumber, 7);

    CStoredFontMap withoutTable(nullptr, numbering_);
    StreamFixture in(body);
    EXPECT_EQ(withoutTable.ReadFontList(in.Stream(), kFontListTag, 64), -2);
    EXPECT_TRUE(withoutTable.Entries().empty());
}

TEST_F(StoredFontMapTest, EntriesThatNameNoFontAreLeftOut) {
    FontEntryBytes noNumber = EntryOf(u"IPAGothic");
    // Bytes 2 and 3 hold the number, so this makes it 0. The entry is skipped without failing the
    // list, and the one after it is still read.
    noNumber[2] = noNumber[3] = 0;
    StreamFixture in(Joined({noNumber, EntryOf(u"DejaVu Sans")}));
    ASSERT_EQ(map_.ReadFontList(in.Stream(), kFontListTag, 128), 1);
    ASSERT_EQ(map_.Entries().size(), 1u);
    EXPECT_EQ(map_.Entries()[0].description.FaceName(), u"DejaVu Sans");
}

TEST_F(StoredFontMapTest, FontListIsSortedBySignedNumberWithTheFirstEntryOfANumber) {
    ASSERT_TRUE(map_.AddFontEntry(1, 5, 0, font_test::RequestedFont(u"IPAMincho")));
    // As a signed 16-bit number 0x8001 is -32767, so it sorts before 5 although it was added
    // later. The third entry repeats number 5 and is left out, which makes the list two entries,
    // or 128 bytes.
    ASSERT_TRUE(map_.AddFontEntry(2, 0x8001, 0, font_test::RequestedFont(u"IPAGothic")));
    ASSERT_TRUE(map_.AddFontEntry(3, 5, 0, font_test::RequestedFont(u"DejaVu Sans")));
    const std::vector<uint8_t> list = WrittenList(map_);
    ASSERT_EQ(list.size(), 128u);
    EXPECT_EQ(NumberAt(list, 0), 0x8001);
    EXPECT_EQ(NumberAt(list, 1), 5);

    CStoredFontMap back(&table, numbering_);
    StreamFixture in(list);
    ASSERT_EQ(back.ReadFontList(in.Stream(), kFontListTag, 128), 1);
    ASSERT_EQ(back.Entries().size(), 2u);
    EXPECT_EQ(back.Entries()[0].description.FaceName(), u"IPAGothic");
    EXPECT_EQ(back.Entries()[1].description.FaceName(), u"IPAMincho");  // the first entry of number 5
}

TEST_F(StoredFontMapTest, EmptyMapWritesAnEmptyListAndABadEntryFailsTheWrite) {
    // An empty map is a success with no bytes, unlike the entry below, whose face name cannot be
    // stored and turns the whole write into -3.
    EXPECT_TRUE(WrittenList(map_).empty());
    plat::FontDescription unnamed = font_test::RequestedFont(u"IPAMincho");
    unnamed.SetFaceName(u"\U0001F600");  // no code page 932 form
    ASSERT_TRUE(map_.AddFontEntry(1, 5, 0, unnamed));
    (void)WrittenList(map_, -3);
}

TEST_F(StoredFontMapTest, StoredNumbersRegisterTheirFontOnFirstUse) {
    const FontEntryBytes gothic = EntryOf(u"IPAGothic");
    const uint16_t number = plat::StoredFontNumberOfEntry(gothic);
    StreamFixture in(Joined({gothic}));
    ASSERT_EQ(map_.ReadFontList(in.Stream(), kFontListTag, 64), 1);
    // The count is taken after the list is read and before the first conversion. Two conversions
    // of the same number then add exactly one font to the table and give the same id.
    const uint32_t before = table.GetCount();

    const uint16_t id = map_.StoredFontToDocumentFont(number);
    ASSERT_NE(id, CStoredFontMap::kNoDocumentFont);
    EXPECT_EQ(FaceOf(table, id), u"IPAGothic");
    EXPECT_EQ(map_.StoredFontToDocumentFont(number), id);
    EXPECT_EQ(table.GetCount(), before + 1);
    FontRecord record{};
    EXPECT_TRUE(map_.GetStoredFontRecord(number, record));
    plat::FontDescription spec;
    EXPECT_TRUE(map_.GetStoredFontSpec(number, spec));
    EXPECT_FALSE(map_.GetStoredFontSpec(0x0FF0, spec));
}

TEST_F(StoredFontMapTest, NumbersMissingFromTheListAreAskedOfTheNumbering) {
    const auto standard = numbering_.StandardFont(0);
    ASSERT_TRUE(standard);
    // The map is still empty here, so the number can only be resolved by the numbering. The lookup
    // also leaves an entry behind, which FindStoredFont then returns.
    const uint16_t number = numbering_.NumberOf(*standard);
    const uint16_t id = map_.StoredFontToDocumentFont(number);
    ASSERT_NE(id, CStoredFontMap::kNoDocumentFont);
    EXPECT_EQ(FaceOf(table, id), standard->FaceName());
    ASSERT_NE(map_.FindStoredFont(number), nullptr);

    // A number known to neither the list nor the numbering gives the no-font value, and asking for
    // its record fails.
    EXPECT_EQ(map_.StoredFontToDocumentFont(0x0FF0), CStoredFontMap::kNoDocumentFont);
    FontRecord record{};
    EXPECT_FALSE(map_.GetStoredFontRecord(0x0FF0, record));
}

TEST_F(StoredFontMapTest, DocumentFontsAreNumberedOnceAndLoadBackAsTheSameFace) {
    const int16_t gothic = Add(u"IPAGothic");
    const auto stored = map_.DocumentFontToStoredFont(static_cast<uint16_t>(gothic), -1, -1);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->japanese);
    EXPECT_FALSE(stored->proportional);
    // The second request finds the entry the first one made, so the number is the same and the map
    // still holds one entry. An id the table does not have, such as 0x7FFF, gives an empty result.
    EXPECT_EQ(map_.DocumentFontToStoredFont(static_cast<uint16_t>(gothic), -1, -1)->number, stored->number);
    EXPECT_EQ(map_.Entries().size(), 1u);
    EXPECT_FALSE(map_.IsUnstorableFont(stored->number));
    EXPECT_FALSE(map_.DocumentFontToStoredFont(0x7FFF, -1, -1));

    const std::vector<uint8_t> list = WrittenList(map_);
    // The list is loaded against a new, separate font table, so the face found at the end can have
    // come only from the written bytes.
    CFontTable loadedTable(nullptr);
    CStoredFontMap loaded(&loadedTable, numbering_);
    StreamFixture in(list);
    ASSERT_EQ(loaded.ReadFontList(in.Stream(), kFontListTag, static_cast<uint32_t>(list.size())), 1);
    EXPECT_EQ(FaceOf(loadedTable, loaded.StoredFontToDocumentFont(stored->number)), u"IPAGothic");
}

TEST_F(StoredFontMapTest, FacesTheFontServiceDoesNotKnowAreMarkedUnstorable) {
    const int16_t unknown = Add(u"NoSuchFace");
    // An unknown face still receives a number; the caller has to ask IsUnstorableFont to learn
    // that it cannot be stored.
    const auto stored = map_.DocumentFontToStoredFont(static_cast<uint16_t>(unknown), -1, -1);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(map_.IsUnstorableFont(stored->number));
}

TEST_F(StoredFontMapTest, TheSerializerNumbersSettingsFontsThroughTheMap) {
    const int16_t mincho = Add(u"IPAMincho");
    CDocSerializer serializer;
    // The serializer converts through the map in both directions: the id gives the number of the
    // map's first entry, and that number gives the same id back. The id -2 and the unlisted number
    // 0x0FF0 give empty results.
    serializer.SetFontNumbering(&map_);
    const auto number = serializer.NumberOfFontId(mincho);
    ASSERT_TRUE(number);
    EXPECT_EQ(*number, map_.Entries().at(0).storedNumber);
    EXPECT_EQ(serializer.FontIdOfNumber(*number), mincho);
    EXPECT_FALSE(serializer.NumberOfFontId(-2));
    EXPECT_FALSE(serializer.FontIdOfNumber(0x0FF0));
}

TEST_F(StoredFontMapTest, SettingsFontBlocksKeepStoredNumbersWithTheTopBitSet) {
    const int16_t gothic = Add(u"IPAGothic");
    ASSERT_TRUE(map_.AddFontEntry(static_cast<uint16_t>(gothic), 0x8001, 0, font_test::RequestedFont(u"IPAGothic")));
    CDocSerializer serializer;
    serializer.SetFontNumbering(&map_);
    std::array<uint8_t, settings_records::kFontIdBlockSize> block{};
    // The first font takes bytes 0 and 1 of the block, low byte first. Its number 0x8001 would be
    // negative as a signed value, and it must come back from the block as the same font and not as
    // a missing one.
    ASSERT_EQ(settings_records::WriteFontIdBlock(block, {gothic, -2, -2, -3}, serializer), 1);
    EXPECT_EQ(block[0] | (block[1] << 8), 0x8001);
    EXPECT_EQ(settings_records::ReadFontIdBlock(block, serializer)[0], gothic);
}

TEST_F(StoredFontMapTest, StandardAndExternalCharacterFontsAreKeptOnceFound) {
    const uint16_t first = map_.StandardFontToDocumentFont(0);
    ASSERT_NE(first, CStoredFontMap::kNoDocumentFont);
    // The count is taken after the first request, so an unchanged count shows that asking again
    // registers nothing new.
    const uint32_t count = table.GetCount();
    EXPECT_EQ(map_.StandardFontToDocumentFont(0), first);
    EXPECT_EQ(table.GetCount(), count);
    // 70000 does not fit in 16 bits; cut down it would be 4464. It has to give the no-font value.
    EXPECT_EQ(map_.StandardFontToDocumentFont(70000), CStoredFontMap::kNoDocumentFont);

    const uint16_t full = map_.GetFullWidthGaijiFont();
    const uint16_t half = map_.GetHalfWidthGaijiFont();
    ASSERT_NE(full, CStoredFontMap::kNoDocumentFont);
    ASSERT_NE(half, CStoredFontMap::kNoDocumentFont);
    EXPECT_EQ(FaceOf(table, full), u"QFGAIJ");
    EXPECT_EQ(FaceOf(table, half), u"QFHGAIJ");
    EXPECT_EQ(map_.GetFullWidthGaijiFont(), full);
}

}  // namespace
}  // namespace vlk
