/*
 * Checks how stored texts, bytes with one 32-bit word beside each, are written to and rebuilt from
 * record streams. Helpers build the raw streams by hand, so the layout is tested independently of
 * the writer. The main text has a simple form, where words are stored as values with run lengths,
 * and an edited form, where a list of edits joins segments of the main text with segments of added
 * text. The footnote text travels instead as two records in a shared list, its bytes ahead of its
 * words. Malformed input must give an error code and leave no partial text.
 */
#include "control/recordstreams/stored_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/stored_text_stream_reader.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// The four bytes of each word differ, so a wrong byte order would show in the comparisons.
constexpr uint32_t kStoredWordA = 0x00010203;
constexpr uint32_t kStoredWordB = 0x0A0B0C0D;
const RecordPass kMainPass{record_pass_kind::kMain};

plat::ComPtr<plat::IStorage> NewStoredTextStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    return storage;
}

// The whole content of the stream of a kind; empty when there is none.
std::vector<uint8_t> StoredStreamBytes(plat::IStorage* storage, uint16_t kind) {
    const auto stream = OpenRecordStream(storage, RecordStreamId::OfKind(kind));
    if (!stream) return {};
    // One read of at most 1 MiB fetches the whole stream, and the vector is then cut to the count
    // received. A test with a longer stream would need a larger buffer here.
    std::vector<uint8_t> bytes(1 << 20);
    uint32_t got = 0;
    EXPECT_FALSE(plat::Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got)));
    bytes.resize(got);
    return bytes;
}

// Tests also call this for a kind that already has a stream, to replace its content between two
// reads.
void PutStoredStream(plat::IStorage* storage, uint16_t kind, const std::vector<uint8_t>& bytes) {
    const auto stream = CreateRecordStream(storage, RecordStreamId::OfKind(kind));
    ASSERT_TRUE(stream);
    ASSERT_EQ(WriteRecordBytes(stream.Get(), bytes), 1);
}

// A length-prefixed stream of u32 values (the total counting its own 4 bytes).
std::vector<uint8_t> StoredU32Stream(const std::vector<uint32_t>& values) {
    // The appender writes to the end of the vector, so the prefix must go in before the values.
    // Two values give a total of 4 + 2 * 4 = 12.
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append<uint32_t>(static_cast<uint32_t>(4 + 4 * values.size()));
    for (const uint32_t value : values) out.Append(value);
    return bytes;
}

// Uses the same prefix as the u32 streams but with single bytes after it: 'a', 'b' is stored as 6,
// 0, 0, 0, 'a', 'b'.
std::vector<uint8_t> StoredByteStream(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append<uint32_t>(static_cast<uint32_t>(4 + data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// A segment table of short entries.
std::vector<uint8_t> SegmentTableStream(const std::vector<uint16_t>& lengths) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    // The total counts its own 4 bytes, the 2-byte entry count and 4 bytes an entry, so five
    // segments give 26. Each entry is the length followed by a zero 16-bit value.
    out.Append<uint32_t>(static_cast<uint32_t>(6 + 4 * lengths.size()));
    out.Append<uint16_t>(static_cast<uint16_t>(lengths.size()));
    for (const uint16_t length : lengths) {
        out.Append(length);
        out.Append<uint16_t>(0);
    }
    return bytes;
}

// This stream has no entry count, unlike the segment table, so the number of edits follows only
// from the total. The four fields appended must add up to kSegmentEditSize, or the total would be
// wrong.
std::vector<uint8_t> EditListStream(const std::vector<SegmentEdit>& edits) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append<uint32_t>(static_cast<uint32_t>(4 + kSegmentEditSize * edits.size()));
    for (const SegmentEdit& edit : edits) {
        out.Append(edit.mainIndex);
        out.Append(edit.replacedCount);
        out.Append(edit.firstAdded);
        out.Append(edit.addedCount);
    }
    return bytes;
}

// Inserts at offset 0, so it expects buffers that hold nothing yet. The words may be fewer than
// the bytes, which the footnote test uses to set up bytes alone. A failed assertion leaves only
// this helper; the calling test goes on.
void SetStoredText(CStoredTexts& texts, StoredTextWhich which, const std::vector<uint8_t>& bytes,
                   const std::vector<uint32_t>& words) {
    StoredTextBuffers* text = texts.PrepareTextBuffers(which);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->bytes->Insert(0, bytes));
    ASSERT_TRUE(InsertStoredWords(*text->words, 0, words));
    // The length is a field of its own beside the two buffers and has to be set to match the
    // bytes.
    text->length = static_cast<uint32_t>(bytes.size());
}

// Sizes the result from the buffer's own count and then requires the copy to return that count, so
// a short copy fails the test instead of leaving zeros unnoticed.
std::vector<uint8_t> StoredBytesOf(const CStoredTexts& texts, StoredTextWhich which) {
    std::vector<uint8_t> bytes(texts.Text(which).ByteCount());
    EXPECT_EQ(texts.GetTextBytes(which, 0, bytes), bytes.size());
    return bytes;
}

std::vector<uint32_t> StoredWordsOf(const CStoredTexts& texts, StoredTextWhich which) {
    std::vector<uint32_t> words(texts.Text(which).WordCount());
    EXPECT_EQ(texts.GetTextWords(which, 0, words), words.size());
    return words;
}

// Five words in two runs are stored as two values, one for each run, and the run lengths 2 and 3
// in a stream of their own. The streams are compared byte for byte before they are read back, so
// an error that the writer and reader share cannot hide.
TEST(StoredTexts, MainTextWritesRunsOfEqualWordsAndReadsBack) {
    const auto storage = NewStoredTextStorage();
    CStoredTexts written;
    const std::vector<uint8_t> bytes{'a', 'a', 'b', 'b', 'b'};
    const std::vector<uint32_t> words{kStoredWordA, kStoredWordA, kStoredWordB, kStoredWordB, kStoredWordB};
    SetStoredText(written, StoredTextWhich::kMain, bytes, words);
    ASSERT_EQ(written.WriteTextBytes(storage.Get()), 1);
    ASSERT_EQ(written.WriteTextWords(storage.Get()), 1);

    EXPECT_EQ(StoredStreamBytes(storage.Get(), record_stream_kind::kStoredTextBytes), StoredByteStream(bytes));
    EXPECT_EQ(StoredStreamBytes(storage.Get(), record_stream_kind::kStoredTextWords), StoredU32Stream({kStoredWordA, kStoredWordB}));
    EXPECT_EQ(StoredStreamBytes(storage.Get(), record_stream_kind::kStoredTextRuns), StoredU32Stream({2, 3}));

    // A fresh object is used for reading, so the result can come only from the storage.
    CStoredTexts read;
    ASSERT_EQ(read.ReadMainText(storage.Get(), kMainPass), 1);
    EXPECT_EQ(StoredBytesOf(read, StoredTextWhich::kMain), bytes);
    EXPECT_EQ(StoredWordsOf(read, StoredTextWhich::kMain), words);
    EXPECT_EQ(read.Text(StoredTextWhich::kMain).length, 5u);
    EXPECT_EQ(read.MeasuredTextLength(), 5u);
}

// Saving an empty text over an earlier save must delete the old streams, the added text's among
// them; otherwise the next load would bring the earlier text back.
TEST(StoredTexts, EmptyTextLeavesNoStreamsNotEvenEarlierOnes) {
    const auto storage = NewStoredTextStorage();
    for (const uint16_t kind : {record_stream_kind::kStoredTextBytes, record_stream_kind::kStoredTextWords,
                                record_stream_kind::kStoredTextRuns, record_stream_kind::kAddedTextBytes}) {
        PutStoredStream(storage.Get(), kind, StoredU32Stream({1}));
    }
    CStoredTexts texts;
    ASSERT_NE(texts.PrepareTextBuffers(StoredTextWhich::kMain), nullptr);
    EXPECT_EQ(texts.WriteTextBytes(storage.Get()), 1);
    EXPECT_EQ(texts.WriteTextWords(storage.Get()), 1);
    for (const uint16_t kind : {record_stream_kind::kStoredTextBytes, record_stream_kind::kStoredTextWords,
                                record_stream_kind::kStoredTextRuns, record_stream_kind::kAddedTextBytes}) {
        EXPECT_FALSE(OpenRecordStream(storage.Get(), RecordStreamId::OfKind(kind))) << kind;
    }
    // With all of these streams gone, reading still succeeds and gives an empty text.
    ASSERT_EQ(texts.ReadMainText(storage.Get(), kMainPass), 1);
    EXPECT_EQ(texts.Text(StoredTextWhich::kMain).ByteCount(), 0u);
}

// The main text's run lengths are 32 bits wide, so 70000 equal words stay one run. The footnote
// record has 16-bit counts and splits them at 32767: 32767 + 32767 + 4466 = 70000.
TEST(StoredTexts, LongRunIsOneStreamRunButSplitInTheFootnoteRecord) {
    const auto storage = NewStoredTextStorage();
    CStoredTexts written;
    const std::vector<uint8_t> bytes(70000, 'x');
    const std::vector<uint32_t> words(70000, kStoredWordB);
    SetStoredText(written, StoredTextWhich::kMain, bytes, words);
    SetStoredText(written, StoredTextWhich::kFootnote, bytes, words);
    ASSERT_EQ(written.WriteTextWords(storage.Get()), 1);
    EXPECT_EQ(StoredStreamBytes(storage.Get(), record_stream_kind::kStoredTextRuns), StoredU32Stream({70000}));

    ASSERT_TRUE(written.HasFootnoteText(kMainPass));
    // The same object holds footnote text, yet the frame pass reports none, so the answer depends
    // on the pass as well as on the buffers.
    EXPECT_FALSE(written.HasFootnoteText(RecordPass{record_pass_kind::kFrame}));
    {
        // The inner block releases the writing stream before the same stream is opened for reading
        // below.
        const auto stream = CreateRecordStream(storage.Get(), RecordStreamId::OfKind(record_stream_kind::kDocumentRecords));
        ASSERT_TRUE(stream);
        ASSERT_EQ(WriteRecordList(stream.Get(),
                                  [&](plat::IStream* out, uint32_t* total) {
                                      const auto bytesWriter = [&](plat::IStream* s, uint32_t* length) {
                                          return written.WriteFootnoteTextBytes(s, length);
                                      };
                                      const auto wordsWriter = [&](plat::IStream* s, uint32_t* length) {
                                          return written.WriteFootnoteTextWords(s, length);
                                      };
                                      const int32_t code = WriteRecord(out, document_record_tag::kFootnoteTextBytes, bytesWriter, total);
                                      // The second record is written only if the first returned 1;
                                      // any other code is passed out as the result of the whole
                                      // list. The bytes come first because the words are checked
                                      // against them on reading.
                                      return code != 1 ? code : WriteRecord(out, document_record_tag::kFootnoteTextRuns, wordsWriter, total);
                                  }),
                  1);
    }
    const auto stream = OpenRecordStream(storage.Get(), RecordStreamId::OfKind(record_stream_kind::kDocumentRecords));
    ASSERT_TRUE(stream);

    CStoredTexts read;
    std::vector<uint16_t> runCounts;
    ASSERT_EQ(ReadRecordList(stream.Get(),
                             [&](plat::IStream* in, uint16_t tag, uint32_t length) {
                                 if (tag == document_record_tag::kFootnoteTextBytes) return read.ReadFootnoteTextBytes(in, tag, length);
                                 std::vector<uint8_t> body(length);
                                 EXPECT_EQ(ReadRecordBytes(in, body), 1);
                                 // An entry is 6 bytes, a 32-bit word and then a 16-bit count, so
                                 // the counts lie at offsets 4, 10, 16 and so on.
                                 for (size_t at = 4; at < body.size(); at += 6) {
                                     runCounts.push_back(plat::LoadLittle<uint16_t>(body.data() + at));
                                 }
                                 // Collecting the counts has used up the record, so the stream
                                 // goes back to the record's start for the real reader. The length
                                 // is widened to a signed 64-bit value before the minus; negated
                                 // as uint32_t it would wrap to a large move forward.
                                 EXPECT_FALSE(plat::Failed(in->Seek(-int64_t{length}, plat::STREAM_SEEK_CUR, nullptr)));
                                 return read.ReadFootnoteTextWords(in, tag, length);
                             }),
              1);
    EXPECT_EQ(runCounts, (std::vector<uint16_t>{32767, 32767, 4466}));
    EXPECT_EQ(StoredBytesOf(read, StoredTextWhich::kFootnote), bytes);
    EXPECT_EQ(StoredWordsOf(read, StoredTextWhich::kFootnote), words);
}

// The text has two bytes and the record asks for a run of three words. The whole record is
// refused, and not even the two words that would fit are kept.
TEST(StoredTexts, FootnoteWordsPastItsBytesAreRefused) {
    CStoredTexts texts;
    SetStoredText(texts, StoredTextWhich::kFootnote, {'a', 'b'}, {});
    const auto storage = NewStoredTextStorage();
    std::vector<uint8_t> body;
    plat::LittleEndianAppender out(body);
    out.Append<uint32_t>(kStoredWordA);
    out.Append<uint16_t>(3);
    // The body goes in without a length prefix, because a record reader is given the length as an
    // argument, here 4 + 2 = 6.
    PutStoredStream(storage.Get(), 0x20, body);
    const auto stream = OpenRecordStream(storage.Get(), RecordStreamId::OfKind(0x20));
    EXPECT_EQ(texts.ReadFootnoteTextWords(stream.Get(), document_record_tag::kFootnoteTextRuns, 6), -2);
    EXPECT_EQ(texts.Text(StoredTextWhich::kFootnote).WordCount(), 0u);
}

// One set of the three simple-form streams with the expected return code. The length is compared
// with both the text's length field and its byte count, and is 0 for the refused cases.
struct SimpleFormCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> values;
    std::vector<uint8_t> runs;
    int32_t result;
    uint32_t length;
};

TEST(StoredTexts, SimpleFormIsCheckedAgainstItsStreams) {
    std::vector<uint8_t> pastEnd = StoredByteStream({'a', 'b'});
    // The total for two bytes is 6. Raising its low byte to 7 claims one byte more than the stream
    // holds.
    pastEnd[0] = 7;
    // The bytes decide how much is needed. Runs 2 + 1 cover three bytes, so a third value is left
    // over without harm; runs 1 + 1 cover only two and are refused, although there are enough
    // values.
    const SimpleFormCase cases[] = {
        {"extra value is ignored when the runs cover the bytes", StoredByteStream({1, 2, 3}), StoredU32Stream({7, 9, 11}),
         StoredU32Stream({2, 1}), 1, 3},
        {"extra run count is ignored", StoredByteStream({1, 2, 3}), StoredU32Stream({7}), StoredU32Stream({3, 5}), 1, 3},
        {"runs that fall short of the bytes", StoredByteStream({1, 2, 3}), StoredU32Stream({7, 9, 11}), StoredU32Stream({1, 1}), -2, 0},
        {"a run far past the bytes is refused before it is expanded", StoredByteStream({1}), StoredU32Stream({7}),
         StoredU32Stream({0xFFFFFFFF}), -2, 0},
        {"a total length past the stream", pastEnd, StoredU32Stream({7}), StoredU32Stream({2}), -2, 0},
        {"three empty streams", StoredByteStream({}), StoredU32Stream({}), StoredU32Stream({}), 1, 0},
    };
    for (const SimpleFormCase& c : cases) {
        // Every case gets new storage and a new object, so no stream or text of one case can
        // affect the next.
        const auto storage = NewStoredTextStorage();
        PutStoredStream(storage.Get(), record_stream_kind::kStoredTextBytes, c.bytes);
        PutStoredStream(storage.Get(), record_stream_kind::kStoredTextWords, c.values);
        PutStoredStream(storage.Get(), record_stream_kind::kStoredTextRuns, c.runs);
        CStoredTexts texts;
        EXPECT_EQ(texts.ReadMainText(storage.Get(), kMainPass), c.result) << c.name;
        EXPECT_EQ(texts.Text(StoredTextWhich::kMain).length, c.length) << c.name;
        EXPECT_EQ(texts.Text(StoredTextWhich::kMain).ByteCount(), c.length) << c.name;
    }
}

// The three simple streams would load as one byte on their own. An added-text stream without its
// words changes that: the read still returns 1, but the text stays empty.
TEST(StoredTexts, AddedTextWithoutItsWordsIsNoStoredText) {
    const auto storage = NewStoredTextStorage();
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextBytes, StoredByteStream({1}));
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextWords, StoredU32Stream({7}));
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextRuns, StoredU32Stream({1}));
    PutStoredStream(storage.Get(), record_stream_kind::kAddedTextBytes, StoredByteStream({2}));
    CStoredTexts texts;
    EXPECT_EQ(texts.ReadMainText(storage.Get(), kMainPass), 1);
    EXPECT_EQ(texts.Text(StoredTextWhich::kMain).ByteCount(), 0u);
}

using StoredSeg = StoredTextSegment;
constexpr auto kFromMain = StoredTextSource::kMain;
constexpr auto kFromAdded = StoredTextSource::kAdded;

// The edit {2, 1, 0, 3} replaces one main segment at index 2 by three added ones from index 0. An
// offset is the sum of the lengths before it in the segment's own source, with replaced segments
// counted: main segment 3 starts at 1 + 2 + 3 = 6 although segment 2 is dropped.
TEST(StoredTextSegments, EditReplacesMainSegmentsByAddedOnes) {
    std::vector<StoredTextSegment> list;
    const std::vector<uint16_t> main{1, 2, 3, 4, 5};
    const std::vector<uint16_t> added{10, 20, 30};
    ASSERT_EQ(BuildSegmentList(main, std::vector<SegmentEdit>{{2, 1, 0, 3}}, added, list), 1);
    EXPECT_EQ(list, (std::vector<StoredSeg>{{kFromMain, 0, 1}, {kFromMain, 1, 2}, {kFromAdded, 0, 10}, {kFromAdded, 10, 20},
                                       {kFromAdded, 30, 30}, {kFromMain, 6, 4}, {kFromMain, 10, 5}}));

    // Indexes are checked against tables of five main and three added segments: 2 + 2 passes 3,
    // and 4 + 2 passes 5. The third case stays within the table each time but inserts six segments
    // from a table of three, so repeated edits cannot make the list grow without limit.
    const struct {
        const char* name;
        std::vector<SegmentEdit> edits;
    } refused[] = {
        {"added segments past the table", {{0, 0, 2, 2}}},
        {"replaced segments past the table", {{4, 2, 0, 1}}},
        {"the same added segments inserted again and again", {{0, 0, 0, 3}, {1, 0, 0, 3}}},
        {"an edit behind the one before", {{3, 0, 0, 1}, {1, 0, 1, 1}}},
    };
    for (const auto& c : refused) EXPECT_EQ(BuildSegmentList(main, c.edits, added, list), -2) << c.name;
}

// Segment 2 of the main text, 'c', gives way to X, Y and Z. The main words expand to 7, 7, 7, 9,
// 9, and the word of 'c' is dropped with its byte. The added text has one word for each byte and
// no runs.
TEST(StoredTextSegments, EditedFormJoinsMainAndAddedTextWithTheirWords) {
    const auto storage = NewStoredTextStorage();
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextBytes, StoredByteStream({'a', 'b', 'c', 'd', 'e'}));
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextWords, StoredU32Stream({7, 9}));
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextRuns, StoredU32Stream({3, 2}));
    PutStoredStream(storage.Get(), record_stream_kind::kAddedTextBytes, StoredByteStream({'X', 'Y', 'Z'}));
    PutStoredStream(storage.Get(), record_stream_kind::kAddedTextWords, StoredU32Stream({100, 101, 102}));
    PutStoredStream(storage.Get(), record_stream_kind::kMainSegments, SegmentTableStream({1, 1, 1, 1, 1}));
    PutStoredStream(storage.Get(), record_stream_kind::kEditList, EditListStream({{2, 1, 0, 3}}));
    PutStoredStream(storage.Get(), record_stream_kind::kAddedSegments, SegmentTableStream({1, 1, 1}));

    CStoredTexts texts;
    ASSERT_EQ(texts.ReadMainText(storage.Get(), kMainPass), 1);
    EXPECT_EQ(StoredBytesOf(texts, StoredTextWhich::kMain), (std::vector<uint8_t>{'a', 'b', 'X', 'Y', 'Z', 'd', 'e'}));
    EXPECT_EQ(StoredWordsOf(texts, StoredTextWhich::kMain), (std::vector<uint32_t>{7, 7, 100, 101, 102, 9, 9}));

    // A main segment from offset 2 of length 2 takes the end of one run and the start of the next.
    PutStoredStream(storage.Get(), record_stream_kind::kMainSegments, SegmentTableStream({2, 2, 1}));
    // Both edits add nothing and so only delete, the first segment and the last. What is left is
    // offsets 2 and 3, whose words are 7 and 9.
    PutStoredStream(storage.Get(), record_stream_kind::kEditList, EditListStream({{0, 1, 0, 0}, {2, 1, 0, 0}}));
    ASSERT_EQ(texts.ReadMainText(storage.Get(), kMainPass), 1);
    EXPECT_EQ(StoredWordsOf(texts, StoredTextWhich::kMain), (std::vector<uint32_t>{7, 9}));

    // Runs that end before the main segments do: the word count falls short.
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextRuns, StoredU32Stream({3}));
    // One run of 3 covers offsets 0 to 2, so the segment from offset 2 finds one of its two words.
    EXPECT_EQ(texts.ReadMainText(storage.Get(), kMainPass), -7);
    PutStoredStream(storage.Get(), record_stream_kind::kStoredTextRuns, StoredU32Stream({1, 1}));
    // Runs 1 + 1 end at offset 2, just where the remaining segment starts. It finds no word at
    // all, which has a code of its own, apart from the shortfall above.
    EXPECT_EQ(texts.ReadMainText(storage.Get(), kMainPass), kStoredTextSegmentPastRuns);
    ASSERT_EQ(DeleteRecordStream(storage.Get(), RecordStreamId::OfKind(record_stream_kind::kEditList)), plat::S_OK);
    // The segment tables and the added text are still stored, so losing the edit list is an error
    // and the read does not fall back to the simple form.
    EXPECT_EQ(texts.ReadMainText(storage.Get(), kMainPass), -32);
    // This object held two bytes after the successful read above, so a failed read must also clear
    // the text from before.
    EXPECT_EQ(texts.Text(StoredTextWhich::kMain).ByteCount(), 0u);
}

}  // namespace
}  // namespace vlk
