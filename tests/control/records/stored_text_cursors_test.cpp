/*
 * Exercises the cursors that read, write and measure stored text, kept as one buffer of bytes and
 * a parallel buffer of 32-bit words, and the similar pair that works on a text store. Readers
 * serve peeks from a window loaded from the source, and writers collect units in a pending buffer
 * until it overflows or is flushed. The tests therefore concentrate on positions at the edges of
 * those windows and on what has or has not reached the buffers yet.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "control/records/record_fields.h"
#include "control/records/stored_text_buffers.h"
#include "control/records/stored_text_measure.h"
#include "control/records/stored_text_reader.h"
#include "control/records/stored_text_writer.h"
#include "control/records/text_unit_cursors.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// A stored text of n bytes: byte i is i % 251, its word i * 3.
struct StoredTextFixture {
    // EXPECT is used because the fatal ASSERT forms return from the function and cannot be used in
    // a constructor. The modulus 251 keeps bytes that lie 128 apart different, so data from the
    // wrong window does not pass as the right data.
    explicit StoredTextFixture(uint32_t n) {
        EXPECT_TRUE(text.Prepare());
        bytes.resize(n);
        words.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            bytes[i] = static_cast<uint8_t>(i % 251);
            words[i] = i * 3;
        }
        EXPECT_TRUE(text.bytes->Insert(0, bytes));
        EXPECT_TRUE(InsertStoredWords(*text.words, 0, words));
    }
    StoredTextBuffers text;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> words;
};

// The size is in bytes, so a word buffer yields four entries for each word.
std::vector<uint8_t> StoredBufferBytes(const plat::GrowableBuffer& buffer) {
    std::vector<uint8_t> bytes(buffer.Size());
    EXPECT_EQ(buffer.Read(0, bytes), bytes.size());
    return bytes;
}

TEST(StoredTextReader, PeekByteSpanRefusesMoreThanTheWindowAndRefillsAcrossItsEnd) {
    StoredTextFixture fixture(300);
    CStoredArrayReader reader;
    ASSERT_TRUE(reader.Attach(fixture.text.bytes.get(), fixture.text.words.get(), 300));
    // 300 bytes are left, so it is the window of 128 that refuses this span, not the end of the
    // text.
    EXPECT_THROW(reader.PeekByteSpan(129), plat::CMemoryException);

    // This peek loads positions 0 to 127, so the skip below moves within a loaded window.
    EXPECT_EQ(reader.PeekByte(), 0);
    reader.Skip(100);
    const uint8_t* span = reader.PeekByteSpan(60);  // 28 bytes left in the window: refilled
    EXPECT_TRUE(std::equal(span, span + 60, fixture.bytes.begin() + 100));
    // The word at position 100 is 100 * 3 = 300; that it equals the text's length is a
    // coincidence.
    EXPECT_EQ(reader.PeekWord(), 300u);

    // 20 bytes remain from here. A span must be delivered whole, so 21 throws, while PeekBytes
    // copies what there is and returns 20.
    reader.Seek(280);
    EXPECT_THROW(reader.PeekByteSpan(21), plat::CMemoryException) << "past the text's length";
    std::vector<uint8_t> out(40);
    EXPECT_EQ(reader.PeekBytes(out), 20u);
    reader.Seek(300);
    EXPECT_THROW(reader.PeekByte(), plat::CMemoryException) << "nothing left to read";
}

TEST(StoredTextReader, SeekKeepsTheWindowOnlyWhereTheCursorIs) {
    StoredTextFixture fixture(200);
    CStoredArrayReader reader;
    ASSERT_TRUE(reader.Attach(fixture.text.bytes.get(), fixture.text.words.get(), 200));
    reader.Fill();
    EXPECT_EQ(reader.Available(), 128);
    EXPECT_EQ(reader.Seek(0), 0u);
    EXPECT_EQ(reader.Available(), 128);
    // Position 10 lies inside the loaded window, yet the window is dropped and nothing is
    // available until the next peek. The call returns 0 although the cursor is now at 10, so its
    // result is not the new position.
    EXPECT_EQ(reader.Seek(10), 0u);
    EXPECT_EQ(reader.Available(), 0);
    EXPECT_EQ(reader.PeekByte(), 10);

    // Peeks reach past the window straight into the source; the cursor stays.
    std::vector<uint32_t> words(150);
    EXPECT_EQ(reader.PeekWords(words), 150u);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), fixture.words.begin() + 10));
    EXPECT_EQ(reader.Tell(), 10u);

    const std::vector<uint32_t> replaced{1, 2};
    // Words 10 and 11 held 30 and 33. The next peek must give the new 1 and not a 30 left over in
    // the window.
    reader.ReplaceWords(replaced);
    EXPECT_EQ(reader.PeekWord(), 1u);
}

TEST(StoredTextReader, FieldReaderReadsANamedTextAndRefusesOneItsFieldCannotHold) {
    auto buffer = plat::GrowableBuffer::Create();
    ASSERT_TRUE(buffer);
    CRecordFields record;
    ASSERT_EQ(record.Attach(buffer.get(), false), 1);
    ASSERT_EQ(record.DefineField(0, 1), 1);
    // The field is a name padded to 16 bytes, a two-byte length of 3, three text bytes and three
    // little-endian words: 16 + 2 + 3 + 12 = 33 bytes.
    std::vector<uint8_t> field(16, 0);
    field[0] = 'n';
    field.push_back(3);
    field.push_back(0);
    for (const uint8_t byte : {0x78, 0x79, 0x7A}) field.push_back(byte);
    for (const uint32_t word : {7u, 8u, 0x01020304u}) {
        for (int shift = 0; shift < 32; shift += 8) field.push_back(static_cast<uint8_t>(word >> shift));
    }
    ASSERT_EQ(record.InsertUnits(0, 0, static_cast<uint32_t>(field.size()), field), field.size());

    CStoredFieldReader reader;
    ASSERT_EQ(reader.Open(&record, 0), 1);
    EXPECT_EQ(reader.Length(), 3u);
    std::vector<uint8_t> bytes(3);
    std::vector<uint32_t> words(3);
    EXPECT_EQ(reader.PeekBytes(bytes), 3u);
    EXPECT_EQ(reader.PeekWords(words), 3u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'x', 'y', 'z'}));
    EXPECT_EQ(words, (std::vector<uint32_t>{7, 8, 0x01020304}));

    // With 32 bytes left, a length of 3 no longer fits the field, so opening fails instead of
    // giving a shorter text.
    ASSERT_EQ(record.RemoveUnits(0, static_cast<uint32_t>(field.size()) - 1, 1), 1u);
    EXPECT_EQ(reader.Open(&record, 0), 0) << "the last word is cut";
    EXPECT_EQ(reader.Open(nullptr, 0), 0);
}

TEST(StoredTextWriter, PendingBufferTakesUpTo128AndLongerRunsGoInAtOnce) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CStoredTextWriter writer;
    ASSERT_TRUE(writer.Attach(text.bytes.get(), text.words.get()));
    const std::vector<uint8_t> bytes(129, 'a');
    const std::vector<uint32_t> words(129, 5);
    writer.PutBytes(std::span(bytes).first(128), std::span(words).first(128));
    EXPECT_EQ(writer.Pending(), 128u);
    EXPECT_EQ(text.ByteCount(), 0u);
    // A run longer than the pending buffer brings the 128 waiting units in as well, so the buffers
    // hold 128 + 129 = 257 and nothing is pending.
    writer.PutBytes(bytes, words);
    EXPECT_EQ(writer.Pending(), 0u);
    EXPECT_EQ(text.ByteCount(), 257u);
    EXPECT_EQ(text.WordCount(), 257u);
    EXPECT_EQ(writer.Tell(), 257u);

    // A failed Attach does not stop the writer from collecting. The fault appears only at the
    // 129th byte, the first that needs a flush.
    CStoredTextWriter unbound;
    EXPECT_FALSE(unbound.Attach(nullptr, text.words.get()));
    for (int i = 0; i < 128; ++i) unbound.PutByte('b');
    EXPECT_THROW(unbound.PutByte('b'), plat::CMemoryException) << "no buffer to flush into";
}

TEST(StoredTextWriter, AssignedCopyFlushesToTheSameBuffers) {
    StoredTextBuffers first;
    ASSERT_TRUE(first.Prepare());
    CStoredTextWriter writer;
    ASSERT_TRUE(writer.Attach(first.bytes.get(), first.words.get()));
    // The 129th byte flushes the first 128, which leaves 200 - 128 = 72 pending. The words start
    // at 1000 so that they cannot be mistaken for the bytes.
    for (uint8_t i = 0; i < 200; ++i) writer.PutByte(i, i + 1000u);
    CStoredTextWriter copy;
    // The copy must be taken before the flush, while the 72 units are still pending, so that it
    // carries them too.
    copy.Assign(writer);
    EXPECT_EQ(writer.Flush(), 72u);
    const std::vector<uint8_t> flushedBytes = StoredBufferBytes(*first.bytes);
    const std::vector<uint8_t> flushedWords = StoredBufferBytes(*first.words);
    // Back to the buffers as they were before the flush, for the copy to flush into.
    ASSERT_EQ(first.bytes->Remove(128, 72), 72u);
    // The word buffer is addressed in bytes, four to a word, so 72 words from word 128 are 288
    // bytes from offset 512.
    ASSERT_EQ(first.words->Remove(128 * 4, 72 * 4), 72u * 4);
    EXPECT_EQ(copy.Flush(), 72u);
    EXPECT_EQ(StoredBufferBytes(*first.bytes), flushedBytes);
    EXPECT_EQ(StoredBufferBytes(*first.words), flushedWords);

    // The copy's flush brought the buffers back to 200 units. Removing 10 to 14 leaves 195 and
    // puts the former byte 15 at position 10.
    writer.DeleteAt(10, 5);
    EXPECT_EQ(writer.Tell(), 195u);
    std::vector<uint8_t> read(2);
    EXPECT_EQ(writer.ReadBytesAt(10, read), 2u);
    EXPECT_EQ(read, (std::vector<uint8_t>{15, 16}));
}

TEST(StoredTextMeasure, WidthsOfCharactersEscapesAndFactors) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CStoredTextWriter writer;
    ASSERT_TRUE(writer.Attach(text.bytes.get(), text.words.get()));
    std::vector<uint8_t> wide;
    for (int i = 0; i < 1000; ++i) {
        wide.push_back(0x82);
        wide.push_back(0xA0);
    }
    writer.PutBytesZeroWords(wide);
    for (const uint8_t byte : {0x12, 0x02, 0x00, 0x61}) writer.PutByte(byte);           // factor 2, half-width letter
    for (const uint8_t byte : {0x12, 0x01, 0x00, 0x82, 0xA0}) writer.PutByte(byte);    // factor 1, full-width letter
    for (const uint8_t byte : {0x1E, 0x00, 0x08, 0x00, 0x05, 0x00, 0x78, 0x79}) writer.PutByte(byte);  // item header
    EXPECT_EQ(MeasureStoredText(writer, 0, 2000, nullptr, nullptr), 2000) << "across the 1024-byte pieces";
    // Factor 2 doubles the letter's single column to 2. On the next line factor 1 halves the two
    // columns of the full-width character to 1.
    EXPECT_EQ(MeasureStoredText(writer, 2000, 4, nullptr, nullptr), 2);
    EXPECT_EQ(MeasureStoredText(writer, 2004, 5, nullptr, nullptr), 1);
    // The header states a length of 8 and a width of 5, and the width counts, not the two letters
    // inside.
    EXPECT_EQ(MeasureStoredText(writer, 2009, 8, nullptr, nullptr), 5);

    // Three characters take 6 columns and a fourth would make 8, over the limit of 7. The limit is
    // overwritten with the width reached, and the used count is in bytes.
    int32_t limit = 7;
    uint32_t used = 0;
    EXPECT_EQ(MeasureStoredText(writer, 0, 2000, &limit, &used), 6);
    EXPECT_EQ(limit, 6);
    EXPECT_EQ(used, 6u);
    EXPECT_EQ(MeasureStoredText(writer, 0, 3, nullptr, &used), 2) << "a character cut by the range's end";
    EXPECT_EQ(used, 2u);

    // A length of 0 would never move the measuring forward, so it stops there with nothing used.
    for (const uint8_t byte : {0x1F, 0x00, 0x00, 0x00}) writer.PutByte(byte);  // a header of length 0
    EXPECT_EQ(MeasureStoredText(writer, 2017, 4, nullptr, &used), 0);
    EXPECT_EQ(used, 0u);
}

TEST(TextUnitCursors, WriterInsertsBeforeTheEndMarkAndReaderWalksTheUnits) {
    CTextStore store(nullptr, 0, false);
    CTextUnitWriter writer;
    // Position -1 puts the writer at the end of the text, before the end mark that even an empty
    // store counts as one unit.
    ASSERT_TRUE(writer.Attach(&store, -1));
    std::vector<char16_t> units(40);
    std::iota(units.begin(), units.end(), u'A');
    writer.PutUnitDefault(u'0');
    writer.PutUnitsDefault(units);  // more than the pending buffer: straight in
    writer.PutUnitDefault(u'1');
    // One unit, the run of 40 and the end mark make 42. Detaching brings in the last unit, so a
    // writer must be detached before the store is read in full.
    EXPECT_EQ(store.GetCount(), 42) << "the pending unit is not in yet";
    EXPECT_EQ(writer.Detach(), &store);
    ASSERT_EQ(store.GetCount(), 43);
    EXPECT_EQ(store.GetChar(0), u'0');
    EXPECT_EQ(store.GetChar(1), u'A');
    EXPECT_EQ(store.GetChar(41), u'1');

    CTextUnitReader reader;
    ASSERT_TRUE(reader.Attach(&store, 0));
    // The window of this reader holds 32 units, so 33 are refused wherever the cursor is.
    EXPECT_THROW(reader.PeekUnitSpan(33), plat::CMemoryException);
    reader.Skip(20);
    const char16_t* span = reader.PeekUnitSpan(20);
    EXPECT_TRUE(std::equal(span, span + 20, units.begin() + 19));
    // From 40 the store has three units left: the last of the run, '1' and the end mark, which may
    // be part of a span.
    reader.Seek(40);
    EXPECT_THROW(reader.PeekUnitSpan(4), plat::CMemoryException) << "past the end mark";
    EXPECT_EQ(*reader.PeekUnitSpan(3), u'A' + 39);
}

}  // namespace
}  // namespace vlk
