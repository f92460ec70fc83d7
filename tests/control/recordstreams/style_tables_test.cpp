// The page-style and text-style tables: built from one document's style sheet, written as
// records 0x4001 and 0x4011, read and registered in another document; the limits, the special
// styles, frame passes and damaged record bodies.

#include "control/recordstreams/style_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/records/packed_style_records.h"
#include "control/records/record_fields.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "control/settingsrecords/short_style_names.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

// The kind defaults to the main pass; the frame tests name kFrame themselves.
RecordPass StylePass(int32_t formatCode, bool saving, int32_t kind = record_pass_kind::kMain) {
    RecordPass pass;
    pass.kind = kind;
    pass.formatCode = formatCode;
    pass.saving = saving;
    return pass;
}

// The stream layout is set from the same format code as the pass, so callers give both the same
// number.
CDocSerializer StyleTableSerializer(int32_t formatCode) {
    CDocSerializer serializer;
    serializer.SetStreamLayout(formatCode);
    return serializer;
}

// Writes both records of the saved tables as a record list and reads them into the others.
void TransferStyleRecords(const CStyleTables& saved, CStyleTables& loaded) {
    record_test::StreamFixture fixture;
    ASSERT_EQ(
        WriteRecordList(fixture.Stream(),
                        [&](plat::IStream* stream, uint32_t* total) {
                            // Page styles go before text styles, and both records are given the
                            // same total. The first result other than 1 ends the loop and becomes
                            // the result of the whole list. In a test that built only one of the
                            // tables, the other is written from an empty table and must still give
                            // 1 here.
                            for (const uint16_t tag : {document_record_tag::kPageStyles, document_record_tag::kTextStyles}) {
                                const int32_t result = WriteRecord(
                                    stream, tag,
                                    [&](plat::IStream* s, uint32_t* length) {
                                        return tag == document_record_tag::kPageStyles ? saved.WritePageStyles(s, length)
                                                                                   : saved.WriteTextStyles(s, length);
                                    },
                                    total);
                                if (result != 1) return result;
                            }
                            return 1;
                        }),
        1);
    // The stream is read as the write left it, with no Seek in between, unlike the bare body in
    // ReadTextStyleBody, which has to be rewound.
    ASSERT_EQ(ReadRecordList(fixture.Stream(),
                             [&](plat::IStream* stream, uint16_t tag, uint32_t length) {
                                 // Two tags are written above, so whatever is not a page-style
                                 // record can go to the text-style reader.
                                 return tag == document_record_tag::kPageStyles
                                            ? loaded.ReadPageStyles(stream, tag, length)
                                            : loaded.ReadTextStyles(stream, tag, length);
                             }),
              1);
}

// A text-style body whose field 1 is given, read by a load pass.
int32_t ReadTextStyleBody(CStyleTables& tables, const std::vector<uint8_t>& field1, uint16_t unitSize = 1) {
    // The body is built by hand to give field 1 contents that a save would not produce. Field 0
    // stays the same in each call, so a different result comes from field 1 or its unit size.
    auto buffer = plat::GrowableBuffer::Create();
    CRecordFields fields;
    const std::vector<uint8_t> head = {1, 0, 0, 0, 1, 0};
    EXPECT_EQ(fields.Attach(buffer.get(), false), 1);
    EXPECT_EQ(fields.Reset(), 1);
    EXPECT_EQ(fields.DefineField(0, 1), 1);
    EXPECT_EQ(fields.InsertUnits(0, 0, head.size(), head), head.size());
    EXPECT_EQ(fields.DefineField(1, unitSize), 1);
    // InsertUnits counts in units, not bytes, so the byte count is divided by the unit size. With
    // 2-byte units the field must have an even number of bytes, or the last one would be left out
    // of the count.
    EXPECT_EQ(fields.InsertUnits(1, 0, field1.size() / unitSize, field1), field1.size() / unitSize);
    record_test::StreamFixture fixture;
    int32_t result = 0;
    const uint32_t length = fields.WriteBody(fixture.Stream(), &result);
    EXPECT_EQ(result, 1);
    // Writing leaves the position at the end of the body; without the rewind the reader would find
    // nothing there.
    EXPECT_FALSE(plat::Failed(fixture.Stream()->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    return tables.ReadTextStyles(fixture.Stream(), document_record_tag::kTextStyles, length);
}

// Builds the six bytes that open field 1: the count in use at byte 0, the count of stored records
// at byte 2, both little-endian, and two zero bytes. StyleCounts(200, 0) gives C8 00 00 00 00 00.
std::vector<uint8_t> StyleCounts(uint16_t inUse, uint16_t stored) {
    std::vector<uint8_t> bytes(6);
    plat::StoreLittle<uint16_t>(bytes.data(), inUse);
    plat::StoreLittle<uint16_t>(bytes.data() + 2, stored);
    return bytes;
}

std::vector<uint16_t> StoredNumbersOf(const std::vector<uint32_t>& map) {
    std::vector<uint16_t> words;
    // The cast keeps the low 16 bits of each entry, which hold the stored number, and drops the
    // high ones, so a comparison ignores whatever is kept there.
    for (const uint32_t entry : map) words.push_back(static_cast<uint16_t>(entry));
    return words;
}

class StyleTablesTest : public style_test::StyleSheetTest {
protected:
    // Returns the id that the sheet chose, for tests that follow it through the id map. As the
    // function returns a value, a failure is reported with EXPECT and the test goes on.
    uint16_t AddPage(const std::u16string& name, int32_t topMargin) {
        CPageLayoutStyle style = style_test::PageStyle(Stores(), topMargin);
        uint16_t id = 0;
        EXPECT_EQ(Sheet().AddPageStyle(style, name, &id, CLayoutStyleSheet::kAnyStyleId), 0);
        return id;
    }
    static CTextLayoutStyle IndentedStyle(int32_t head) {
        CTextLayoutStyle style = style_test::TextStyle(head);
        style.IndentMode = 0;
        return style;
    }
    uint16_t AddText(CLayoutStyleSheet& sheet, const std::u16string& name, int32_t head) {
        uint16_t id = 0;
        EXPECT_EQ(sheet.AddTextStyle(IndentedStyle(head), name, &id, CLayoutStyleSheet::kAnyStyleId), 0);
        return id;
    }
    CLayoutStyleSheet& Target() { return *target.Model().GetStyleSheet(); }

    // The document that styles are loaded into. Tests that repeat a load under two format codes
    // make a document of their own in each round instead.
    test::TestDocument target;
};

TEST_F(StyleTablesTest, StylesTravelToAnotherDocumentUnderBothFormatCodes) {
    const uint16_t b5 = AddPage(u"B5\u3000縦", 3000);
    AddPage(u"A4 横", 2500);
    const uint16_t heading = AddText(Sheet(), u"見出し", 2);
    for (const int32_t code : {3, 4}) {
        SCOPED_TRACE(code);
        const RecordPass savePass = StylePass(code, true);
        CStyleTables saved(savePass);
        CDocSerializer saveSerializer = StyleTableSerializer(code);
        ASSERT_EQ(saved.BuildPageStyleTable(Sheet(), saveSerializer), 1);
        ASSERT_EQ(saved.BuildTextStyleTable(Sheet(), saveSerializer), 1);
        ASSERT_EQ(saved.PageStyles().Count(), 2u);
        // The save maps ids to stored numbers; the ideographic space is stored as 0x0B.
        EXPECT_EQ(saved.StoredToSheetPageStyle(b5), 1);
        const auto& b5Record = saved.PageStyles().records[0];
        EXPECT_EQ(b5Record[0], 1);
        // The name field starts at byte 4, and "B" and "5" take one byte each, so the space is at
        // 4 + 2.
        EXPECT_EQ(b5Record[4 + 2], 0x0B);

        // Each code needs a new document. In a shared one the page-style names of the first round
        // would already be taken, and a taken name ends the registration with -32.
        test::TestDocument target;
        CLayoutStyleSheet& sheet = *target.Model().GetStyleSheet();
        const RecordPass loadPass = StylePass(code, false);
        CStyleTables loaded(loadPass);
        TransferStyleRecords(saved, loaded);
        ASSERT_EQ(loaded.PageStyles().Count(), 2u);
        // Reading fills the records but does not yet map them: stored number 1 has no sheet id
        // until RegisterPageStyles has put the style into the sheet.
        EXPECT_EQ(loaded.StoredToSheetPageStyle(1), kNoStyleId);
        CDocSerializer loadSerializer = StyleTableSerializer(code);
        const settings_records::PageSettingDocument document{target.Model().GetTextStores(), {}, &sheet};
        ASSERT_EQ(loaded.RegisterPageStyles(sheet, loadSerializer, document), 1);
        ASSERT_EQ(loaded.RegisterTextStyleRecords(sheet, loadSerializer, std::nullopt), 1);

        uint16_t id = 0;
        CPageLayoutStyle page{};
        ASSERT_NE(sheet.GetPageStyleByName(u"B5\u3000縦", &id, &page), 0);
        EXPECT_EQ(page.TopMargin, 3000);
        // The same accessor now answers in the other direction from the save: a stored number goes
        // in and the id in the target sheet comes out.
        EXPECT_EQ(loaded.StoredToSheetPageStyle(1), id);
        ASSERT_NE(sheet.GetPageStyleByName(u"A4 横", &id, &page), 0);
        EXPECT_EQ(page.TopMargin, 2500);

        CTextLayoutStyle text{};
        ASSERT_NE(sheet.GetTextStyleByName(u"見出し", &id, &text), 0);
        EXPECT_EQ(text.IndentHead, 2);
        // The source id is turned into a stored number by the saved tables, and that number into a
        // target id by the loaded ones. The two documents need not use the same id for the style.
        EXPECT_EQ(loaded.StoredToSheetTextStyle(saved.StoredToSheetTextStyle(heading)), id);
    }
}

// Under a document printed two pages a sheet, a style on turned paper splits its sheets the
// other way.
TEST_F(StyleTablesTest, ATurnedPageStyleSplitsItsSheetsTheOtherWay) {
    // Both styles have the same margin and the same two paper measures; only width and height are
    // exchanged. The difference in the result can therefore come only from the direction of the
    // paper.
    CPageLayoutStyle upright = style_test::PageStyle(Stores(), 2000);
    upright.PaperWidth = 21000;
    upright.PaperHeight = 29700;
    CPageLayoutStyle turned = style_test::PageStyle(Stores(), 2000);
    turned.PaperWidth = 29700;
    turned.PaperHeight = 21000;
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddPageStyle(upright, u"upright", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    ASSERT_EQ(Sheet().AddPageStyle(turned, u"turned", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    const RecordPass savePass = StylePass(4, true);
    CStyleTables saved(savePass);
    CDocSerializer serializer = StyleTableSerializer(4);
    ASSERT_EQ(saved.BuildPageStyleTable(Sheet(), serializer), 1);

    CDocPageLayout layout{};
    // The layout is read before it is changed, so that the members not set here keep the
    // document's own values.
    ASSERT_EQ(Target().GetDocPageLayout(layout), 1);
    layout.PaperWidth = 21000;
    layout.PaperHeight = 29700;
    layout.DoublePrint = 1;
    // This has to happen before the registration, which works out each style's DoublePrint from
    // the document's layout.
    ASSERT_EQ(Target().SetDocPageLayout(layout, 1), 1);
    const RecordPass loadPass = StylePass(4, false);
    CStyleTables loaded(loadPass);
    TransferStyleRecords(saved, loaded);
    const settings_records::PageSettingDocument document{target.Model().GetTextStores(), {}, &Target()};
    ASSERT_EQ(loaded.RegisterPageStyles(Target(), serializer, document), 1);
    CPageLayoutStyle read{};
    ASSERT_NE(Target().GetPageStyleByName(u"upright", nullptr, &read), 0);
    // The upright style lies the same way as the document's paper, 21000 by 29700, and takes over
    // its value 1. The turned one gets 2.
    EXPECT_EQ(read.DoublePrint, 1);
    ASSERT_NE(Target().GetPageStyleByName(u"turned", nullptr, &read), 0);
    EXPECT_EQ(read.DoublePrint, 2);
}

// A page style the sheet refuses ends the registration and takes out the styles it had added.
TEST_F(StyleTablesTest, ARefusedPageStyleLeavesTheSheetAsItWas) {
    AddPage(u"B5", 3000);
    AddPage(u"A4", 2500);
    const RecordPass savePass = StylePass(4, true);
    CStyleTables saved(savePass);
    CDocSerializer serializer = StyleTableSerializer(4);
    ASSERT_EQ(saved.BuildPageStyleTable(Sheet(), serializer), 1);

    // The target already holds an "A4". The records arrive as "B5" and then "A4", so one style has
    // been added by the time the clash is met, and there is something to take out again.
    uint16_t held = 0;
    CPageLayoutStyle style = style_test::PageStyle(*target.Model().GetTextStores(), 1000);
    ASSERT_EQ(Target().AddPageStyle(style, u"A4", &held, CLayoutStyleSheet::kAnyStyleId), 0);
    const size_t count = Target().GetPageStyleCount();
    const RecordPass loadPass = StylePass(4, false);
    CStyleTables loaded(loadPass);
    TransferStyleRecords(saved, loaded);
    const settings_records::PageSettingDocument document{target.Model().GetTextStores(), {}, &Target()};
    EXPECT_EQ(loaded.RegisterPageStyles(Target(), serializer, document), -32);
    EXPECT_EQ(Target().GetPageStyleCount(), count);
    EXPECT_EQ(Target().GetPageStyleByName(u"B5", nullptr, nullptr), 0);
    // The id map is rolled back too; an entry left for "B5" would point at a style that is no
    // longer in the sheet.
    EXPECT_EQ(loaded.StoredToSheetPageStyle(1), kNoStyleId);
}

// The settings a text-style record carries survive its stored form, packed flags included.
TEST_F(StyleTablesTest, TextStyleSettingsSurviveTheStoredRecord) {
    CTextLayoutStyle style = IndentedStyle(4);
    // Several values need more than one bit: 8 takes four, 3 and 2 take two. A packed field that
    // is too narrow or overlaps its neighbour would change at least one of the results.
    style.LineSpacingType = 8;
    style.LineSpacing = 500;
    style.Alignment = 3;
    style.ChainedLine = 1;
    style.CommentLine = 1;
    style.RankLevel = 2;
    style.UnderLine = 1;
    style.Reverse = 1;
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddTextStyle(style, u"設定", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    for (const int32_t code : {3, 4}) {
        SCOPED_TRACE(code);
        const RecordPass savePass = StylePass(code, true);
        CStyleTables saved(savePass);
        CDocSerializer serializer = StyleTableSerializer(code);
        ASSERT_EQ(saved.BuildTextStyleTable(Sheet(), serializer), 1);
        test::TestDocument other;
        CLayoutStyleSheet& sheet = *other.Model().GetStyleSheet();
        const RecordPass loadPass = StylePass(code, false);
        CStyleTables loaded(loadPass);
        TransferStyleRecords(saved, loaded);
        ASSERT_EQ(loaded.RegisterTextStyleRecords(sheet, serializer, std::nullopt), 1);
        CTextLayoutStyle read{};
        ASSERT_NE(sheet.GetTextStyleByName(u"設定", nullptr, &read), 0);
        EXPECT_EQ(read.IndentHead, 4);
        EXPECT_EQ(read.LineSpacingType, 8);
        // This is the one setting compared with a tolerance; the others must come back exactly.
        EXPECT_NEAR(read.LineSpacing, 500, 3);  // kept in 1/40 mm
        EXPECT_EQ(read.Alignment, 3);
        EXPECT_EQ(read.ChainedLine, 1);
        EXPECT_EQ(read.CommentLine, 1);
        EXPECT_EQ(read.RankLevel, 2);
        EXPECT_EQ(read.UnderLine, 1);
        EXPECT_EQ(read.Reverse, 1);
    }
}

TEST_F(StyleTablesTest, SeventeenPageStylesAreRefusedBeforeAnythingIsWritten) {
    AddPage(u"first", 2000);
    const RecordPass pass = StylePass(4, true);
    CStyleTables tables(pass);
    CDocSerializer serializer = StyleTableSerializer(4);
    // A first build with one style succeeds, so the refused build has a table that it could spoil.
    ASSERT_EQ(tables.BuildPageStyleTable(Sheet(), serializer), 1);
    // Sixteen more styles, "morea" to "morep", bring the sheet to seventeen.
    for (int i = 0; i < 16; ++i) AddPage(u"more" + std::u16string(1, static_cast<char16_t>(u'a' + i)), 2000);
    EXPECT_EQ(tables.BuildPageStyleTable(Sheet(), serializer), -187);
    // The refused build leaves the earlier table in place, still with its single record.
    EXPECT_EQ(tables.PageStyles().Count(), 1u);
}

TEST_F(StyleTablesTest, LongPageStyleNamesThatCutAlikeGetDifferentStoredNames) {
    // The names have seventeen characters and differ only in the last, so cutting them to fit the
    // field removes the whole difference.
    const std::u16string common(16, u'長');
    AddPage(common + u"一", 2000);
    AddPage(common + u"二", 2000);
    const RecordPass pass = StylePass(4, true);
    CStyleTables tables(pass);
    CDocSerializer serializer = StyleTableSerializer(4);
    ASSERT_EQ(tables.BuildPageStyleTable(Sheet(), serializer), 1);
    std::vector<std::u16string> names;
    for (const auto& record : tables.PageStyles().records) {
        // The name is kept in 34 bytes from byte 4 of the record.
        names.push_back(settings_records::StyleNameOfField(std::span(record).subspan<4, 34>()));
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    // The tilde is the last character but one, so exactly one character follows it. The first of
    // the two names is marked as well, not just the second.
    EXPECT_EQ(names[0].find(u'~'), names[0].size() - 2);
}

// A ranked style that the text never used is stored, not in use, and the loaded styles keep
// the numbers of their stored positions.
TEST_F(StyleTablesTest, UnusedSpecialStylesAreStoredNotInUse) {
    AddText(Sheet(), u"本文", 1);
    // Ranks 2 and 6 give the ids 0xFFFC and 0xFFF8, each being 0xFFFE less the rank.
    for (const int32_t rank : {2, 6}) ASSERT_EQ(Sheet().AddBuiltinTextStyle(rank, nullptr, nullptr, nullptr), 1);
    const RecordPass pass = StylePass(4, true);
    CStyleTables saved(pass);
    CDocSerializer serializer = StyleTableSerializer(4);
    ASSERT_EQ(saved.BuildTextStyleTable(Sheet(), serializer), 1);
    // The callback receives the rank index, not the style id, and reports just index 2 as used. It
    // is set after the table is built, so both ranked styles already have their places in it.
    saved.SetSpecialStyleUse([](int32_t index) { return index == 2; });  // 0xFFFC
    const int32_t used = saved.FindTextStyle(0xFFFC);
    const int32_t unused = saved.FindTextStyle(0xFFF8);
    ASSERT_GE(used, 0);
    ASSERT_GE(unused, 0);
    EXPECT_TRUE(saved.IsTextStyleWritten(static_cast<size_t>(used)));
    EXPECT_FALSE(saved.IsTextStyleWritten(static_cast<size_t>(unused)));
    // The unused style still counts in the table; only the number of written styles is one lower.
    EXPECT_EQ(saved.WrittenTextStyleCount(), saved.TextStyles().Count() - 1);

    const RecordPass loadPass = StylePass(4, false);
    CStyleTables loaded(loadPass);
    TransferStyleRecords(saved, loaded);
    // Stored numbers are positions counted from 1, and a skipped style leaves a gap instead of
    // moving the later ones up. Of three styles with the second unused, the numbers 1 and 3 would
    // remain.
    std::vector<uint16_t> expected;
    for (size_t k = 0; k < saved.TextStyles().Count(); ++k) {
        if (saved.IsTextStyleWritten(k)) expected.push_back(static_cast<uint16_t>(k + 1));
    }
    EXPECT_EQ(StoredNumbersOf(loaded.TextStyles().idMap), expected);

    CDocSerializer loadSerializer = StyleTableSerializer(4);
    ASSERT_EQ(loaded.RegisterTextStyleRecords(Target(), loadSerializer, std::nullopt), 1);
    // A ranked style keeps its special id in the target document. The number of the unused one
    // maps to no style, because it was not listed as in use.
    EXPECT_EQ(loaded.StoredToSheetTextStyle(static_cast<uint16_t>(used + 1)), 0xFFFC);
    EXPECT_EQ(loaded.StoredToSheetTextStyle(static_cast<uint16_t>(unused + 1)), kNoStyleId);
}

TEST_F(StyleTablesTest, AFramePassRegistersAClashingStyleUnderTheFrameNumber) {
    // The two styles cover both outcomes. The target has the first name with a different indent, 5
    // against 3, and the second name with the same settings.
    AddText(Sheet(), u"枠文字", 3);
    AddText(Sheet(), u"同じ", 1);
    const RecordPass pass = StylePass(4, true);
    CStyleTables saved(pass);
    CDocSerializer serializer = StyleTableSerializer(4);
    ASSERT_EQ(saved.BuildTextStyleTable(Sheet(), serializer), 1);

    const uint16_t clash = AddText(Target(), u"枠文字", 5);
    const uint16_t same = AddText(Target(), u"同じ", 1);
    RecordPass framePass = StylePass(4, false, record_pass_kind::kFrame);
    framePass.frameNumber = 7;
    CStyleTables loaded(framePass);
    TransferStyleRecords(saved, loaded);
    // The frame number 7 is appended to the clashing name, so the frame's style is registered
    // beside the document's own. The style with equal settings is not added again; its stored
    // number maps to the existing id.
    ASSERT_EQ(loaded.RegisterTextStyleRecords(Target(), serializer, 7), 1);
    uint16_t framed = 0;
    ASSERT_NE(Target().GetTextStyleByName(u"枠文字7", &framed, nullptr), 0);
    EXPECT_NE(framed, clash);
    EXPECT_EQ(loaded.StoredToSheetTextStyle(1), framed);
    EXPECT_EQ(loaded.StoredToSheetTextStyle(2), same);

    // The main pass takes the existing style of the name.
    const RecordPass mainPass = StylePass(4, false);
    CStyleTables main(mainPass);
    TransferStyleRecords(saved, main);
    ASSERT_EQ(main.RegisterTextStyleRecords(Target(), serializer, std::nullopt), 1);
    // The stored indent of 3 is given up for the 5 of the existing style. The renamed style from
    // the frame pass is in the sheet by now and does not affect the result.
    EXPECT_EQ(main.StoredToSheetTextStyle(1), clash);
}

TEST_F(StyleTablesTest, AFramePassTakesTextStylesOverFromTheMainPass) {
    const uint16_t first = AddText(Sheet(), u"一", 1);
    const uint16_t second = AddText(Sheet(), u"二", 2);
    const RecordPass mainPass = StylePass(4, true);
    CStyleTables main(mainPass);
    CDocSerializer serializer = StyleTableSerializer(4);
    ASSERT_EQ(main.BuildTextStyleTable(Sheet(), serializer), 1);

    const RecordPass framePass = StylePass(4, true, record_pass_kind::kFrame);
    CStyleTables frame(framePass);
    // A frame pass numbers styles in the order they are first asked for, not in the order of the
    // main table. The second style gets 1, the first gets 2, and asking again for the second gives
    // 1 without a new entry.
    EXPECT_EQ(frame.MapFrameTextStyle(second, &main), 1);
    EXPECT_EQ(frame.MapFrameTextStyle(first, &main), 2);
    EXPECT_EQ(frame.MapFrameTextStyle(second, &main), 1);
    // An id that the main table does not know is not added and maps to kNoStyleId.
    EXPECT_EQ(frame.MapFrameTextStyle(0x7777, &main), kNoStyleId);
    settings_records::TextStyleRecord record{};
    // The record at position 0 is that of the style asked for first, copied from the main pass's
    // table.
    ASSERT_TRUE(frame.GetTextStyleAt(0, record));
    EXPECT_EQ(settings_records::StyleNameOfField(std::span(record).subspan<4, 34>()), u"二");
    // The main pass only looks up.
    EXPECT_EQ(main.MapFrameTextStyle(second, nullptr), main.StoredToSheetTextStyle(second));
}

TEST(StyleTableRecords, DamagedBodiesAreRefusedAndKeepTheTable) {
    const RecordPass pass = StylePass(4, false);
    std::vector<uint8_t> record(kTextStyleStoredSize);
    record[0] = 1;
    // The valid body has the counts, a list of one 2-byte stored number and then one record, whose
    // own first byte is also 1.
    std::vector<uint8_t> good = StyleCounts(1, 1);
    good.insert(good.end(), {1, 0});
    good.insert(good.end(), record.begin(), record.end());
    // The list claims 200 numbers, which would take 400 bytes, but the field ends right after the
    // counts.
    std::vector<uint8_t> listPastField = StyleCounts(200, 0);
    // Two records are announced and only one follows, so the second would be read past the end of
    // the field.
    std::vector<uint8_t> recordsPastField = StyleCounts(1, 2);
    recordsPastField.insert(recordsPastField.end(), {1, 0});
    recordsPastField.insert(recordsPastField.end(), record.begin(), record.end());

    struct Case {
        const char* what;
        std::vector<uint8_t> field;
        uint16_t unitSize;
    };
    // The last case uses the bytes of the valid body unchanged; the unit size of 2 is the only
    // reason to refuse it.
    const Case cases[] = {
        {"counts cut short", {1, 0}, 1},
        {"list past the field", listPastField, 1},
        {"records past the field", recordsPastField, 1},
        {"field of 2-byte units", good, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStyleTables tables(pass);
        // The valid body is read first so that the table holds one style. The refused read must
        // then give -2 and leave that style in place.
        ASSERT_EQ(ReadTextStyleBody(tables, good), 1);
        ASSERT_EQ(tables.TextStyles().Count(), 1u);
        EXPECT_EQ(ReadTextStyleBody(tables, c.field, c.unitSize), -2);
        EXPECT_EQ(tables.TextStyles().Count(), 1u);
    }

    // Format code 5 is refused with the same -2. The stream stays empty, since no body is meant to
    // be read.
    RecordPass otherCode = pass;
    otherCode.formatCode = 5;
    CStyleTables tables(otherCode);
    record_test::StreamFixture fixture;
    EXPECT_EQ(tables.ReadPageStyles(fixture.Stream(), document_record_tag::kPageStyles, 0), -2);
}

}  // namespace
}  // namespace vlk
