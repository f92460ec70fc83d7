/*
 * Exercises the export walk one step at a time, without a laid-out document. The fixture writes
 * units and their attribute records into a text store, attaches the context's reader to that store
 * and its writer to a stored text, and the tests then call ExportSpan and compare the stored
 * bytes. State that a full walk would build up, such as an open table or a failure's area, is set
 * through the probe. The last tests need no text: they cover how an error code is kept, refined by
 * area and shown.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/layout/line_records.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

// The tests' access to the export walk's state.
struct TextExportContextProbe {
    static void SetArea(CTextExportContext& context, int32_t areaKind, int32_t cellOpen) {
        context.areaKind_ = areaKind;
        context.cellOpen_ = cellOpen;
    }
    // Puts a code in place without Raise, which would throw before RefineExportError could be
    // called.
    static void SetResult(CTextExportContext& context, int32_t result) { context.result_ = result; }
    static void SetInTable(CTextExportContext& context, int32_t inTable) { context.inTable_ = inTable; }
    static void SetStore(CTextExportContext& context, CTextStore* store) { context.store_ = store; }
    // Or-ing the bit in leaves the other conversion flags as they were.
    static void OpenDecoratedRun(CTextExportContext& context) {
        context.conversionFlags_ |= CTextExportContext::kDecoratedRunOpen;
    }
};

namespace {

// A text store of the given units and records, and an export context whose reader walks it and
// whose writer fills a stored text.
class ExportCharacters : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot be
    // used in a constructor.
    ExportCharacters() { EXPECT_TRUE(text.Prepare()); }

    // Takes one record per unit. The fatal checks leave only this helper when they fail, so the
    // calling test still runs on.
    void Load(std::span<const char16_t> units, std::span<const CTextAttrRecord> records) {
        CTextUnitWriter writer;
        ASSERT_TRUE(writer.Attach(&store, -1));
        writer.PutUnits(units, records);
        writer.Detach();
        ASSERT_TRUE(context.Reader().Attach(&store, 0));
        ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    }
    void LoadDefault(std::u16string_view units) {
        std::vector<CTextAttrRecord> records(units.size(), CTextAttrRecord::Blank());
        Load(std::span(units.data(), units.size()), records);
    }
    // Flushes before asking Tell for the length, so the copy holds everything written so far. It
    // can be called again after more output, as the fill test does.
    std::vector<uint8_t> Bytes() {
        context.Writer().Flush();
        std::vector<uint8_t> bytes(context.Writer().Tell());
        context.Writer().ReadBytesAt(0, bytes);
        return bytes;
    }

    // The context is declared last and so destroyed first, while the store and the buffers its
    // reader and writer are attached to still exist.
    CTextStore store{nullptr, 0, false};
    StoredTextBuffers text;
    CTextExportContext context{StoredTextPass{}, 4, 0};
};

// Six units give twelve bytes, two for each break. The codes are not one to one: 0x0A, 0x0E and
// 0x10 all become 0xFE 'A', so the stored text alone does not tell them apart.
TEST_F(ExportCharacters, BreakUnitsBecomeTheirControlCodes) {
    LoadDefault(u"\x0A\x0B\x0C\x0D\x0E\x10");
    EXPECT_EQ(context.ExportSpan(6), 6);
    const std::vector<uint8_t> expected = {0xFE, 'A', 0xFE, 'C', 0xFE, 'B', 0xFE, 'I', 0xFE, 'A', 0xFE, 'A'};
    EXPECT_EQ(Bytes(), expected);
}

// The return value is still 2: inside a table the breaks are consumed from the reader although no
// byte is stored for them.
TEST_F(ExportCharacters, BreakUnitsInsideATableWriteNothing) {
    LoadDefault(u"\x0A\x0D");
    TextExportContextProbe::SetInTable(context, 1);
    EXPECT_EQ(context.ExportSpan(2), 2);
    EXPECT_TRUE(Bytes().empty());
}

// The item consists of its extended header alone, so the parsed size, the stored length and the
// whole output are all 30 bytes. Its width of 0 means it takes no column of the line.
TEST_F(ExportCharacters, Unit4BecomesAThirtyByteKind28Item) {
    LoadDefault(u"\x04");
    EXPECT_EQ(context.ExportSpan(1), 1);
    const std::vector<uint8_t> bytes = Bytes();
    ASSERT_EQ(bytes.size(), kStoredItemHeaderExSize);
    StoredItemHeaderEx item;
    ASSERT_EQ(ParseItemHeaderEx(bytes, item), kStoredItemHeaderExSize);
    EXPECT_EQ(item.header.lead, kStoredItemLead);
    EXPECT_EQ(item.header.itemByte, 1);
    EXPECT_EQ(item.header.length, 30);
    EXPECT_EQ(item.header.width, 0);
    EXPECT_EQ(item.header.kind, 28);
    EXPECT_EQ(item.header.flags, 0x20u);
    EXPECT_EQ(item.flags2, 0x20u);
}

TEST_F(ExportCharacters, EndMarksAreSkippedAndCloseADecoratedRun) {
    // The array holds a zero unit, so the view below is given its length of 7; built from the
    // pointer alone it would end at that zero. The five units from 0x1E to 0x1F leave no bytes but
    // count in the returned 7.
    const char16_t units[] = {u'a', 0x1E, 5, 0, 1, 0x1F, u'b'};
    LoadDefault(std::u16string_view(units, 7));
    EXPECT_EQ(context.ExportSpan(7), 7);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{'a', 'b'}));
}

// Both units are the same letter and only the ratio differs. At 50 it shrinks to the single byte
// 'A'; with the blank record it keeps its two-byte Shift-JIS form 0x82 0x60.
TEST_F(ExportCharacters, AHalfWidthFullWidthLetterIsStoredAsItsOneByteForm) {
    CTextAttrRecord half = CTextAttrRecord::Blank();
    half.CharHRatio = 50;
    const std::array<char16_t, 2> units = {u'\xFF21', u'\xFF21'};  // full-width "A"
    const std::array<CTextAttrRecord, 2> records = {half, CTextAttrRecord::Blank()};
    Load(units, records);
    EXPECT_EQ(context.ExportSpan(2), 2);
    const std::vector<uint8_t> bytes = Bytes();
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 'A') << "no 0x12 code in front";
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.end()), (std::vector<uint8_t>{0x82, 0x60}));
}

TEST_F(ExportCharacters, MarkedCharactersBecomeAKind8Item) {
    // The mark is a two-bit field at bits 22 and 23; it is cleared first so that the blank
    // record's own value cannot mix with the new one.
    auto marked = [](uint32_t mark) {
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.Flags = (record.Flags & ~(3u << 22)) | (mark << 22);
        return record;
    };
    const std::array<char16_t, 5> units = {u'x', u'a', u'b', u'c', u'y'};
    // Marks 2, 2 and 3 join into one item, so a change between nonzero marks does not split it,
    // while the units marked 0 stay plain text on both sides.
    const std::array<CTextAttrRecord, 5> records = {marked(0), marked(2), marked(2), marked(3), marked(0)};
    Load(units, records);
    EXPECT_EQ(context.ExportSpan(5), 5);
    const std::vector<uint8_t> bytes = Bytes();
    // The 29 bytes are 'x', a 12-byte item header at 1, a 12-byte result header at 13, the text
    // "abc" at 25 and 'y' at 28. The item's length counts both headers and the text, 24 + 3, while
    // its width counts only the three columns.
    ASSERT_EQ(bytes.size(), 1 + 24 + 3 + 1u);
    EXPECT_EQ(bytes.front(), 'x');
    EXPECT_EQ(bytes.back(), 'y');
    StoredItemHeader item;
    ASSERT_EQ(ParseItemHeader(std::span(bytes).subspan(1), item), kStoredItemHeaderSize);
    EXPECT_EQ(item.itemByte, 4);
    EXPECT_EQ(item.kind, 8);
    EXPECT_EQ(item.length, 24 + 3);
    EXPECT_EQ(item.width, 3);
    EXPECT_EQ(item.flags, 0x900u);
    StoredResultHeader result;
    ASSERT_EQ(ParseResultHeader(std::span(bytes).subspan(13), result), kStoredResultHeaderSize);
    EXPECT_EQ(result.values, (std::array<uint16_t, 5>{12 + 3, 3, 0, 1024, 1024}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 25, bytes.begin() + 28), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

// The first argument is how many bytes to take back from the end, the second how many '=' to put
// there. Of "abcd" two bytes go and three signs follow, giving "ab===". The second call takes back
// all five bytes and asks for 1000 signs, but 256 are stored.
TEST_F(ExportCharacters, FillWithEqualsReplacesTheTailAndStopsAt256) {
    LoadDefault(u"abcd");
    EXPECT_EQ(context.ExportSpan(4), 4);
    context.FillWithEquals(2, 3);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{'a', 'b', '=', '=', '='}));
    context.FillWithEquals(5, 1000);
    const std::vector<uint8_t> bytes = Bytes();
    EXPECT_EQ(bytes.size(), 256u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '='), 256);
}

TEST_F(ExportCharacters, ATableRowTakesNoStyleFlagsOfTheParagraphBefore) {
    // A paragraph with its own tab stops (key 42), then a table row without an attribute block.
    LoadDefault(u"a");
    // The block is created at position 0, in front of the 'a', so the reader is attached there
    // again to meet the block first.
    CAttrBlock block(&store);
    int32_t length = 0, delta = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    const char16_t tabs[] = {0, 1, 0, 400};
    ASSERT_EQ(block.SetValue(42, 4, tabs, delta), 1);
    ASSERT_TRUE(context.Reader().Attach(&store, 0));
    TextExportContextProbe::SetStore(context, &store);
    TextExportContextProbe::OpenDecoratedRun(context);
    const auto lineFeedKeepsTheRun = [this] {
        return (context.AttributeWordOf(CTextAttrRecord::Blank(), u'\n') & 0x4000u) != 0;
    };

    // Taking the items moves the reader past the block and notes its tab stops, which
    // BeginParagraph then works with. The second call finds no block and returns 0; the flags must
    // then be those of the row, not what the first paragraph left behind.
    EXPECT_EQ(context.TakeParagraphItems(), block.Length());
    context.BeginParagraph(CALayoutLine{});
    EXPECT_FALSE(lineFeedKeepsTheRun()) << "own tab stops: a line feed leaves the run";

    EXPECT_EQ(context.TakeParagraphItems(), 0);
    CALayoutLine row;
    row.Cells = std::make_unique<CALineCellList>();
    row.Cells->Cells.push_back(std::make_unique<CALineCell>());
    row.Cells->Cells.back()->RightColumn = 8;
    context.BeginParagraph(row);
    EXPECT_TRUE(lineFeedKeepsTheRun()) << "the row's own paragraph has neither tabs nor style spacing";
}

TEST(ExportErrors, AFailureIsReportedWithTheCodeOfItsArea) {
    struct Case {
        int32_t areaKind;
        int32_t cellOpen;
        int32_t code;
        int32_t reported;
    };
    // The same code is reported differently by place: -160 becomes -178 in a frame, -177 in a
    // footnote and -179 in the body, but stays -160 in the body while a cell is open. Code -7
    // passes through unchanged and shows no line.
    const Case cases[] = {
        {CTextExportContext::kAreaFrame, 0, -160, -178},   {CTextExportContext::kAreaFrame, 0, -204, -206},
        {CTextExportContext::kAreaFrame, 0, -182, -200},   {CTextExportContext::kAreaFootnote, 0, -160, -177},
        {CTextExportContext::kAreaFootnote, 0, -204, -205}, {CTextExportContext::kAreaFootnote, 0, -182, -199},
        {CTextExportContext::kAreaBody, 0, -160, -179},    {CTextExportContext::kAreaBody, 1, -160, -160},
        {CTextExportContext::kAreaBody, 0, -182, -182},    {CTextExportContext::kAreaBody, 0, -7, -7},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, int32_t>> shown;
        StoredTextPass pass;
        pass.showFailureLine = [&shown](int32_t page, int32_t line) { shown.emplace_back(page, line); };
        CTextExportContext context(pass, 4, 0);
        TextExportContextProbe::SetArea(context, c.areaKind, c.cellOpen);
        TextExportContextProbe::SetResult(context, c.code);
        context.RefineExportError();
        EXPECT_EQ(context.Result(), c.reported) << c.areaKind << " " << c.code;
        const bool bodyLine = c.areaKind == CTextExportContext::kAreaBody && c.code != -7;
        EXPECT_EQ(shown.size(), bodyLine ? 1u : 0u) << c.areaKind << " " << c.code;
    }
}

// The exception ends the walk while the code stays in the context, so callers read the reason from
// Result.
TEST(ExportErrors, RaiseRecordsTheCodeAndThrows) {
    CTextExportContext context(StoredTextPass{}, 4, 0);
    EXPECT_THROW(context.Raise(-176), plat::CException);
    EXPECT_EQ(context.Result(), -176);
}

}  // namespace
}  // namespace vlk
