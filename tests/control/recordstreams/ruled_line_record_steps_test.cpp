// The serializer's streams of ruled-line object records: kinds 0x17 and 0x18 over the two lists.
#include "control/recordstreams/ruled_line_record_steps.h"

#include <gtest/gtest.h>

#include "tests/control/recordstreams/quiet_record_steps.h"
#include "tests/control/recordstreams/record_serializer_fixture.h"

namespace vlk::record_serializer_test {
namespace {

// The mark goes into all words, so the comparison after the load covers the whole record.
RuledLineRecord Marked(uint16_t mark) {
    RuledLineRecord record;
    record.words.fill(mark);
    return record;
}

using RuledLineRecordStepsTest = SerializerFixture;

TEST_F(RuledLineRecordStepsTest, BothListsTravelInTheirStreams) {
    CRuledLineRecords records;
    RecordSerializerSteps steps = QuietSteps();
    // The steps work on this very object, which the save empties and the load fills again, so it
    // has to outlive each serializer made from them.
    BindRuledLineRecordSteps(steps, records);

    ASSERT_EQ(records.AppendRecord(CRuledLineRecords::kMainList, Marked(1), 0), 1);
    ASSERT_EQ(Serializer(steps, true)->WriteAll(), 1);
    EXPECT_TRUE(HasStream(record_stream_kind::kBodyRuledObjects));
    EXPECT_FALSE(HasStream(record_stream_kind::kFootnoteRuledObjects));  // an empty list writes none
    // Because the list is empty here, the one record counted after the load can only have come
    // from the stream.
    EXPECT_EQ(records.Count(CRuledLineRecords::kMainList), 0) << "the pass empties the lists";

    ASSERT_EQ(Serializer(steps, false)->ReadAll(), 1);
    ASSERT_EQ(records.Count(CRuledLineRecords::kMainList), 1);
    RuledLineRecord read;
    ASSERT_EQ(records.GetRecord(CRuledLineRecords::kMainList, read, 0), 1);
    EXPECT_EQ(read, Marked(1));
    // The footnote stream was never created; the load passes over it and still succeeds.
    EXPECT_EQ(records.Count(CRuledLineRecords::kFootnoteList), 0);
}

}  // namespace
}  // namespace vlk::record_serializer_test
