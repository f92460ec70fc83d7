/*
 * Drives the record serializer over a memory storage, mostly with quiet steps of which a test
 * swaps a few for its own, to show the order in which a pass visits the streams, which streams it
 * passes over and which result codes stop it. The storage belongs to the fixture, so what one
 * serializer saves a later one in the same test reads, and streams of earlier saves stay there.
 * The fixture's helper takes the steps by value, so a change to them counts from the next
 * serializer on. The last tests cover the style import and the special style numbers.
 */
#include "control/recordstreams/record_serializer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/control/recordstreams/record_serializer_fixture.h"

namespace vlk::record_serializer_test {
namespace {

namespace kind = record_stream_kind;

// A table step whose write writes one byte or answers the code.
void SetTable(RecordSerializerSteps& steps, uint16_t tableKind, bool hasEntries, int32_t writeResult) {
    // A kind that no table has leaves the steps as they were, without an error.
    for (RecordTableStream& table : steps.tables) {
        if (table.kind != tableKind) continue;
        table.hasEntries = [hasEntries] { return hasEntries; };
        table.write = [writeResult](plat::IStream* stream) {
            // Any code but 1 is answered before a byte is written.
            if (writeResult != 1) return writeResult;
            const uint8_t byte = 1;
            return WriteRecordBytes(stream, {&byte, 1});
        };
    }
}

using RecordSerializerTest = SerializerFixture;

TEST_F(RecordSerializerTest, StepsNotJoinedYetAnswerNotImplementedAndWriteNothing) {
    EXPECT_EQ(Serializer(NotBuiltRecordSteps(), true)->WriteAll(), -32);
    EXPECT_EQ(Serializer(NotBuiltRecordSteps(), true)->PrepareSave(), -32);
    EXPECT_EQ(Serializer(NotBuiltRecordSteps(), false)->ReadAll(), -32);
    for (const uint16_t k : {kind::kSettings, kind::kStoredTextBytes, kind::kDocumentRecords, kind::kGroupingFiles}) {
        EXPECT_FALSE(HasStream(k)) << k;
    }
    // A table that has not joined has no entries, but a stream of it is not read as empty.
    RecordSerializerSteps steps = QuietSteps();
    // Slot 0 belongs to the frame table. With the unjoined step in it the first save succeeds, and
    // only the second one, through SetTable, creates the stream. The read then finds that stream,
    // reaches the unjoined read step and gets -32.
    steps.tables[0] = NotBuiltRecordSteps().tables[0];
    EXPECT_EQ(Serializer(steps, true)->WriteAll(), 1);
    SetTable(steps, kind::kFrameTable, true, 1);
    ASSERT_EQ(Serializer(steps, true)->WriteAll(), 1);
    steps.tables[0] = NotBuiltRecordSteps().tables[0];
    EXPECT_EQ(Serializer(steps, false)->ReadAll(), -32);
}

TEST_F(RecordSerializerTest, AnEmptyTableNeitherCreatesNorRemovesItsStream) {
    RecordSerializerSteps steps = QuietSteps();
    ASSERT_EQ(Serializer(steps, true)->WriteAll(), 1);
    EXPECT_FALSE(HasStream(kind::kFrameTable));
    SetTable(steps, kind::kFrameTable, true, 1);
    ASSERT_EQ(Serializer(steps, true)->WriteAll(), 1);
    ASSERT_TRUE(HasStream(kind::kFrameTable));
    // The storage still holds the stream of the save just before. A table that has become empty
    // leaves that stream standing, so a storage saved into twice can carry a table's older
    // contents.
    SetTable(steps, kind::kFrameTable, false, 1);
    ASSERT_EQ(Serializer(steps, true)->WriteAll(), 1);
    EXPECT_TRUE(HasStream(kind::kFrameTable));
}

TEST_F(RecordSerializerTest, OnlyTheFootnoteRuledObjectsMayFailWithoutStoppingTheSave) {
    struct Case {
        uint16_t failing;
        int32_t code;
        int32_t result;
        bool groupingWritten;
    };
    // The same -3 ends the save for the body's ruled objects and is swallowed for the footnotes'
    // ones. The last column tells whether the pass got beyond the tables, as the grouping files
    // are written after them.
    for (const Case c : {Case{kind::kFootnoteRuledObjects, -3, 1, true}, Case{kind::kBodyRuledObjects, -3, -3, false},
                         Case{kind::kFrameTable, -7, -7, false}, Case{kind::kFootnoteRuledObjects, -9, 1, true}}) {
        RecordSerializerSteps steps = QuietSteps();
        // Every table gets an entry to write, so the pass has to come to the failing one,
        // whichever it is.
        for (const RecordTableStream& table : NotBuiltRecordSteps().tables) SetTable(steps, table.kind, true, 1);
        SetTable(steps, c.failing, true, c.code);
        bool groupingWritten = false;
        steps.writeGroupingFiles = [&groupingWritten](plat::IStream*) {
            groupingWritten = true;
            // This answer does not count as a failure: the save still ends with 1.
            return kRecordNothingToWrite;
        };
        EXPECT_EQ(Serializer(steps, true)->WriteAll(), c.result) << c.failing << " " << c.code;
        EXPECT_EQ(groupingWritten, c.groupingWritten) << c.failing;
        if (c.code == kRecordNothingToWrite) EXPECT_FALSE(HasStream(c.failing));
    }
}

TEST_F(RecordSerializerTest, ReadAllVisitsTheStreamsInOrderAndSkipsMissingOnes) {
    RecordSerializerSteps steps = QuietSteps();
    // The save creates a stream for each table; without it the read steps below would have no
    // stream to be called for.
    for (const RecordTableStream& table : NotBuiltRecordSteps().tables) SetTable(steps, table.kind, true, 1);
    ASSERT_EQ(Serializer(steps, true)->WriteAll(), 1);
    std::vector<uint16_t> visited;
    for (RecordTableStream& table : steps.tables) {
        table.read = [&visited, k = table.kind](plat::IStream*) {
            visited.push_back(k);
            return 1;
        };
    }
    // Slot 2 is the object table. Its failure ends the pass with its own code, so just the two
    // kinds before it are in the list and the two after it are not.
    steps.tables[2].read = [](plat::IStream*) { return -2; };
    EXPECT_EQ(Serializer(steps, false)->ReadAll(), -2);
    EXPECT_EQ(visited, (std::vector<uint16_t>{kind::kFrameTable, kind::kEmbeddedObjects}));
    // With the stream gone, the step that answers -2 is no longer called, and the pass runs to its
    // end with 1.
    ASSERT_FALSE(plat::Failed(DeleteRecordStream(storage_.Get(), RecordStreamId::OfKind(kind::kObjectTable))));
    visited.clear();
    EXPECT_EQ(Serializer(steps, false)->ReadAll(), 1);
    EXPECT_EQ(visited, (std::vector<uint16_t>{kind::kFrameTable, kind::kEmbeddedObjects, kind::kBodyRuledObjects,
                                              kind::kFootnoteRuledObjects}));
}

TEST_F(RecordSerializerTest, WithoutAStorageOrAFrameTableThePassRefuses) {
    // Setup has not been called, so there is no storage: reading answers -2 and writing -3. The
    // empty document also has no frames callback, which shows only once Setup has supplied the
    // storage.
    CRecordSerializer serializer({}, QuietSteps());
    EXPECT_EQ(serializer.ReadAll(), -2);
    EXPECT_EQ(serializer.WriteAll(), -3);
    EXPECT_EQ(serializer.ReadStyleRecords(), -2);
    RecordPass pass;
    pass.kind = record_pass_kind::kMain;
    serializer.Setup(pass, storage_.Get());
    EXPECT_EQ(serializer.ReadAll(), record_result::kFrameDataMissing);
    EXPECT_EQ(serializer.CheckFramesForSave(), record_result::kFrameDataMissing);
}

TEST_F(RecordSerializerTest, TheStyleImportReadsItsTwoTagGroupsAndFailsTheSecondAsBadData) {
    // The stored order differs from the expected one. 0x3061 and 0x3141 form the first group and
    // 0x30A1 the second, so 0x3141 is read before 0x30A1 although it lies behind it; 0x3001 is in
    // neither group and is passed over.
    WriteRecords(kind::kSettings, {{0x3061, {1}}, {0x3001, {2}}, {0x30A1, {3}}, {0x3141, {4}}});
    RecordSerializerSteps steps = QuietSteps();
    std::vector<uint16_t> read;
    steps.readSettingsRecord = [&read](plat::IStream*, uint16_t tag, uint32_t) {
        read.push_back(tag);
        return 1;
    };
    RecordPass pass;
    pass.kind = record_pass_kind::kMain;
    pass.flagsCode = 3;
    auto serializer = Serializer(steps, false);
    // Setup runs a second time because the fixture's helper leaves flagsCode unset.
    serializer->Setup(pass, storage_.Get());
    ASSERT_EQ(serializer->ReadStyleRecords(), 1);
    EXPECT_EQ(read, (std::vector<uint16_t>{0x3061, 0x3141, 0x30A1}));

    // The step's -7 in the second group does not reach the caller, who gets -2.
    steps.readSettingsRecord = [](plat::IStream*, uint16_t tag, uint32_t) { return tag == 0x30A1 ? -7 : 1; };
    auto failing = Serializer(steps, false);
    failing->Setup(pass, storage_.Get());
    EXPECT_EQ(failing->ReadStyleRecords(), -2);
}

TEST_F(RecordSerializerTest, SpecialStylesAreMarkedOnSaveAndLookedUpOnceOnLoad) {
    auto saving = Serializer(QuietSteps(), true);
    // The index is 0xFFFE minus the id: 0xFFDF gives 31 and 0xFFF7 gives 7. 0xFFDE would give 32,
    // which is out of range, and is answered with 0 just as 0xFFFE is.
    EXPECT_EQ(saving->SpecialStyleIndex(0xFFDE), 0);
    EXPECT_EQ(saving->SpecialStyleIndex(0xFFFE), 0);
    EXPECT_EQ(saving->SpecialStyleIndex(0xFFDF), 31);
    // Index 31 is handed out but leaves no mark, unlike 7 and 1 below.
    EXPECT_FALSE(saving->IsSpecialStyleUsed(31));
    EXPECT_EQ(saving->SpecialStyleIndex(0xFFF7), 7);
    EXPECT_EQ(saving->SpecialStyleIndex(0xFFFD), 1);
    EXPECT_TRUE(saving->IsSpecialStyleUsed(7));
    EXPECT_TRUE(saving->IsSpecialStyleUsed(1));
    EXPECT_FALSE(saving->IsSpecialStyleUsed(2));

    int lookups = 0;
    RecordSerializerDocument document;
    document.specialTextStyle = [&lookups](uint16_t id) {
        ++lookups;
        // Index 1 asks for id 0xFFFD and gets 0xFD, index 20 asks for 0xFFEA and gets 0xEA, and
        // index 4 asks for 0xFFFA, the one that fails.
        return id == 0xFFFA ? -1 : int32_t{id} - 0xFF00;
    };
    CRecordSerializer loading(document, QuietSteps());
    EXPECT_EQ(loading.SpecialStyleId(0), -1);
    EXPECT_EQ(loading.SpecialStyleId(1), 0xFD);
    EXPECT_EQ(loading.SpecialStyleId(1), 0xFD);
    EXPECT_EQ(loading.SpecialStyleId(20), 0xEA);
    EXPECT_EQ(loading.SpecialStyleId(20), 0xEA);
    EXPECT_EQ(loading.SpecialStyleId(4), -1);
    EXPECT_EQ(loading.SpecialStyleId(32), -1);
    // Index 1 costs one lookup for two calls, index 20 two and index 4 one; indexes 0 and 32 are
    // refused without a lookup.
    EXPECT_EQ(lookups, 4);  // the first eight indexes are kept; a failed lookup is not

    const auto map = CRecordSerializer::NewIdMap(3);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(*map, (std::vector<int32_t>{-1, -1, -1}));
}

}  // namespace
}  // namespace vlk::record_serializer_test
