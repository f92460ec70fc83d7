/*
 * Checks a note table by writing it out and loading the bytes into a second table, in three forms:
 * native, 8-bit and record block. The native form brings back whole notes, while the other two
 * lose fields, and the tests pin down what survives. The fixture holds the clock still, because
 * notes carry the local time. A load that fails must leave the table as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/links/note_table.h"
#include "platform/base/clock.h"

namespace vlk::note_table_test {
namespace {

class NoteTableTest : public ::testing::Test {
protected:
    NoteTableTest() { EXPECT_EQ(notes.Init(nullptr), 1); }

    // 2024-03-05 06:07:08 UTC, a Tuesday.
    plat::VirtualClock clock{1709618828000, 0, 0};
    // Declared after clock so that it is destroyed first, and before notes so that the fixed time
    // covers the table's whole life.
    plat::ScopedClock scoped{clock};
    CNoteTable notes;
};

TEST_F(NoteTableTest, TextIsCutAt500AndStampedWithTheLocalTime) {
    const int32_t id = notes.AddNote(u"山田");
    ASSERT_EQ(id, 0);
    // Overlong text is not an error: 600 characters go in, 500 are kept and the call still returns
    // 1.
    ASSERT_EQ(notes.SetText(id, std::u16string(600, u'注')), 1);
    const Note& note = *notes.Find(id);
    EXPECT_EQ(note.text.size(), 500U);
    EXPECT_EQ(note.year, 2024);
    EXPECT_EQ(note.month, 3);
    EXPECT_EQ(note.day, 5);
    EXPECT_EQ(note.weekday, 2);
    EXPECT_EQ(note.hour, 6);
    EXPECT_EQ(notes.SetText(7, u"x"), 0);
    EXPECT_EQ(notes.AddNote(u"b"), 1);
    EXPECT_EQ(notes.FreeForDeletedField(0), 0);
    // The id is already free, so a second release reports -1 and not 0.
    EXPECT_EQ(notes.FreeForDeletedField(0), -1);
    EXPECT_EQ(notes.AddNote(u"c"), 0);  // the smallest free id again
}

TEST_F(NoteTableTest, NativeFormComesBackWholeAndEndsWithA32BitZero) {
    const int32_t id = notes.AddNote(u"山田");
    ASSERT_EQ(notes.SetText(id, u"一行目\n二行目"), 1);
    ASSERT_EQ(notes.SetWindowSize(id, 300, 200), 1);
    ASSERT_GE(notes.AddNote(u""), 0);  // a note without text
    const std::vector<uint8_t> bytes = notes.NativeBytes();
    ASSERT_GE(bytes.size(), 6U);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0}));
    // Bytes 4 to 7 hold the length of the whole stream, high byte first.
    EXPECT_EQ(bytes[4] << 24 | bytes[5] << 16 | bytes[6] << 8 | bytes[7], static_cast<int>(bytes.size()));

    CNoteTable loaded;
    ASSERT_EQ(loaded.Init(nullptr), 1);
    ASSERT_EQ(loaded.LoadBytes(bytes), 1);
    EXPECT_EQ(loaded.Notes(), notes.Notes());
}

TEST_F(NoteTableTest, EightBitFormTurnsLineFeedsIntoCrLfAndDropsTheWindowSize) {
    const int32_t id = notes.AddNote(u"山田");
    ASSERT_EQ(notes.SetText(id, u"一行目\n二行目"), 1);
    ASSERT_EQ(notes.SetWindowSize(id, 300, 200), 1);
    CNoteTable loaded;
    ASSERT_EQ(loaded.Init(nullptr), 1);
    ASSERT_EQ(loaded.LoadBytes(notes.EightBitBytes()), 1);
    const Note& note = *loaded.Find(id);
    EXPECT_EQ(note.text, u"一行目\r\n二行目");
    EXPECT_EQ(note.annotator, u"山田");
    EXPECT_EQ(note.year, 2024);
    EXPECT_EQ(note.second, 8);
    EXPECT_EQ(note.windowWidth, 0U);

    // 500 double-byte characters cut where the bytes would pass 500.
    ASSERT_EQ(notes.SetText(id, std::u16string(500, u'注')), 1);
    // Each character takes two bytes here, so the 500-byte limit leaves 250 of the 500. The load
    // also replaces the text loaded earlier.
    ASSERT_EQ(loaded.LoadBytes(notes.EightBitBytes()), 1);
    EXPECT_EQ(loaded.Find(id)->text.size(), 250U);
}

TEST_F(NoteTableTest, DamagedStreamsAreRefusedAndChangeNothing) {
    ASSERT_EQ(notes.SetText(notes.AddNote(u"a"), u"keep"), 1);
    const std::vector<uint8_t> bytes = notes.NativeBytes();
    std::vector<uint8_t> version = bytes;
    version[1] = 3;
    EXPECT_EQ(notes.LoadBytes(version), -21);
    std::vector<uint8_t> hugeId = bytes;
    // Bytes 10 and 11 now read as the id 0x7FFF, which is refused as bad data, not as a wrong
    // version.
    hugeId[10] = 0x7F;
    hugeId[11] = 0xFF;
    EXPECT_EQ(notes.LoadBytes(hugeId), -2);
    std::vector<uint8_t> longSlot = bytes;
    longSlot[12] = 0x7F;
    EXPECT_EQ(notes.LoadBytes(longSlot), -2);
    // The longest prefix tried still lacks seven bytes. Which error comes back depends on where
    // the cut falls, so only success is ruled out.
    for (size_t cut = 0; cut < bytes.size() - 6; ++cut) {
        EXPECT_NE(notes.LoadBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut))), 1) << cut;
    }
    // The failed loads went into this same table, so the old text shows that none of them emptied
    // it.
    EXPECT_EQ(notes.Find(0)->text, u"keep");
}

TEST_F(NoteTableTest, TheRecordBlockCarriesTheTextsOnly) {
    ASSERT_EQ(notes.SetText(notes.AddNote(u"山田"), u"一行目\n二行目"), 1);
    ASSERT_EQ(notes.AddNote(u"b"), 1);  // an empty note
    const std::vector<uint8_t> block = notes.RecordBlock();
    CNoteTable read;
    ASSERT_EQ(read.Init(nullptr), 1);
    ASSERT_EQ(read.ReadRecordBlock(block), 1);
    ASSERT_EQ(read.Count(), 2U);
    EXPECT_EQ(read.Find(0)->text, u"一行目\r\n二行目");
    EXPECT_EQ(read.Find(0)->annotator, u"");
    EXPECT_EQ(read.Find(0)->year, 0);
    EXPECT_EQ(read.Find(1)->text, u"");
    // Unlike the native form above, every shorter prefix is tried, the empty one included, and
    // each gives the same code.
    for (size_t cut = 0; cut < block.size(); ++cut) {
        EXPECT_EQ(read.ReadRecordBlock(std::vector<uint8_t>(block.begin(), block.begin() + static_cast<long>(cut))), -2) << cut;
    }
    EXPECT_EQ(read.Count(), 2U);
}

TEST_F(NoteTableTest, PastedNotesGetNewIds) {
    ASSERT_EQ(notes.AddNote(u"a"), 0);
    CNoteTable copy;
    ASSERT_EQ(copy.Init(nullptr), 1);
    ASSERT_EQ(copy.AddNote(u"b"), 0);
    // Both tables use id 0, so the incoming note moves to 1, the smallest free id. PastedId then
    // maps the old id to the new one.
    ASSERT_EQ(notes.ReadPastedBytes(copy.NativeBytes()), 1);
    EXPECT_EQ(notes.PastedId(0), 1);
    EXPECT_EQ(notes.Find(1)->annotator, u"b");
    EXPECT_EQ(notes.PastedId(5), -1);
}

}  // namespace
}  // namespace vlk::note_table_test
