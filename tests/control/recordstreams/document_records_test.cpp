/*
 * Checks the stream of document-wide records through whole save and load passes of the record
 * serializer. A test puts raw records into the fixture's storage or lets a writing pass produce
 * them, then looks at return codes, stored records, kept bodies or the note table. The serializers
 * of a test work on the same storage, so a later reader sees what an earlier writer left there. A
 * kept body has two states that must be told apart: absent, and present without fields.
 */
#include "control/recordstreams/document_records.h"

#include <gtest/gtest.h>

#include <array>

#include "control/links/note_table.h"
#include "control/records/record_fields.h"
#include "control/recordstreams/chain_record.h"
#include "platform/util/byte_order.h"
#include "tests/control/recordstreams/record_serializer_fixture.h"

namespace vlk::record_serializer_test {
namespace {

namespace tag = document_record_tag;
constexpr uint16_t kDocumentRecords = record_stream_kind::kDocumentRecords;

// A record body of one field of unit size 1 holding the bytes.
std::vector<uint8_t> OneFieldBody(std::vector<uint8_t> data) {
    // The body is a field count of 1, one descriptor and then the data. The descriptor holds the
    // unit size in its first word and the data length six bytes in; its other bytes stay zero from
    // the vector.
    std::vector<uint8_t> body(2 + kRecordFieldDescriptorSize);
    plat::StoreLittle<uint16_t>(body.data(), 1);
    plat::StoreLittle<uint16_t>(body.data() + 2, 1);
    plat::StoreLittle<uint32_t>(body.data() + 8, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

using DocumentRecordsTest = SerializerFixture;

TEST_F(DocumentRecordsTest, AChainOfOneIsTwoLinkedEntriesWrittenOnlyUnderTheEarlierCodes) {
    for (const int32_t formatCode : {3, 4}) {
        auto serializer = Serializer(QuietSteps(), true, formatCode);
        serializer->SetChainCount(1);
        ASSERT_EQ(serializer->WriteAll(), 1);
        // Writing leaves the count at 0 under both format codes, also where no record results.
        EXPECT_EQ(serializer->ChainCount(), 0);
        const std::vector<StoredRecord> records = Records(kDocumentRecords);
        if (formatCode == 4) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].tag, document_record_tag::kChain);
        auto buffer = plat::GrowableBuffer::Create();
        ASSERT_TRUE(buffer->Insert(0, records[0].body));
        CRecordFields body;
        ASSERT_EQ(body.Attach(buffer.get(), true), 1);
        ASSERT_EQ(body.FieldCount(), 2);
        // Word 0 is the next entry and word 1 the previous one, with -1 for none: entry 0 points
        // on to 1, and entry 1 back to 0. Word 3 equals the entry's own index.
        const std::array<std::array<int16_t, 4>, 2> expected{{{1, -1, 0x10, 0}, {-1, 0, 0x10, 1}}};
        for (uint16_t field = 0; field < 2; ++field) {
            std::array<uint8_t, kChainEntrySize> entry{};
            ASSERT_EQ(body.GetField(field, 0, kChainEntrySize, entry), kChainEntrySize);
            for (size_t word = 0; word < 4; ++word) {
                EXPECT_EQ(plat::LoadLittle<int16_t>(entry.data() + 2 * word), expected[field][word]) << field << word;
            }
            EXPECT_EQ(std::count(entry.begin() + 8, entry.end(), 0), 8);
        }
    }
}

TEST_F(DocumentRecordsTest, NothingToWriteRemovesTheStreamAndNoStreamReadsAsNoRecords) {
    // The stream has to exist beforehand, or the check that saving nothing removes it would pass
    // by itself.
    WriteRecords(kDocumentRecords, {{tag::kLayoutBoxes, OneFieldBody({1, 2})}});
    ASSERT_EQ(Serializer(QuietSteps(), true)->WriteAll(), 1);
    EXPECT_FALSE(HasStream(kDocumentRecords));

    auto reader = Serializer(QuietSteps(), false);
    ASSERT_EQ(reader->ReadAll(), 1);
    EXPECT_FALSE(reader->FrameBodies().LayoutBoxes().Exists());
}

TEST_F(DocumentRecordsTest, KeptBodiesTravelWholeAndFramePicturesComeBackToo) {
    const std::vector<StoredRecord> written{{tag::kLayoutBoxes, OneFieldBody({1, 2, 3})},
                                            {tag::kFrameDocuments, OneFieldBody({4})},
                                            {tag::kFramePictures, OneFieldBody({5, 6})},
                                            {tag::kMergeFields, {0, 0}}};
    WriteRecords(kDocumentRecords, written);
    auto reader = Serializer(QuietSteps(), false);
    ASSERT_EQ(reader->ReadAll(), 1);
    EXPECT_EQ(reader->FrameBodies().FramePictures().Fields().FieldCount(), 1);
    // A record with zero fields is still present. Exists is what tells it from a record that was
    // not in the stream.
    EXPECT_TRUE(reader->FrameBodies().MergeFields().Exists());
    EXPECT_EQ(reader->FrameBodies().MergeFields().Fields().FieldCount(), 0);

    auto writer = Serializer(QuietSteps(), true);
    for (const uint16_t kept : {tag::kLayoutBoxes, tag::kFrameDocuments, tag::kFramePictures, tag::kMergeFields}) {
        ASSERT_EQ(CopyKeptBody(*reader->FrameBodies().BodyOfTag(kept), *writer->FrameBodies().BodyOfTag(kept)), 1);
    }
    ASSERT_EQ(writer->WriteAll(), 1);
    // An empty kept body is a 6-byte record with no body.
    std::vector<StoredRecord> expected = written;
    expected.back().body.clear();
    // The comparison covers order as well as content, so the records must come out in the order in
    // which they were put in.
    EXPECT_EQ(Records(kDocumentRecords), expected);
    auto again = Serializer(QuietSteps(), false);
    ASSERT_EQ(again->ReadAll(), 1);
    EXPECT_TRUE(again->FrameBodies().MergeFields().Exists());
    EXPECT_EQ(again->FrameBodies().MergeFields().Fields().FieldCount(), 0);
}

TEST_F(DocumentRecordsTest, RecordsOfAFramePassAndOfTablesNotJoinedYet) {
    struct Case {
        uint16_t tag;
        int32_t passKind;
        int32_t read;
    };
    // The cases share one small body, so the outcome depends on tag and pass alone. The
    // named-range names show it: passed over with 1 in a frame pass, but -7 in the main pass. The
    // unknown tag 0x4999 does no harm to the load, while the tables that are not joined give -32.
    const std::vector<uint8_t> body = OneFieldBody({1});
    for (const Case c : {Case{tag::kChain, record_pass_kind::kMain, 1}, Case{0x4999, record_pass_kind::kMain, 1},
                         Case{tag::kNamedRangeNames, record_pass_kind::kFrame, 1},
                         Case{tag::kNamedRangeItems, record_pass_kind::kFrame, 1},
                         Case{tag::kNamedRangeNames, record_pass_kind::kMain, -7},
                         Case{tag::kPageStyles, record_pass_kind::kMain, -32},
                         Case{tag::kNumberingLinks, record_pass_kind::kFrame, -32}}) {
        WriteRecords(kDocumentRecords, {{c.tag, body}});
        auto reader = Serializer(QuietSteps(), false, 3, c.passKind);
        EXPECT_EQ(reader->ReadAll(), c.read) << std::hex << c.tag;
        EXPECT_FALSE(reader->FrameBodies().LayoutBoxes().Exists());
    }
}

TEST_F(DocumentRecordsTest, ABrokenKeptBodyIsKeptEmpty) {
    std::vector<uint8_t> broken = OneFieldBody({1, 2, 3});
    // The descriptor still announces three bytes while only two are left. The load goes on and
    // returns 1, and the damaged body counts as present without fields.
    broken.pop_back();
    WriteRecords(kDocumentRecords, {{tag::kLayoutBoxes, broken}});
    auto reader = Serializer(QuietSteps(), false);
    EXPECT_EQ(reader->ReadAll(), 1);
    EXPECT_TRUE(reader->FrameBodies().LayoutBoxes().Exists());
    EXPECT_EQ(reader->FrameBodies().LayoutBoxes().Fields().FieldCount(), 0);
}

TEST_F(DocumentRecordsTest, NotesAreWrittenFromTheTableAndReachItOnlyWhenTheLoadFinishes) {
    CNoteTable notes;
    ASSERT_GE(notes.AddNote(u"a"), 0);
    ASSERT_EQ(notes.SetText(0, u"first note"), 1);
    RecordSerializerDocument document;
    document.frames = [this] { return &frames_; };
    document.notes = [&notes](bool) { return &notes; };
    CRecordSerializer writer(document, QuietSteps());
    RecordPass pass;
    pass.kind = record_pass_kind::kMain;
    pass.saving = true;
    writer.Setup(pass, storage_.Get());
    ASSERT_EQ(writer.WriteAll(), 1);
    const std::vector<StoredRecord> records = Records(kDocumentRecords);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].tag, tag::kNotes);

    CNoteTable loaded;
    // The callback is swapped before the reader is constructed, so that the loaded notes go to a
    // table of their own and not back into the source.
    document.notes = [&loaded](bool) { return &loaded; };
    CRecordSerializer reader(document, QuietSteps());
    pass.saving = false;
    reader.Setup(pass, storage_.Get());
    ASSERT_EQ(reader.ReadAll(), 1);
    // ReadAll has taken in the notes but not handed them over, so a load that stops before
    // FinishLoad leaves the table as it was.
    EXPECT_EQ(loaded.Count(), 0u);
    ASSERT_EQ(reader.FinishLoad(), 1);
    ASSERT_NE(loaded.Find(0), nullptr);
    EXPECT_EQ(loaded.Find(0)->text, u"first note");
}

}  // namespace
}  // namespace vlk::record_serializer_test
