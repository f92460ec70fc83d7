// Ruled-line object records: the streams of kinds 0x17/0x18, the object codec both ways, the
// export's collection and the import's restoring into the document's list.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "control/keisen/keisen_manager.h"
#include "control/recordstreams/ruled_line_object_codec.h"
#include "control/recordstreams/ruled_line_records.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/util/byte_order.h"
#include "tests/control/recordstreams/record_body_stream.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

// Record 2 holds the words 32 to 39. No two records used here share a word, so an exchanged word
// or record shows up in the comparison.
RuledLineRecord Numbered(uint16_t n) {
    RuledLineRecord record;
    for (uint16_t i = 0; i < 8; ++i) record.words[i] = static_cast<uint16_t>(n * 16 + i);
    return record;
}

// The positions 10 and 20 do not travel in a record. The codec is given paragraph numbers beside
// the object, and the restored positions come from those.
CKeisenObject Line(int32_t startX, int32_t endX) {
    CKeisenObject object;
    object.SetStart(10, CKeisenObject::kTopSide, startX);
    object.SetEnd(20, CKeisenObject::kBottomSide, endX);
    return object;
}

// Stored paragraph p starts at document position 10 p; paragraphs 0-9 exist.
int32_t TenPerParagraph(uint32_t p) { return p < 10 ? static_cast<int32_t>(p) * 10 : -1; }

TEST(RuledLineRecordsTest, StreamOfThreeRecordsRoundTrips) {
    CRuledLineRecords records;
    ASSERT_EQ(records.CreateList(CRuledLineRecords::kMainList), 1);
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(records.AppendRecord(0, Numbered(static_cast<uint16_t>(i)), i), 1);
    EXPECT_EQ(records.AppendRecord(0, Numbered(9), 5), 0);  // only at the count

    record_test::RecordBodyStream stream;
    ASSERT_EQ(records.Write(0, stream.Get()), 1);
    const std::vector<uint8_t> bytes = stream.Bytes();
    // Four bytes of total length, three records of eight 16-bit words and a two-byte count: 4 + 48
    // + 2 = 54. The total at the front includes itself and the count.
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data()), 54u);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(bytes.data() + 52), 3u);

    CRuledLineRecords reread;
    // The list number is the caller's choice and not part of the stream, so records written from
    // list 0 can be read into list 1.
    ASSERT_EQ(reread.Read(CRuledLineRecords::kFootnoteList, stream.Get()), 1);
    ASSERT_EQ(reread.Count(1), 3);
    for (int32_t i = 0; i < 3; ++i) {
        RuledLineRecord record;
        ASSERT_EQ(reread.GetRecord(1, record, i), 1);
        EXPECT_EQ(record, Numbered(static_cast<uint16_t>(i)));
    }
    RuledLineRecord none;
    // An index equal to the count and a negative one are both refused with 0.
    EXPECT_EQ(reread.GetRecord(1, none, 3), 0);
    EXPECT_EQ(reread.GetRecord(1, none, -1), 0);
    EXPECT_EQ(records.Write(1, stream.Get()), -9);  // an empty list writes nothing
}

TEST(RuledLineRecordsTest, DamagedStreamsAreBadDataAndLeaveTheListEmpty) {
    struct Case {
        uint32_t total;
        size_t streamBytes;
        int32_t result;
        int32_t count;
    };
    // One record takes 4 + 16 + 2 = 22 bytes. A total of 20, without the count, or of 21 still
    // gives one record, while 25 leaves five bytes over and is bad data. So are a total smaller
    // than its own four bytes and one that promises more than the stream holds.
    for (const Case c : {Case{22, 22, 1, 1}, Case{20, 20, 1, 1}, Case{21, 22, 1, 1}, Case{25, 25, -2, 0},
                         Case{3, 4, -2, 0}, Case{54, 30, -2, 0}, Case{0xFFFFFFF0u, 40, -2, 0}}) {
        std::vector<uint8_t> bytes(c.streamBytes);
        // All bytes behind the total stay zero, the trailing count among them. A total of 22 still
        // yields one record, so the number of records follows from the total and not from the
        // stored count.
        plat::StoreLittle<uint32_t>(bytes.data(), c.total);
        record_test::RecordBodyStream stream;
        uint32_t written = 0;
        // The position is left behind the written bytes and nothing rewinds it, so the reader has
        // to find the start by itself.
        ASSERT_FALSE(plat::Failed(stream.Get()->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
        CRuledLineRecords records;
        // The list is filled beforehand to show that a read replaces its contents: one record
        // afterwards, not two, and none after a failure.
        ASSERT_EQ(records.AppendRecord(0, Numbered(1), 0), 1);
        EXPECT_EQ(records.Read(0, stream.Get()), c.result) << c.total;
        EXPECT_EQ(records.Count(0), c.count) << c.total;
    }
}

TEST(RuledLineObjectCodecTest, StylesAndColours) {
    struct Case {
        int16_t style;
        uint16_t stored;
    };
    // Styles 7, 12 and 15 all become 1, so storing loses which of them it was; the object further
    // down goes in with style 7 and comes back with style 1.
    for (const Case c : {Case{7, 1}, Case{12, 1}, Case{15, 1}, Case{11, 11}, Case{6, 6}, Case{0, 0}}) {
        EXPECT_EQ(StoredRuledLineStyle(c.style), c.stored) << c.style;
    }
    struct Colour {
        uint32_t colour;
        uint16_t index;
    };
    // A colour outside the table, such as 0x7F7F7F, falls back to index 0.
    for (const Colour c : {Colour{0x000080, 5}, Colour{0x00FFFF, 1}, Colour{0xFFFF00, 2}, Colour{0x00FF00, 3},
                           Colour{0xFF00FF, 4}, Colour{0xFF0000, 6}, Colour{0xFFFFFF, 0}, Colour{0x7F7F7F, 0}}) {
        EXPECT_EQ(RuledLineColourIndex(c.colour), c.index) << std::hex << c.colour;
    }
    // The two directions are not exact inverses: 0x000080 is stored as index 5, which reads back
    // as 0x0000FF.
    EXPECT_EQ(RuledLineColourOfIndex(5), 0x0000FFu);
    EXPECT_EQ(RuledLineColourOfIndex(7), 0u);
    EXPECT_EQ(RuledLineColourOfIndex(9), 0u);

    CKeisenObject object = Line(5, 2);
    object.SetLineStyle(7);
    object.SetLineColor(0x000080);
    // The third number is the paragraph of a free brace's tip, and -1 where there is none to give.
    const RuledLineRecord record = RecordFromRuledLineObject(object, {3, 4, -1});
    EXPECT_EQ(record.words[0], 0x9101);
    // Start x 5 and end x 2 go as 2 and 5: column 0 with half bit 1, column 2 with half bit 0.
    EXPECT_EQ(record.words[1], 0);
    EXPECT_EQ(record.words[3], 2);
    EXPECT_EQ(record.words[5], 0x0001 | 0x0008);  // start half bit, end on side 2
    EXPECT_EQ(record.words[2], 3);
    EXPECT_EQ(record.words[4], 4);
    // The low four bits hold the stored style 1 and the bits above them the colour index 5.
    EXPECT_EQ(record.words[6], 1 | 5 << 4);

    CKeisenObject back;
    ASSERT_TRUE(RuledLineObjectFromRecord(record, TenPerParagraph, 100, back));
    // Paragraph 3 lies at position 30. The x comes back as 2 x column + 1 + half bit: column 0
    // with bit 1 gives 2, and column 2 with bit 0 gives 5.
    EXPECT_EQ(back.GetStart(), (KeisenAnchor{30, CKeisenObject::kTopSide, 2}));
    EXPECT_EQ(back.GetEnd(), (KeisenAnchor{40, CKeisenObject::kBottomSide, 5}));
    EXPECT_EQ(back.GetLineStyle(), 1);
    EXPECT_EQ(back.GetLineColor(), 0x0000FFu);
}

TEST(RuledLineObjectCodecTest, DiagonalDrawnFromTheLowerEndReadsBackWithArrowsExchanged) {
    CKeisenObject object = Line(1, 9);
    object.SetShape(2);
    object.SetStartArrow(1);
    const RuledLineRecord record = RecordFromRuledLineObject(object, {0, 1, -1});
    // The arrow set at the start is stored in the end's place, and the shape becomes 0, with bit
    // 0x4000 clear. Reading therefore cannot give shape 2 back, only shape 0 with the arrow at the
    // end.
    EXPECT_EQ(record.words[7], 0x10);
    EXPECT_EQ(record.words[5] & 0x4000, 0);
    CKeisenObject back;
    ASSERT_TRUE(RuledLineObjectFromRecord(record, TenPerParagraph, 100, back));
    EXPECT_EQ(back.GetShape(), 0);
    EXPECT_EQ(back.GetStartArrow(), 0);
    EXPECT_EQ(back.GetEndArrow(), 1);

    object.SetShape(3);
    // Shape 3 differs from shape 2 in the stored orientation bit.
    EXPECT_EQ(RecordFromRuledLineObject(object, {0, 1, -1}).words[5] & 0x4000, 0x4000);
}

TEST(RuledLineObjectCodecTest, FreeBracesKeepTheirTips) {
    // A vertical brace from paragraph 2 (side 2) with its tip on side 1 of paragraph 5.
    CKeisenObject vertical;
    vertical.SetKind(CKeisenObject::kBrace);
    vertical.SetSubType(CKeisenObject::kFreeBrace);
    vertical.SetShape(2);
    vertical.SetStart(20, CKeisenObject::kBottomSide, 3);
    vertical.SetEnd(70, CKeisenObject::kBottomSide, 3);
    vertical.SetTipOffset(30);
    vertical.SetEndMark(CKeisenObject::kTopSide);
    const RuledLineRecord record = RecordFromRuledLineObject(vertical, {2, 7, 5});
    EXPECT_EQ(record.words[0], 0x8102);
    EXPECT_EQ(record.words[5] >> 14, 2);
    // The tip is counted in paragraph sides from the start's side. From side 2 of paragraph 2,
    // side 1 of paragraph 3 is 1, side 1 of paragraph 4 is 3 and side 1 of paragraph 5 is 5.
    EXPECT_EQ(record.words[7], 0x8000 | 5);  // 2 x (5 - 2) + 0 - 1
    CKeisenObject back;
    ASSERT_TRUE(RuledLineObjectFromRecord(record, TenPerParagraph, 100, back));
    EXPECT_EQ(back.GetShape(), 2);
    EXPECT_TRUE(back.IsFreeBrace());
    // The tip's paragraph 5 lies at position 50 and the start at 20, so the offset is 30.
    EXPECT_EQ(back.GetTipOffset(), 30);
    EXPECT_EQ(back.GetEndMark(), CKeisenObject::kTopSide);

    // The copy keeps the vertical brace's end mark on the top side, which makes it visible below
    // that reading takes the start's side instead.
    CKeisenObject horizontal = vertical;
    horizontal.SetShape(1);
    horizontal.SetEnd(20, CKeisenObject::kBottomSide, 11);
    horizontal.SetTipOffset(8);
    const RuledLineRecord flat = RecordFromRuledLineObject(horizontal, {2, 2, -1});
    // A brace within one paragraph counts its tip in columns: the offset 8 is stored as 4 and
    // doubled again on reading.
    EXPECT_EQ(flat.words[7], 0x8000 | 4);
    ASSERT_TRUE(RuledLineObjectFromRecord(flat, TenPerParagraph, 100, back));
    EXPECT_EQ(back.GetTipOffset(), 8);
    EXPECT_EQ(back.GetEndMark(), CKeisenObject::kBottomSide);  // the start's side
}

TEST(RuledLineObjectCodecTest, AnchorsOutsideTheTextAreRefused) {
    const RuledLineRecord record = RecordFromRuledLineObject(Line(1, 9), {2, 4, -1});
    CKeisenObject back;
    // Paragraph 4 starts at 40, and an anchor exactly at the text's end is still accepted.
    EXPECT_TRUE(RuledLineObjectFromRecord(record, TenPerParagraph, 40, back));
    EXPECT_FALSE(RuledLineObjectFromRecord(record, TenPerParagraph, 39, back));  // end past the text
    // Paragraph 12 does not exist, so the lookup answers -1 and the record is refused.
    EXPECT_FALSE(RuledLineObjectFromRecord(RecordFromRuledLineObject(Line(1, 9), {2, 12, -1}), TenPerParagraph, 100, back));
    // The end in paragraph 4 lies before the start in paragraph 5.
    EXPECT_FALSE(RuledLineObjectFromRecord(RecordFromRuledLineObject(Line(1, 9), {5, 4, -1}), TenPerParagraph, 100, back));
    // A free brace over two paragraphs counts its tip in paragraphs, whatever its orientation
    // says: a tip past the text is refused.
    RuledLineRecord brace = record;
    brace.words[0] = 0x8102;
    for (const uint16_t orientation : {0, 3}) {
        // Besides setting the orientation this clears the side bits, so the start is on side 1 and
        // the tip is counted from there.
        brace.words[5] = static_cast<uint16_t>(orientation << 14);
        brace.words[7] = 0x8000 | 0x3FFF;
        EXPECT_FALSE(RuledLineObjectFromRecord(brace, TenPerParagraph, 100, back)) << orientation;
        // Counted from side 1 of paragraph 2, a tip of 3 is side 2 of paragraph 3. That paragraph
        // lies at 30, ten behind the start at 20.
        brace.words[7] = 0x8000 | 3;
        ASSERT_TRUE(RuledLineObjectFromRecord(brace, TenPerParagraph, 100, back)) << orientation;
        EXPECT_EQ(back.GetTipOffset(), 10) << orientation;
    }
}

TEST(RuledLineObjectCodecTest, CollectionKeepsTheTextsOwnObjectsThatAreNotPoints) {
    std::vector<RuledLineExportEntry> entries(4);
    entries[0].object = Line(3, 9);
    entries[0].paragraphs = {1, 2, -1};
    entries[1].object = Line(3, 4);
    entries[1].object.SetEnd(10, CKeisenObject::kTopSide, 3);
    entries[1].paragraphs = {1, 1, -1};  // both anchors the same point
    entries[2].object = Line(1, 5);
    entries[2].object.SetTextId(4);  // another text
    entries[3].object = Line(1, 5);
    entries[3].paragraphs = {70000, 70001, -1};  // past the record's 16 bits: dropped and counted
    CRuledLineRecords records;
    const auto at = [&entries](int32_t j, RuledLineExportEntry& out) {
        out = entries[static_cast<size_t>(j)];
        return true;
    };
    // Of the four entries only the first is kept. The point and the other text's object are left
    // out without being counted; the dropped count stands for paragraph numbers above 65535 alone.
    ASSERT_EQ(CollectRuledLineRecords(4, at, 0, CRuledLineRecords::kMainList, records), 1);
    ASSERT_EQ(records.Count(0), 1);
    EXPECT_EQ(records.DroppedCount(), 1);
    RuledLineRecord kept;
    ASSERT_EQ(records.GetRecord(0, kept, 0), 1);
    EXPECT_EQ(kept, RecordFromRuledLineObject(entries[0].object, entries[0].paragraphs));
    // A callback that cannot deliver an entry makes the whole collection answer 0.
    EXPECT_EQ(CollectRuledLineRecords(3, [](int32_t, RuledLineExportEntry&) { return false; }, 0, 0, records), 0);
}

TEST(RuledLineObjectCodecTest, RestoredObjectsJoinTheDocumentsListInOrder) {
    test::TestDocument document;
    CKeisenManager& manager = *document.Model().GetKeisenManager();
    ASSERT_EQ(manager.EnsureList(), 1);
    CRuledLineRecords records;
    ASSERT_EQ(records.AppendRecord(1, RecordFromRuledLineObject(Line(1, 9), {5, 6, -1}), 0), 1);
    ASSERT_EQ(records.AppendRecord(1, RecordFromRuledLineObject(Line(1, 9), {1, 2, -1}), 1), 1);
    ASSERT_EQ(records.AppendRecord(1, RecordFromRuledLineObject(Line(1, 9), {1, 40, -1}), 2), 1);  // no paragraph 40
    // The first 1 is the list and the second the text id that the objects receive. The result
    // counts the objects restored; the record with the unknown paragraph is left out and does not
    // stop the others.
    EXPECT_EQ(RestoreRuledLineRecords(records, 1, 1, TenPerParagraph, 100, manager), 2);
    ASSERT_EQ(manager.GetObjectCount(), 2);
    CKeisenObject first;
    CKeisenObject second;
    ASSERT_EQ(manager.GetObject(0, first), 1);
    ASSERT_EQ(manager.GetObject(1, second), 1);
    // The record starting at 50 was appended first, yet the object at 10 comes first: the
    // manager's list is ordered by position, not by record.
    EXPECT_EQ(first.GetStartPos(), 10);
    EXPECT_EQ(second.GetStartPos(), 50);
    EXPECT_EQ(first.GetTextId(), 1u);
    EXPECT_EQ(RestoreRuledLineRecords(records, 0, 1, TenPerParagraph, 100, manager), 0);  // the main list is empty
}

// After the import of a text its ruled-line records become objects anchored where the import put
// their stored paragraphs; a record whose paragraph the import did not reach is left out.
TEST(RuledLineObjectCodecTest, RestoredObjectsFollowTheImportedParagraphs) {
    test::TestDocument document;
    CStoredTexts texts;
    ASSERT_NE(texts.PrepareTextBuffers(StoredTextWhich::kMain), nullptr);
    CKeisenManager& manager = *document.Model().GetKeisenManager();
    ASSERT_EQ(manager.EnsureList(), 1);
    ASSERT_EQ(document.Body().InsertChars(0, 6, u"abcdef"), 6);
    CRuledLineRecords records;
    CKeisenObject line;
    line.SetStart(0, CKeisenObject::kTopSide, 1);
    line.SetEnd(0, CKeisenObject::kBottomSide, 5);
    ASSERT_EQ(records.AppendRecord(0, RecordFromRuledLineObject(line, {0, 1, -1}), 0), 1);
    // This record ends in paragraph 2, which gets no position below, so it is the one to be left
    // out.
    ASSERT_EQ(records.AppendRecord(0, RecordFromRuledLineObject(line, {1, 2, -1}), 1), 1);

    StoredTextPass pass;
    pass.document = document.Model().GetTextDocument();
    pass.texts = &texts;
    pass.keisen = &manager;
    pass.ruledLineRecords = &records;
    CStoredParagraphReader paragraphs{pass};
    CTextImportContext context{pass};
    context.ImportText(paragraphs, 0, 1);
    paragraphs.SelectParagraph(2);
    // The positions are set by hand in place of those an import would leave: stored paragraph 0 at
    // 0 and paragraph 1 at 4, both within the six characters of text.
    paragraphs.Entry(0).writerPosition = 0;
    paragraphs.Entry(1).writerPosition = 4;  // paragraph 2 was not reached
    context.RestoreRuledLineObjects(paragraphs);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    CKeisenObject restored;
    ASSERT_EQ(manager.GetObject(0, restored), 1);
    EXPECT_EQ(restored.GetStartPos(), 0);
    // The end anchor was made with position 0; 4 is the position noted for its stored paragraph 1.
    EXPECT_EQ(restored.GetEndPos(), 4);
    EXPECT_EQ(restored.GetTextId(), 0u);
}

}  // namespace
}  // namespace vlk
