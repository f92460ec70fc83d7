/*
 * Checks that the names and items of a CNamedRangeTable travel through the document records in the
 * main pass and are left alone in a frame pass. A fixture fills one table, saves it through a
 * CRecordSerializer and hands out the stored records; the tests load these, or damaged copies,
 * into a fresh table. Items are found again by their field number, which counts the items written
 * across all names and not their places in the table.
 */
#include <gtest/gtest.h>

#include "control/links/named_range_table.h"
#include "control/recordstreams/document_records.h"
#include "tests/control/recordstreams/record_serializer_fixture.h"

namespace vlk::record_serializer_test {
namespace {

namespace tag = document_record_tag;
constexpr uint16_t kNamedRangeDocumentRecords = record_stream_kind::kDocumentRecords;

// Supplies serializers over a table of the test's choice, all working on the storage of the base
// fixture. Saving and loading therefore share their streams, and a test can rewrite the records in
// between.
class NamedRangeRecordsTest : public SerializerFixture {
protected:
    // A serializer whose document has the table; `asked` counts the times the table is fetched
    // with creation.
    std::unique_ptr<CRecordSerializer> SerializerOver(CNamedRangeTable& table, bool saving,
                                                      int32_t passKind = record_pass_kind::kMain) {
        RecordSerializerDocument document;
        document.frames = [this] { return &frames_; };
        // The table is captured by reference, so it must outlive the serializer.
        document.namedRanges = [this, &table](bool create) {
            if (create) ++asked;
            return &table;
        };
        auto serializer = std::make_unique<CRecordSerializer>(std::move(document), QuietSteps());
        RecordPass pass;
        pass.kind = passKind;
        pass.formatCode = 3;
        pass.saving = saving;
        serializer->Setup(pass, storage_.Get());
        return serializer;
    }

    // Two names; the first with an item of kind 2, a free place, an item with one field gone and
    // subtype 3, and an item of subtype 4 (never written).
    void FillSaved() {
        // The four places of the first name cover what the writer must tell apart. Places 0 and 2
        // are written; place 1 is freed by deleting its field twice, the first call taking one end
        // and the second the rest; place 3 is left out for its subtype. With the item of the
        // second name this makes three item fields.
        ASSERT_EQ(saved.Init(nullptr), 1);
        const uint16_t first = saved.FindOrAddName(u"見出し", true);
        const uint16_t second = saved.FindOrAddName(u"end", true);
        ASSERT_EQ(saved.AddItem(first, {2, 0}), 0);
        ASSERT_EQ(saved.AddItem(first, {0, 0}), 1);
        ASSERT_EQ(saved.AddItem(first, {0, NamedRangeItem::kOneFieldGone | NamedRangeItem::kSubtype3}), 2);
        ASSERT_EQ(saved.AddItem(first, {3, NamedRangeItem::kSubtype4}), 3);
        ASSERT_EQ(saved.FieldDeleted(first, 1), 0);
        ASSERT_EQ(saved.FieldDeleted(first, 1), 0);  // place 1 is free now
        ASSERT_EQ(saved.AddItem(second, {4, 0}), 0);
    }

    std::vector<StoredRecord> SavedRecords() {
        auto writer = SerializerOver(saved, true);
        // PrepareSave comes before WriteAll, and the records are then read back from the storage
        // as they were stored.
        EXPECT_EQ(writer->PrepareSave(), 1);
        EXPECT_EQ(writer->WriteAll(), 1);
        return Records(kNamedRangeDocumentRecords);
    }

    CNamedRangeTable saved;
    int asked = 0;
};

TEST_F(NamedRangeRecordsTest, NamesAndItemsComeBackThroughTheirRecordFields) {
    FillSaved();
    const std::vector<StoredRecord> records = SavedRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tag, tag::kNamedRangeNames);
    EXPECT_EQ(records[1].tag, tag::kNamedRangeItems);

    CNamedRangeTable loaded;
    ASSERT_EQ(loaded.Init(nullptr), 1);
    ASSERT_EQ(SerializerOver(loaded, false)->ReadAll(), 1);
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(loaded.Find(loaded.Index()[0])->name, u"見出し");
    EXPECT_EQ(loaded.Find(loaded.Index()[1])->name, u"end");

    // Item fields in write order: the kind-2 item, the one-field item, then the second name's.
    struct Expected {
        uint16_t field;
        size_t name;
        uint16_t kind;
        uint16_t flags;
    };
    // Field 2 is the item from place 2, as the free place 1 used up no number, and field 3 already
    // belongs to the second name.
    for (const Expected e : {Expected{1, 0, 2, 0},
                             Expected{2, 0, 0, NamedRangeItem::kOneFieldGone | NamedRangeItem::kSubtype3},
                             Expected{3, 1, 4, 0}}) {
        uint16_t id = 0;
        uint16_t item = 0;
        ASSERT_EQ(loaded.ResolveItemForRecord(e.field, id, item), 1) << e.field;
        EXPECT_EQ(id, loaded.Index()[e.name]);
        const NamedRangeItem value = loaded.Find(id)->Items()[item];
        EXPECT_EQ(value.kind, e.kind) << e.field;
        EXPECT_EQ(value.flags, e.flags) << e.field;
    }
    uint16_t id = 0;
    uint16_t item = 0;
    EXPECT_EQ(loaded.ResolveItemForRecord(4, id, item), -2);  // the subtype-4 item was left out
}

TEST_F(NamedRangeRecordsTest, AFramePassNeitherWritesNorReadsThem) {
    FillSaved();
    const std::vector<StoredRecord> records = SavedRecords();
    auto frameWriter = SerializerOver(saved, true, record_pass_kind::kFrame);
    ASSERT_EQ(frameWriter->WriteAll(), 1);
    EXPECT_FALSE(HasStream(kNamedRangeDocumentRecords));

    WriteRecords(kNamedRangeDocumentRecords, records);
    CNamedRangeTable untouched;
    ASSERT_EQ(SerializerOver(untouched, false, record_pass_kind::kFrame)->ReadAll(), 1);
    // The count covers the whole test, so it also shows that neither of the two saves asked for
    // the table to be created.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(untouched.Count(), 0u);
}

// A failed load must not leave a half-filled table. Each case starts with the name "kept" under id
// 1 and must end with just that name and no item numbers to resolve. The cases are a names body
// cut by one byte, one with a wrong entry length, one too short for a field count, and an items
// body cut by one byte.
TEST_F(NamedRangeRecordsTest, ABrokenBodyLeavesTheTableAsItWas) {
    FillSaved();
    const std::vector<StoredRecord> records = SavedRecords();
    ASSERT_EQ(records.size(), 2u);
    std::vector<uint8_t> cut = records[0].body;
    cut.pop_back();
    // The last name field one byte short: a consistent body with a wrong entry length.
    std::vector<uint8_t> shortEntry = cut;
    // After the two-byte field count come ten bytes for each descriptor, so the third one, for the
    // second name, starts at 22. Its length, six bytes in, is set to match the shortened data, so
    // the body itself reads well and the entry size is what fails.
    const size_t lastDescriptor = 2 + 10 * 2;
    shortEntry[lastDescriptor + 6] = 37;
    struct Case {
        std::vector<StoredRecord> records;
        int32_t read;
    };
    for (const Case& c : {Case{{{tag::kNamedRangeNames, cut}}, -2},
                          Case{{{tag::kNamedRangeNames, shortEntry}}, CNamedRangeTable::kWrongFieldLength},
                          Case{{{tag::kNamedRangeNames, {1}}}, -2},
                          Case{{{tag::kNamedRangeItems, {records[1].body.begin(), records[1].body.end() - 1}}}, -2}}) {
        WriteRecords(kNamedRangeDocumentRecords, c.records);
        CNamedRangeTable loaded;
        ASSERT_EQ(loaded.Init(nullptr), 1);
        ASSERT_EQ(loaded.FindOrAddName(u"kept", true), 1);
        EXPECT_EQ(SerializerOver(loaded, false)->ReadAll(), c.read);
        ASSERT_EQ(loaded.Count(), 1u);
        EXPECT_EQ(loaded.Find(1)->name, u"kept");
        uint16_t id = 0;
        uint16_t item = 0;
        EXPECT_EQ(loaded.ResolveItemForRecord(1, id, item), -2);
    }
}

}  // namespace
}  // namespace vlk::record_serializer_test
