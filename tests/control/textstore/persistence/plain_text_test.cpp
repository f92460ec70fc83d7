/*
 * Checks how plain text, HTML source and CSV come into a text store and how text goes out again as
 * bytes. Imports decode a stream or memory block, drop or turn control units, insert the result at
 * a position and return the count of inserted units; bad input raises an exception and leaves the
 * store as it was. The Read functions give the same units as a string, so the import serves as
 * their yardstick. Exports write line ends as CR LF, either into record arrays or piece by piece
 * through a callback.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "control/textstore/plain_text_export.h"
#include "control/textstore/plain_text_import.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk {
namespace {

using test::ByteStream;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A store counts one closing unit after its text, so the text is one unit shorter than GetCount,
// and a fresh store gives an empty string.
std::u16string Units(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
    return units;
}

class PlainTextImportTest : public ::testing::Test {
protected:
    PlainTextImportTest() {
        // Imports at position 1 land between the brackets, which shows that the text on both sides
        // is kept.
        const std::u16string existing = u"[]";
        EXPECT_EQ(store.InsertChars(0, 2, existing.data()), 2);
    }

    CTextStore store{nullptr, 2, false};
};

TEST_F(PlainTextImportTest, LittleEndianStreamLosesItsMarkAndItsCarriageReturns) {
    ByteStream stream({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0, 0x1C, 0, 0xFF, 0xFF, 0x42, 0x30});
    // Four units remain: a, the line feed, b and U+3042. The byte order mark, the carriage return,
    // 0x001C and 0xFFFF are dropped.
    EXPECT_EQ(ImportTextStream(&stream, &store, 1, false), 4);
    EXPECT_EQ(Units(store), u"[a\nb\u3042]");
}

TEST_F(PlainTextImportTest, BigEndianStreamNeedsItsMark) {
    ByteStream marked({0xFE, 0xFF, 0x30, 0x42, 0, '\f'});
    // The last argument turns a form feed into a line break, so 0x000C arrives as a line feed.
    EXPECT_EQ(ImportTextStream(&marked, &store, 1, true), 2);
    EXPECT_EQ(Units(store), u"[\u3042\n]");

    // FE 00 is no byte order mark, so the stream is not taken as UTF-16, and its bytes do not
    // decode.
    ByteStream unmarked({0xFE, 0x00, 0x30, 0x42});
    // raises before a count comes back
    EXPECT_THROW(static_cast<void>(ImportTextStream(&unmarked, &store, 1, true)), plat::CArchiveException);
    EXPECT_EQ(Units(store), u"[\u3042\n]");
}

TEST_F(PlainTextImportTest, HtmlPageIsReadInItsOwnCodeSet) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    // Without a declaration, valid UTF-8 is read as such, and 82 A0, which cannot begin a UTF-8
    // character, as code page 932. A declaration decides by itself: under Shift_JIS the bytes E3
    // 81 give U+7E3A, although they could begin a UTF-8 character.
    const Case cases[] = {
        // UTF-8 without a declaration, with a mark, and declared
        {"<p>\xE3\x81\x82</p>", u"<p>\u3042</p>"},
        {"\xEF\xBB\xBF<p>\xE3\x81\x82</p>", u"<p>\u3042</p>"},
        {"<meta charset=\"utf-8\"><p>\xE3\x81\x82", u"<meta charset=\"utf-8\"><p>\u3042"},
        // code page 932, undeclared and declared
        {"<p>\x82\xA0</p>", u"<p>\u3042</p>"},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\x82\xA0\xE3\x81",
         u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\u3042\u7E3A"},
        // EUC-JP declared
        {"<meta charset=euc-jp>\xA4\xA2", u"<meta charset=euc-jp>\u3042"},
    };
    for (const Case& c : cases) {
        CTextStore page{nullptr, 2, false};
        ByteStream stream(Bytes(c.bytes));
        EXPECT_EQ(ImportHtmlTextStream(&stream, &page, 0), static_cast<int32_t>(c.units.size())) << c.bytes;
        EXPECT_EQ(Units(page), c.units) << c.bytes;
    }
}

TEST_F(PlainTextImportTest, FormFeedStaysUnlessItBreaksTheLine) {
    ByteStream stream(Bytes("a\f\nb\fc"));
    // Six bytes give five units: the line feed right after the first form feed is dropped, and
    // both form feeds stay.
    EXPECT_EQ(ImportTextStream(&stream, &store, 1, false), 5);
    EXPECT_EQ(Units(store), u"[a\fb\fc]");
}

TEST_F(PlainTextImportTest, TwoByteCharacterAcrossTheChunkEndIsImportedWhole) {
    std::vector<uint8_t> bytes(256, 'x');
    // The lead byte is the last of the first 256 bytes and its trail byte the first of the next,
    // so the decoder must carry it over.
    bytes[255] = 0x82;  // あ is 82 A0 in code page 932
    bytes.push_back(0xA0);
    bytes.push_back('y');
    ByteStream stream(bytes);
    EXPECT_EQ(ImportTextStream(&stream, &store, 1, false), 257);
    const std::u16string units = Units(store);
    // Unit 0 is the bracket and units 1 to 255 are x, so unit 256 is the joined character.
    EXPECT_EQ(units.substr(255, 4), u"x\u3042y]");
}

TEST_F(PlainTextImportTest, StreamEndingInsideACharacterIsUndone) {
    // More than one 256-unit buffer comes before the broken character, so units that were already
    // inserted must be taken out again.
    std::vector<uint8_t> bytes(300, 'x');
    bytes.push_back(0x82);
    ByteStream stream(bytes);
    // raises before a count comes back
    EXPECT_THROW(static_cast<void>(ImportTextStream(&stream, &store, 1, false)), plat::CArchiveException);
    EXPECT_EQ(Units(store), u"[]");
}

TEST_F(PlainTextImportTest, EmptyStreamInsertsNothing) {
    ByteStream stream;
    EXPECT_EQ(ImportTextStream(&stream, &store, 1, false), 0);
    // raises before a count comes back
    EXPECT_THROW(static_cast<void>(ImportTextStream(nullptr, &store, 1, false)), plat::CArchiveException);
}

// Read into a string, a stream gives the units its import inserts (across the sink's 256-unit
// buffer too) and raises where the import raises.
TEST(PlainTextUnitsTest, TheReaderGivesWhatTheImportInsertsAndRaisesAsItDoes) {
    std::vector<uint8_t> long932(300, 'x');
    long932.push_back(0x82);
    long932.push_back(0xA0);
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0, 0x1C, 0, 0x42, 0x30},
          std::vector<uint8_t>{0xFE, 0xFF, 0x30, 0x42, 0, '\f'}, Bytes("a\f\nb\fc"), long932, std::vector<uint8_t>{}}) {
        for (const bool formFeedAsBreak : {false, true}) {
            CTextStore store(nullptr, 2, false);
            ByteStream imported(bytes);
            // Import and read get a stream of their own, since reading moves the position.
            static_cast<void>(ImportTextStream(&imported, &store, 0, formFeedAsBreak));  // the store holds what went in
            ByteStream read(bytes);
            EXPECT_EQ(ReadTextStreamUnits(&read, formFeedAsBreak), Units(store)) << bytes.size();
        }
    }
    std::vector<uint8_t> cut932 = long932;
    // Leaves the lead byte 0x82 without its trail byte at the end.
    cut932.pop_back();
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0xFE, 0x00, 0x30, 0x42}, cut932}) {
        ByteStream stream(bytes);
        EXPECT_THROW(static_cast<void>(ReadTextStreamUnits(&stream, false)), plat::CArchiveException) << bytes.size();
    }
    EXPECT_THROW(static_cast<void>(ReadTextStreamUnits(nullptr, false)), plat::CArchiveException);
    EXPECT_THROW(static_cast<void>(ReadCsvLinesUnits(nullptr, false)), plat::CArchiveException);
}

TEST_F(PlainTextImportTest, MemoryBlocksStopAtTheirFirstZeroOrTheirEnd) {
    const std::vector<uint8_t> utf16{'h', 0, 'i', 0, 0, 0, 'x', 0};
    // Stops at the zero after hi, so x is not inserted. The next import goes to 3, right behind
    // hi, and ends with its block, which has no zero.
    EXPECT_EQ(ImportTextMemoryUtf16(utf16, &store, 1, false), 2);
    const std::vector<uint8_t> unterminated{0x82, 0xA0, 'z'};
    EXPECT_EQ(ImportTextMemoryCp932(unterminated, &store, 3, false), 2);
    EXPECT_EQ(Units(store), u"[hi\u3042z]");
}

// One CSV source with the units expected from two forms: lines ends each cell with a break, tabs
// puts a tab between the cells of a row.
struct CsvCase {
    const char* what;
    std::string input;
    std::u16string lines;
    std::u16string tabs;
};

class CsvImportTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvImportTest, CellsAndRows) {
    const CsvCase& c = GetParam();
    for (const bool tabs : {false, true}) {
        CTextStore store(nullptr, 2, false);
        ByteStream stream(Bytes(c.input));
        const int32_t written = tabs ? ImportCsvTabs(&stream, &store, 0, false) : ImportCsvLines(&stream, &store, 0, false);
        const std::u16string& expected = tabs ? c.tabs : c.lines;
        EXPECT_EQ(Units(store), expected) << c.what;
        EXPECT_EQ(written, static_cast<int32_t>(expected.size())) << c.what;
        ByteStream again(Bytes(c.input));
        // The string readers must agree with the import for the same source and form.
        EXPECT_EQ(tabs ? ReadCsvTabsUnits(&again, false) : ReadCsvLinesUnits(&again, false), expected) << c.what;
    }
}

// A quote closes a quoted cell only before a separator or a row end, so in the second case the
// cell stays open and the comma belongs to its text. A row always gets its ending, even a last one
// without a break, and a form feed that ends a row stays a form feed.
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvImportTest,
    ::testing::Values(CsvCase{"quoted comma", "a,\"b,c\",d\r\n", u"a\nb,c\nd\n", u"a\tb,c\td\n"},
                      CsvCase{"quote inside a quoted cell", "\"x\"y,z", u"x\"y,z\n", u"x\"y,z\n"},
                      CsvCase{"last row without a break", "1, 2\n3", u"1\n2\n3\n", u"1\t2\n3\n"},
                      CsvCase{"row ended by a form feed", "p,'q'\fr", u"p\nq\fr\n", u"p\tq\fr\n"},
                      CsvCase{"empty cells", ",\n", u"\n\n", u"\t\n"},
                      CsvCase{"empty source", "", u"", u""}));

TEST(PlainTextExportTest, LineEndsBecomeCrLfAndUnitsBecomeBytes) {
    plat::RecordArray units(2);
    const std::u16string text = u"a\nb\fc\uFFFF\x01\u3042\u00E9";
    ASSERT_EQ(units.Append(text.data(), static_cast<uint32_t>(text.size())), text.size());
    plat::RecordArray lines(2);
    // Nine units in and nine out: 0xFFFF and 0x01 are dropped, while the line feed gains a
    // carriage return before it and the form feed a line feed after it.
    EXPECT_EQ(CopyUnitsAsCrLfText(&units, &lines), 9u);
    std::u16string copied(9, u'\0');
    ASSERT_EQ(lines.Read(0, copied.data(), 9), 9u);
    EXPECT_EQ(copied, u"a\r\nb\f\nc\u3042\u00E9");

    plat::RecordArray bytes(1);
    // One byte more than the units above, since U+3042 takes two bytes in code page 932. U+00E9
    // has no place there and becomes a question mark.
    EXPECT_EQ(ExportPlainText(&units, &bytes), 10u);
    std::string exported(10, '\0');
    ASSERT_EQ(bytes.Read(0, exported.data(), 10), 10u);
    EXPECT_EQ(exported, "a\r\nb\f\nc\x82\xA0?");

    plat::RecordArray empty(2);
    EXPECT_EQ(ExportPlainText(&empty, &bytes), 0u);
    // raises before a count comes back
    EXPECT_THROW(static_cast<void>(ExportPlainText(&units, &lines)), plat::CMemoryException);
    // raises before a count comes back
    EXPECT_THROW(static_cast<void>(CopyUnitsAsCrLfText(nullptr, &lines)), plat::CMemoryException);
}

// A store written a piece at a time gives what the array forms give for the same units, with
// a surrogate pair and a line end split between two pieces.
TEST(PlainTextExportTest, TextWrittenPieceByPieceGivesTheWholeTextsBytes) {
    // The halves of the surrogate pair are units 4095 and 4096, on both sides of a multiple of
    // 4096.
    std::u16string text(4095, u'\u3042');
    text += u"\U0001F600\n\u00E9\ra\fb";
    text += std::u16string(5000, u'x');
    plat::RecordArray units(2);
    ASSERT_EQ(units.Append(text.data(), static_cast<uint32_t>(text.size())), text.size());
    plat::RecordArray lines(2);
    const uint32_t lineCount = CopyUnitsAsCrLfText(&units, &lines);
    plat::RecordArray bytes(1);
    const uint32_t byteCount = ExportPlainText(&units, &bytes);
    std::vector<uint8_t> expectedBytes(byteCount);
    ASSERT_EQ(bytes.Read(0, expectedBytes.data(), byteCount), byteCount);
    std::u16string expectedLines(lineCount, u'\0');
    ASSERT_EQ(lines.Read(0, expectedLines.data(), lineCount), lineCount);

    for (const bool unicode : {false, true}) {
        std::vector<uint8_t> written;
        int pieces = 0;
        ASSERT_TRUE(WritePlainText(text, unicode, [&](std::span<const uint8_t> piece) {
            written.insert(written.end(), piece.begin(), piece.end());
            ++pieces;
            return true;
        }));
        // With a single piece nothing would have been split, and the comparison would prove
        // little.
        EXPECT_GT(pieces, 1);
        if (!unicode) {
            EXPECT_EQ(written, expectedBytes);
            continue;
        }
        std::u16string read(written.size() / 2, u'\0');
        // The Unicode form is little-endian UTF-16 without a byte order mark, so the units equal
        // the CR LF text from the first one on.
        for (size_t i = 0; i < read.size(); ++i) read[i] = plat::LoadLittle<char16_t>(written.data() + 2 * i);
        EXPECT_EQ(read, expectedLines);
    }
    // A callback that returns false makes the whole write fail.
    EXPECT_FALSE(WritePlainText(text, false, [](std::span<const uint8_t>) { return false; }));
}

}  // namespace
}  // namespace vlk
