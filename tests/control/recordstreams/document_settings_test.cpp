/*
 * Checks how CDocumentSettings writes and reads the settings stream of a document. A pass bundles
 * a serializer that holds the fixed-size blocks, a fake model that supplies and receives the live
 * state, and the settings object working on both. The tests write a stream with one pass and load
 * it with another, or build partial and damaged streams by hand. A stream is a four-byte total
 * length followed by records of tag, length and body. Required blocks must be in the serializer
 * before a write, and a failed read must leave the model untouched.
 */
#include "control/recordstreams/document_settings.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "control/core/shell/side_data_store.h"
#include "control/records/settings_bodies.h"
#include "control/recordstreams/settings_block_table.h"
#include "control/settingsrecords/area_font_records.h"
#include "control/settingsrecords/header_footer_parts.h"
#include "control/settingsrecords/header_footer_setting.h"
#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/style_flags_record.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/recordstreams/echo_settings_model.h"

namespace vlk {
namespace {

using record_test::StreamFixture;

// Pane records of their stored sizes, so that the write order shows them.
class FakeSettingsModel : public record_test::EchoSettingsModel {
public:
    // The sizes differ by tag, 8 bytes for 0x3051, 26 for 0x3056 and 16 otherwise, and the length
    // reported is that of the bytes written.
    int32_t WritePaneRecord(uint16_t tag, plat::IStream* stream, uint32_t* length, bool) override {
        const std::vector<uint8_t> body(tag == 0x3051 ? 8 : tag == 0x3056 ? 26 : 16, 0x5C);
        *length = static_cast<uint32_t>(body.size());
        return WriteRecordBytes(stream, body);
    }
};

// A block as the reader gives it back: what a body of noise unpacks to.
std::vector<uint8_t> CanonicalBlock(SettingsBodyForm form, uint8_t seed) {
    std::vector<uint8_t> body(ShapeOfSettingsBody(form).bodySize);
    // Counting bytes fill the body, wrapping after 255. Going through the unpacker leaves in the
    // block only what a stored body can carry, so the block compares equal after a save and a
    // load.
    std::iota(body.begin(), body.end(), seed);
    std::vector<uint8_t> block(ShapeOfSettingsBody(form).blockSize);
    EXPECT_TRUE(UnpackSettingsBody(form, body, block));
    return block;
}

void FillEveryBlock(CDocSerializer& serializer, bool withTexts) {
    uint8_t seed = 1;
    for (const SettingsBlockRecord& block : SettingsBlockRecords()) {
        // Blocks of this rule may be missing, so a fill without texts leaves them out and gives a
        // stream that lacks them.
        if (!withTexts && block.rule == SettingsBlockRule::kWhenPresent) continue;
        // The seed moves on with each block, so two blocks of the same form differ and a mix-up
        // shows.
        serializer.SetRecord(block.kind, CanonicalBlock(block.form, seed++));
        if (block.secondKind != SettingsRecordKind::kCount) {
            serializer.SetRecord(block.secondKind, CanonicalBlock(block.form, seed++));
        }
    }
}

struct Record {
    uint16_t tag;
    std::vector<uint8_t> body;
};

// The records of a settings stream, in order.
std::vector<Record> RecordsOf(const std::vector<uint8_t>& bytes) {
    std::vector<Record> records;
    // Records begin after the four-byte total. The stored length covers the six header bytes, so
    // the body runs from at + 6 to at + length, where the next record starts. The input must be
    // well formed, with each length at least 6.
    for (size_t at = 4; at + 6 <= bytes.size();) {
        const uint16_t tag = plat::LoadLittle<uint16_t>(bytes.data() + at);
        const uint32_t length = plat::LoadLittle<uint32_t>(bytes.data() + at + 2);
        records.push_back({tag, std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(at + 6),
                                                     bytes.begin() + static_cast<ptrdiff_t>(at + length))});
        at += length;
    }
    return records;
}

std::vector<uint16_t> TagsOf(const std::vector<Record>& records) {
    std::vector<uint16_t> tags;
    for (const Record& record : records) tags.push_back(record.tag);
    return tags;
}

std::vector<uint8_t> StreamOf(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes(4);
    for (const Record& record : records) {
        const size_t at = bytes.size();
        bytes.resize(at + 6);
        plat::StoreLittle<uint16_t>(bytes.data() + at, record.tag);
        plat::StoreLittle<uint32_t>(bytes.data() + at + 2, static_cast<uint32_t>(record.body.size() + 6));
        bytes.insert(bytes.end(), record.body.begin(), record.body.end());
    }
    // The total can be stored only now that the size is final. It counts its own four bytes, so a
    // stream without records holds 4.
    plat::StoreLittle<uint32_t>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

std::vector<uint8_t> Word(uint16_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }

// One pass over a stream of its own: the serializer, the model and the settings.
struct SettingsPass {
    // The member initializers have already built settings from serializer, pass and model when
    // this body runs. The pass gets its kind and format code afterwards, and the tests rely on
    // settings seeing them. The read callback captures this, so the object must stay where it was
    // built.
    explicit SettingsPass(int32_t formatCode, int32_t kind = record_pass_kind::kMain) {
        pass.kind = kind;
        pass.formatCode = formatCode;
        LinkedSettingsRecords linked;
        // A font list of length 0 still gives a record: 0x30A1 with an empty body is in the
        // streams written here.
        linked.fontList.write = [](plat::IStream*, uint32_t* length) {
            *length = 0;
            return 1;
        };
        linked.fontList.read = [this](plat::IStream*, uint16_t, uint32_t) {
            ++fontListsRead;
            return 1;
        };
        settings.SetLinkedRecords(std::move(linked));
    }

    std::vector<uint8_t> Written() {
        StreamFixture out;
        EXPECT_EQ(settings.Write(out.Stream()), 1);
        return out.Bytes();
    }
    int32_t ReadBytes(const std::vector<uint8_t>& bytes) {
        StreamFixture in(bytes);
        return settings.Read(in.Stream());
    }

    // The order matters, because settings is initialized from the three members above it.
    RecordPass pass;
    CDocSerializer serializer;
    FakeSettingsModel model;
    CDocumentSettings settings{serializer, pass, model};
    int fontListsRead = 0;
};

TEST(DocumentSettings, BlockSlotsHaveTheSizesOfTheConverters) {
    using namespace settings_records;
    const std::pair<SettingsRecordKind, size_t> sizes[] = {
        {SettingsRecordKind::kPageFormat, kPageFormatSize},    {SettingsRecordKind::kLine, kLineRecordSize},
        {SettingsRecordKind::kValue, kPrintRecordSize},        {SettingsRecordKind::kAreaSettings, kAreaSettingsSize},
        {SettingsRecordKind::kSplit, kSplitRecordSize},        {SettingsRecordKind::kGap, kGapRecordSize},
        {SettingsRecordKind::kHeader, kHeaderFooterRecordSize}, {SettingsRecordKind::kHeaderTexts, kHeaderFooterTextsSize},
        {SettingsRecordKind::kFooter, kHeaderFooterRecordSize}, {SettingsRecordKind::kFooterTexts, kHeaderFooterTextsSize},
        {SettingsRecordKind::kAreaFonts, kAreaFontsSize},      {SettingsRecordKind::kHeadForbidden, kForbiddenCharsSize},
        {SettingsRecordKind::kTailForbidden, kForbiddenCharsSize}, {SettingsRecordKind::kBaseSizes, kBaseSizesSize},
        {SettingsRecordKind::kTabColumns, kTabColumnsSize},    {SettingsRecordKind::kTabStops, kTabStopsSize},
        {SettingsRecordKind::kStyleFlags, kStyleFlagsSize},
    };
    for (const SettingsBlockRecord& block : SettingsBlockRecords()) {
        for (const SettingsRecordKind kind : {block.kind, block.secondKind}) {
            if (kind == SettingsRecordKind::kCount) continue;
            const auto found = std::find_if(std::begin(sizes), std::end(sizes),
                                            [kind](const auto& size) { return size.first == kind; });
            ASSERT_NE(found, std::end(sizes));
            EXPECT_EQ(ShapeOfSettingsBody(block.form).blockSize, found->second) << std::hex << block.tag;
        }
    }
}

TEST(DocumentSettings, MainPassWritesEveryRecordInOrderAndReadsItBack) {
    SettingsPass save(4);
    FillEveryBlock(save.serializer, true);
    save.settings.SetBodyTextLength(1234);
    save.model.stateFlags = 0x0303 | 0x0C;  // bits 0, 1, 8, 9 stored; 2, 3 not
    // Only the cell data is filled, which is why the expected list has 0x3131 but no 0x3121.
    ASSERT_TRUE(save.model.sideData.CreateOrClear(CSideDataStore::kCellData));
    ASSERT_TRUE(save.model.sideData.Append(std::vector<uint8_t>{1, 2, 3}));
    save.model.sideData.Close();
    save.model.pageIndexName = u"C:\\docs\\index.lnk";
    save.model.mergeSource = MergeSourceSetting{u"C:\\docs\\data\\list.csv", true};
    save.model.mergeRecord = 7;
    const std::vector<uint8_t> bytes = save.Written();
    const std::vector<Record> records = RecordsOf(bytes);
    EXPECT_EQ(TagsOf(records), (std::vector<uint16_t>{0x3001, 0x3002, 0x3011, 0x3021, 0x3031, 0x3041, 0x3051, 0x3056,
                                                     0x305D, 0x3061, 0x3062, 0x3069, 0x306A, 0x306B, 0x306C, 0x3071,
                                                     0x3072, 0x3073, 0x3074, 0x3079, 0x3081, 0x3091, 0x30A1, 0x30B2,
                                                     0x30B9, 0x30C1, 0x30C2, 0x30D1, 0x3131, 0x3141, 0x3151, 0x3161,
                                                     0x3162}));
    EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data()), bytes.size());
    // The state word 0x030F is packed into 0x33: bits 0 and 1 stay in place, and bits 8 and 9 move
    // down to 4 and 5.
    EXPECT_EQ(records[5].body, Word(0x33));
    EXPECT_EQ(records[20].body.size(), 124U);
    // 684 bytes are nine anchor entries of 76 bytes each.
    EXPECT_EQ(records[27].body.size(), 684U);
    // The merge source is stored relative to the document's folder, with its type flag.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[31].body.data())), "data\\list.csv");
    EXPECT_EQ(records[31].body[255], 1);

    SettingsPass load(4);
    ASSERT_EQ(load.ReadBytes(bytes), 1);
    EXPECT_EQ(load.settings.BodyTextLength(), 1234U);
    for (const SettingsBlockRecord& block : SettingsBlockRecords()) {
        EXPECT_TRUE(std::ranges::equal(load.serializer.GetRecord(block.kind), save.serializer.GetRecord(block.kind)))
            << std::hex << block.tag;
    }
    EXPECT_TRUE(std::ranges::equal(load.serializer.GetRecord(SettingsRecordKind::kTailForbidden),
                                   save.serializer.GetRecord(SettingsRecordKind::kTailForbidden)));
    EXPECT_EQ(load.model.pendingCaret, std::make_pair(uint16_t{12}, uint16_t{3}));
    EXPECT_EQ(load.model.paneTagsRead, (std::vector<uint16_t>{0x3051, 0x3056, 0x305D}));
    EXPECT_EQ(load.fontListsRead, 1);
    EXPECT_TRUE(load.model.sideData == save.model.sideData);
    EXPECT_EQ(load.model.pageIndexName, u"C:\\docs\\index.lnk");
    ASSERT_TRUE(load.model.mergeSource);
    EXPECT_EQ(load.model.mergeSource->path, u"C:\\docs\\data\\list.csv");
    EXPECT_TRUE(load.model.mergeSource->type4);
    EXPECT_EQ(load.model.mergeRecord, 7);
}

TEST(DocumentSettings, EarlierFormatLeavesOutTheLaterRecords) {
    for (const int32_t format : {3, 4}) {
        SettingsPass save(format);
        FillEveryBlock(save.serializer, false);
        save.model.mergeSource = MergeSourceSetting{u"C:\\list.csv", false};
        save.model.mergeRecord = 2;
        const std::vector<uint16_t> tags = TagsOf(RecordsOf(save.Written()));
        // These four are written under format code 4 only. The merge number 0x3162 is among them,
        // while the merge source 0x3161 is in both forms.
        for (const uint16_t later : {0x3056, 0x305D, 0x3079, 0x3162}) {
            EXPECT_EQ(std::count(tags.begin(), tags.end(), later), format == 4 ? 1 : 0) << format << " " << later;
        }
        EXPECT_EQ(std::count(tags.begin(), tags.end(), 0x3072), 0);
        EXPECT_EQ(std::count(tags.begin(), tags.end(), 0x3161), 1);
    }
}

TEST(DocumentSettings, MergeRecordAboveOneThousandAndCaretParagraphAreCut) {
    // 1000 is the largest number kept as it is; from 1001 on, 999 is stored and not 1000.
    const std::pair<int32_t, uint16_t> cases[] = {{1000, 1000}, {1001, 999}, {5000, 999}, {0, 0}};
    for (const auto& [number, stored] : cases) {
        SettingsPass save(4);
        FillEveryBlock(save.serializer, false);
        save.model.mergeSource = MergeSourceSetting{u"C:\\list.csv", false};
        save.model.mergeRecord = number;
        save.model.caret.first = 40000;
        const std::vector<Record> records = RecordsOf(save.Written());
        EXPECT_EQ(records.back().tag, 0x3162);
        EXPECT_EQ(records.back().body, Word(stored)) << number;
        // Paragraph 40000 is cut to 32000, which is 0x7D00 and lies in the stream as 00 7D.
        EXPECT_EQ(records[4].body, (std::vector<uint8_t>{0x00, 0x7D, 3, 0})) << "paragraph 32000, line 3";
    }
}

TEST(DocumentSettings, OnlyTheEarlierFormatTakesTheMergeRecordOfTheBodyText) {
    SettingsPass earlier(3);
    EXPECT_EQ(earlier.settings.SetMergeRecordForEarlierFormat(6), 1);
    EXPECT_EQ(earlier.model.mergeRecord, 6);
    SettingsPass later(4);
    // The 4 reports that the number was not taken. Under format code 4 it has a record of its own,
    // 0x3162, which format code 3 does not write.
    EXPECT_EQ(later.settings.SetMergeRecordForEarlierFormat(6), 4);
    EXPECT_FALSE(later.model.mergeRecord);
}

TEST(DocumentSettings, StyleImportReadsTheBlocksThenTheLinkedRecords) {
    const std::vector<uint8_t> bytes =
        StreamOf({{0x3031, {1, 0, 2, 0}}, {0x3061, std::vector<uint8_t>(16, 1)}, {0x30A1, {}}, {0x3001, {9, 0, 0, 0}}});
    SettingsPass import(4);
    // One stream serves both calls and is not moved in between, so ReadStyleLinks has to find its
    // records on a stream that ReadStyleBlocks has already read.
    StreamFixture in(bytes);
    ASSERT_EQ(import.settings.ReadStyleBlocks(in.Stream()), 1);
    EXPECT_TRUE(import.serializer.HasRecord(SettingsRecordKind::kPageFormat));
    EXPECT_EQ(import.fontListsRead, 0);
    ASSERT_EQ(import.settings.ReadStyleLinks(in.Stream()), 1);
    EXPECT_EQ(import.fontListsRead, 1);
    // Caret and text length are in the stream, yet a style import takes neither.
    EXPECT_FALSE(import.model.pendingCaret);
    EXPECT_EQ(import.settings.BodyTextLength(), 0U);
}

TEST(DocumentSettings, UnknownTagsAreSkippedByLengthAndAbsentBlocksStayAbsent) {
    SettingsPass load(4);
    std::vector<uint8_t> length(4);
    plat::StoreLittle<uint32_t>(length.data(), 77);
    // The nine bytes of 0x7777 mean nothing to the reader. The 0x3002 record behind them is found
    // only if the skip goes exactly by the stored length.
    ASSERT_EQ(load.ReadBytes(StreamOf({{0x3001, length}, {0x7777, std::vector<uint8_t>(9, 0xFF)}, {0x3002, Word(5)}})),
              1);
    EXPECT_EQ(load.settings.BodyTextLength(), 77U);
    EXPECT_EQ(load.settings.CarriedWord(), 5);
    for (const SettingsBlockRecord& block : SettingsBlockRecords()) EXPECT_FALSE(load.serializer.HasRecord(block.kind));

    // Without a stored length the main pass takes the measured one.
    SettingsPass measured(4);
    measured.settings.SetMeasuredTextLength(40);
    ASSERT_EQ(measured.ReadBytes(StreamOf({})), 1);
    EXPECT_EQ(measured.settings.BodyTextLength(), 40U);
}

TEST(DocumentSettings, DamagedRecordsAreBadData) {
    const std::vector<uint8_t> shortAreaFonts(239, 0);
    std::vector<uint8_t> lengthBelowHeader = StreamOf({{0x3001, std::vector<uint8_t>(4)}});
    // Offset 6 is the length field of the first record, after four bytes of total and two of tag.
    // A length of 5 does not even cover the record's own six-byte header.
    plat::StoreLittle<uint32_t>(lengthBelowHeader.data() + 6, 5);
    std::vector<uint8_t> bodyPastEnd = StreamOf({{0x3121, std::vector<uint8_t>(4)}});
    plat::StoreLittle<uint32_t>(bodyPastEnd.data() + 6, 0x7FFFFFF0);
    // Several bodies miss their required size: 0x3031 takes 4 bytes, 0x3161 takes 257, 0x3162
    // takes 2 and 0x3001 takes 4. The last two streams are cut off, one inside the leading total
    // and one inside a record's length field.
    const std::vector<uint8_t> cases[] = {
        StreamOf({{0x3079, shortAreaFonts}}),
        StreamOf({{0x3031, std::vector<uint8_t>(6)}}),
        StreamOf({{0x3161, std::vector<uint8_t>(256)}}),
        StreamOf({{0x3162, std::vector<uint8_t>(3)}}),
        StreamOf({{0x3001, std::vector<uint8_t>(2)}}),
        lengthBelowHeader,
        bodyPastEnd,
        {1, 0, 0},
        {10, 0, 0, 0, 0x01, 0x30, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SettingsPass load(4);
        EXPECT_EQ(load.ReadBytes(cases[i]), -2) << i;
    }
}

TEST(DocumentSettings, FailedReadLeavesTheDocumentAsItWas) {
    std::vector<uint8_t> merge(257, 0);
    merge[0] = 'x';
    SettingsPass load(4);
    // The bad record comes last, after four that are in order. For the model to stay untouched,
    // the values already read must be held back until the whole stream has been accepted.
    EXPECT_EQ(load.ReadBytes(StreamOf({{0x3031, {1, 0, 2, 0}},
                                       {0x3121, {1, 2, 3, 4}},
                                       {0x3161, merge},
                                       {0x3162, Word(4)},
                                       {0x3079, std::vector<uint8_t>(100)}})),
              -2);
    EXPECT_FALSE(load.model.pendingCaret);
    EXPECT_EQ(load.model.sideData.Count(), 0);
    EXPECT_FALSE(load.model.mergeSource);
    EXPECT_FALSE(load.model.mergeRecord);
}

TEST(DocumentSettings, FramePassNeitherWritesNorReadsTheMainDocumentsRecords) {
    SettingsPass save(4, record_pass_kind::kFrame);
    FillEveryBlock(save.serializer, false);
    // Side notes and a merge source are put in so that their records would have something to
    // store; the frame pass must leave them out all the same.
    ASSERT_TRUE(save.model.sideData.CreateOrClear(CSideDataStore::kSideNotes));
    ASSERT_TRUE(save.model.sideData.Append(std::vector<uint8_t>{1, 2}));
    save.model.mergeSource = MergeSourceSetting{u"C:\\list.csv", false};
    const std::vector<Record> records = RecordsOf(save.Written());
    const std::vector<uint16_t> tags = TagsOf(records);
    for (const uint16_t mainOnly : {0x30D1, 0x3121, 0x3131, 0x3161, 0x3162}) {
        EXPECT_EQ(std::count(tags.begin(), tags.end(), mainOnly), 0) << mainOnly;
    }
    // The caret record itself is still written in a frame pass, filled with zeros.
    EXPECT_EQ(records[4].body, std::vector<uint8_t>(4, 0)) << "no caret";

    SettingsPass load(4, record_pass_kind::kFrame);
    // In the main pass a 0x3161 body must have 257 bytes. Ten are let through here, since a frame
    // pass skips the record without judging its size.
    ASSERT_EQ(load.ReadBytes(StreamOf({{0x3031, {1, 0, 2, 0}},
                                       {0x3121, {9, 9, 9, 9}},
                                       {0x3161, std::vector<uint8_t>(10)},
                                       {0x30D1, {}}})),
              1);
    EXPECT_FALSE(load.model.pendingCaret);
    EXPECT_EQ(load.model.sideData.Count(), 0);
}

TEST(DocumentSettings, SideNotesFirstBlobEndsInItsOwnTwoBytes) {
    SettingsPass load(4);
    // The last two stored bytes, AA BB, do not come through: the blob keeps its length of ten but
    // ends in 7 and 0.
    ASSERT_EQ(load.ReadBytes(StreamOf({{0x3121, {1, 2, 3, 4, 5, 6, 7, 8, 0xAA, 0xBB}}})), 1);
    const auto blob = load.model.sideData.View(CSideDataStore::kSideNotes);
    ASSERT_TRUE(blob);
    EXPECT_EQ(std::vector<uint8_t>(blob->begin(), blob->end()), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 7, 0}));
}

TEST(DocumentSettings, MissingRequiredBlockOrFontListWriterFailsTheWrite) {
    SettingsPass noBlock(4);
    FillEveryBlock(noBlock.serializer, false);
    // Receives the blocks of the filled serializer apart from 0x3079. The HasRecord test below
    // passes over the optional blocks that the fill left out.
    CDocSerializer partial;
    for (const SettingsBlockRecord& block : SettingsBlockRecords()) {
        if (block.tag != 0x3079 && noBlock.serializer.HasRecord(block.kind)) {
            partial.SetRecord(block.kind, noBlock.serializer.GetRecord(block.kind));
        }
        if (block.secondKind != SettingsRecordKind::kCount) {
            partial.SetRecord(block.secondKind, noBlock.serializer.GetRecord(block.secondKind));
        }
    }
    RecordPass format4;
    format4.kind = record_pass_kind::kMain;
    CDocumentSettings settings(partial, format4, noBlock.model);
    StreamFixture out;
    // Format code 4 requires 0x3079, and its absence is what gets reported, although the font list
    // has no writer here either.
    EXPECT_EQ(settings.Write(out.Stream()), -3);
    // Format code 3 needs no area fonts, but the font list has no writer here.
    RecordPass format3 = format4;
    format3.formatCode = 3;
    CDocumentSettings earlier(partial, format3, noBlock.model);
    StreamFixture out3;
    EXPECT_EQ(earlier.Write(out3.Stream()), -32);
}

TEST(DocumentSettings, SelectListLevelNamesStopAtTheFirstBadLength) {
    // Two directory entries (D = 12): names "AB" and "C", then a third length of 0.
    std::vector<uint8_t> body(12 + 32 + 3 + 6, 0);
    // The directory starts at byte 12 with entries of 10 bytes whose length lies 6 bytes in, at
    // 18, 28 and 38. The third length is 0 and ends the list. The names follow one another from
    // byte 44 without a separator.
    plat::StoreLittle<uint32_t>(body.data() + 8, 12);
    body[12 + 6] = 2;
    body[12 + 16] = 1;
    body[12 + 32] = 'A';
    body[12 + 33] = 'B';
    body[12 + 34] = 'C';
    plat::StoreLittle<int16_t>(body.data() + body.size() - 4, 5);
    plat::StoreLittle<int16_t>(body.data() + body.size() - 2, 1);
    SettingsPass load(4);
    ASSERT_EQ(load.ReadBytes(StreamOf({{0x3111, body}})), 1);
    ASSERT_TRUE(load.model.levels);
    EXPECT_EQ(load.model.levels->names, (std::vector<std::string>{"AB", "C"}));
    EXPECT_EQ(load.model.levels->first, 2) << "lowered to the entry count";
    EXPECT_EQ(load.model.levels->second, 1);

    SettingsPass tooShort(4);
    EXPECT_EQ(tooShort.ReadBytes(StreamOf({{0x3111, std::vector<uint8_t>(17)}})), -2);
}

TEST(DocumentSettings, AnchorsLoadValidEntriesFootnoteTextFirstByFallingPosition) {
    std::vector<uint8_t> body(684, 0);
    // Fills one 76-byte entry, with the position at its start and the flags at byte 10. The flags
    // 0x05 and 0x04 used below differ in bit 0 alone, and that bit decides whether the entry is
    // valid.
    const auto put = [&](size_t box, uint32_t position, uint16_t flags) {
        plat::StoreLittle<uint32_t>(body.data() + box * 76, position);
        plat::StoreLittle<uint16_t>(body.data() + box * 76 + 10, flags);
    };
    put(1, 40, 0x25);
    put(3, 10, 0x05);
    put(5, 99, 0x0D);
    put(6, 77, 0x04);  // not valid
    SettingsPass load(4);
    ASSERT_EQ(load.ReadBytes(StreamOf({{0x30D1, body}})), 1);
    const CLayoutBoxAnchors& anchors = load.settings.Anchors();
    // Box 6 is dropped, which leaves box 5 at position 99, box 1 at 40 and box 3 at 10, in this
    // order.
    ASSERT_EQ(anchors.Count(), 3U);
    EXPECT_EQ(anchors.At(0).boxNumber, 5);
    EXPECT_EQ(anchors.At(1).boxNumber, 1);
    EXPECT_EQ(anchors.At(2).boxNumber, 3);
    EXPECT_EQ(anchors.WalkIndex(), 2);

    // Written back: box i in entry i with the export's words, the last two entries empty.
    FillEveryBlock(load.serializer, false);
    const std::vector<Record> records = RecordsOf(load.Written());
    const auto written = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.tag == 0x30D1; });
    ASSERT_NE(written, records.end());
    EXPECT_EQ(plat::LoadLittle<uint32_t>(written->body.data() + 3 * 76), 10U);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(written->body.data() + 3 * 76 + 4), 0xFFFF);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(written->body.data() + 3 * 76 + 10), 0x05);
    // From entry 6 to the end there are 3 x 76 = 228 bytes. Entry 6 came in with the invalid
    // anchor and goes out as zeros, like the unused 7 and 8.
    EXPECT_EQ(std::vector<uint8_t>(written->body.begin() + 6 * 76, written->body.end()), std::vector<uint8_t>(228, 0));
}

}  // namespace
}  // namespace vlk
