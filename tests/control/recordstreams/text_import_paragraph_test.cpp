/*
 * Builds single stored paragraphs byte by byte, converts each into an empty text store and checks
 * the units, attribute keys and line grid that come out. ParagraphImport keeps the bytes and their
 * attribute words side by side; a test adds the header first, then the text, and for a ruled row
 * also fills the measured characters with byte offsets taken from At(). Convert loads both vectors
 * into the buffers, attaches a context, converts and detaches, after which the store can be read.
 * Damaged input has to end in a CArchiveException rather than in a partly accepted paragraph.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/attr_value_packers.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "tests/control/records/v5_text_fixture.h"

namespace vlk {
namespace {

using v5_test::Contents;
using v5_test::RecordAt;

// Paragraph source that a test fills by hand. The entry is returned by reference and the
// characters as a span over the vector, so both have to be complete before Convert and must not
// change while it runs.
class FakeParagraphs final : public IImportParagraphs {
public:
    const ImportParagraphEntry& ImportEntry() override { return entry; }
    std::span<const MeasuredRowChar> MeasuredChars() override { return chars; }

    ImportParagraphEntry entry;
    // Each element is byte offset, code, attribute word and column, with column -1 for plain text.
    // The offsets point into the stored bytes and must rise.
    std::vector<MeasuredRowChar> chars;
};

// One stored paragraph converted into an empty text store.
class ParagraphImport {
public:
    // Appends stored bytes, each with the word given.
    void Add(std::initializer_list<uint8_t> bytes, uint32_t word = 0) {
        for (uint8_t b : bytes) {
            stored.push_back(b);
            words.push_back(word);
        }
    }
    // Offset of the next byte to be added. Tests take it just before an Add to name that byte in
    // the measured characters; after the last Add it is the length of the paragraph.
    uint32_t At() const { return static_cast<uint32_t>(stored.size()); }
    // A header of the entries given.
    void AddHeader(std::initializer_list<uint8_t> entries) {
        // The length byte counts the header's own four bytes: the entry {1, 1, 1} gives 7. Entries
        // are code, size and that many data bytes. The length is cut to one byte, so the entries
        // may take at most 251.
        Add({0x1F, 0, static_cast<uint8_t>(entries.size() + 4), 0});
        Add(entries);
        paragraphs.entry.flags |= paragraph_entry_flag::kHasHeader;
    }

    // Converts the whole stored text as one paragraph; the bytes consumed.
    uint32_t Convert() {
        EXPECT_TRUE(text.Prepare());
        EXPECT_TRUE(text.bytes->Insert(0, stored));
        EXPECT_TRUE(InsertStoredWords(*text.words, 0, words));
        context = std::make_unique<CTextImportContext>(pass);
        context->SetParagraphSource(&paragraphs);
        // Only the first At() bytes are attached. A throw from ConvertParagraph skips the detach
        // below, so tests of damaged input do not read the store afterwards.
        EXPECT_TRUE(context->AttachText(text.bytes.get(), text.words.get(), At(), &store, -1));
        const uint32_t consumed = context->ConvertParagraph(At());
        context->DetachText();
        return consumed;
    }
    std::vector<uint32_t> StoredWords() {
        // Reads the words back from the text buffer and not from the vector, because the
        // conversion can change the buffer's copy.
        std::vector<uint32_t> out(words.size());
        EXPECT_EQ(ReadStoredWords(*text.words, 0, out), out.size());
        return out;
    }
    // The values of a key of the attribute block at the store's start.
    std::u16string KeyValues(uint16_t key) {
        // A missing block or key is returned as a marker text, so a test can expect the absence
        // with an ordinary comparison. At most 64 values are fetched.
        CAttrBlock block(&store);
        if (block.Attach(0) == 0) return u"<no block>";
        std::u16string values(64, u'\0');
        int32_t count = 0;
        if (block.GetValue(key, values.data(), 64, count) == 0) return u"<no key>";
        values.resize(static_cast<size_t>(count));
        return values;
    }

    std::vector<uint8_t> stored;
    std::vector<uint32_t> words;
    FakeParagraphs paragraphs;
    StoredTextPass pass;
    StoredTextBuffers text;
    CTextStore store{nullptr, 0, false};
    std::unique_ptr<CTextImportContext> context;
};

TEST(TextImportParagraph, ControlCodesBecomeTheirUnitsAndSilentCodesVanish) {
    // Four 0xFE codes accompany the two letters, but only three other units come out, so a code
    // can vanish. All ten bytes still count as consumed.
    ParagraphImport import;
    import.Add({'a', 0xFE, 'A', 0xFE, 'I', 0xFE, 0x50, 'b', 0xFE, 0x4F});
    EXPECT_EQ(import.Convert(), import.At());
    EXPECT_EQ(Contents(import.store), std::u16string(u"a\n\rb\n"));
}

TEST(TextImportParagraph, HeldSpacesWaitForTheNextCharacterAndDieWithTheParagraph) {
    ParagraphImport import;
    // Code 1 = 1 holds spaces back; the indents and key 36 after it are ignored.
    import.AddHeader({1, 1, 1, 5, 2, 3, 4, 6, 2, 1, 1, 12, 1, 1});
    import.Add({'a', ' ', ' ', 'b', ' ', ' '});
    import.Add({' '}, 0x10);  // a space with an attribute word is written at once
    import.Add({' ', ' '});
    // The "b" releases the two spaces before it. The space with word 0x10 releases the two held
    // after "b" and adds itself, which makes three; the last two meet no further character and are
    // dropped, though they count as consumed.
    EXPECT_EQ(import.Convert(), import.At());
    EXPECT_EQ(Contents(import.store), std::u16string(u"a  b   ")) << "no attribute block, trailing spaces dropped";
}

TEST(TextImportParagraph, HeaderEntriesBecomeKeysOfTheParagraphBlock) {
    ParagraphImport import;
    import.paragraphs.entry.leftBase = 10;
    import.paragraphs.entry.rightBase = 20;
    import.AddHeader({4, 4, 0x06, 0x80, 9, 0,  // explicit gap 6 with bit 1 (value 15 + 1), unit 9 → 0
                      5, 2, 1, 2, 6, 2, 3, 4,  // one key 38 from both sides
                      9, 1, 7, 10, 1, 0, 12, 1, 2, 13, 3, 40, 0x02, 0x00});
    import.Add({'x'});
    EXPECT_EQ(import.Convert(), import.At());
    EXPECT_EQ(import.KeyValues(32), (std::u16string{8, 16, 0, 0}));
    const std::u16string indents = import.KeyValues(38);
    ASSERT_EQ(indents.size(), 5u);
    uint16_t code = 0;
    int32_t v[4] = {};
    UnpackUnitQuad(indents.data(), code, v[0], v[1], v[2], v[3]);
    // Each side adds its base, and the second byte of the entry comes first: 10 + 2 and 20 + 4,
    // then 10 + 1 and 20 + 3.
    EXPECT_EQ((std::vector<int32_t>{v[0], v[1], v[2], v[3]}), (std::vector<int32_t>{12, 24, 11, 23}));
    EXPECT_EQ(import.KeyValues(46), std::u16string{1});
    EXPECT_EQ(import.KeyValues(45), std::u16string{0});
    // Values are converted, not copied: entry 12 holds 2, and key 36 becomes 1.
    EXPECT_EQ(import.KeyValues(36), std::u16string{1});
    // Entry 13 fills two keys: its first byte, 40, goes into key 2, and key 1 gets a pitch.
    EXPECT_EQ(import.KeyValues(2), (std::u16string{0, 40, 0}));
    EXPECT_EQ(import.KeyValues(1), std::u16string{422});
    EXPECT_EQ(Contents(import.store).back(), u'x');
}

TEST(TextImportParagraph, DefaultPitchOfWordZero) {
    ParagraphImport import;
    import.AddHeader({13, 3, 0, 0x00, 0x00});
    import.Add({'x'});
    import.Convert();
    // A zero word still writes key 1, with 338; the word 2 in the test above gave 422.
    EXPECT_EQ(import.KeyValues(1), std::u16string{338});
}

TEST(TextImportParagraph, RankEntryMapsOnlyRanksOneToSeven) {
    RecordSerializerDocument document;
    // Keeps the low part of the style id visible in the result: 0xF9 in key 80 shows that rank 3
    // asked for id 0xFFF9.
    document.specialTextStyle = [](uint16_t id) { return int32_t{id} - 0xFF00; };
    CRecordSerializer serializer(document);
    for (const uint8_t b : {0, 3, 8}) {
        ParagraphImport import;
        import.pass.serializer = &serializer;
        import.AddHeader({7, 1, b});
        import.Add({'x'});
        import.Convert();
        // 0 and 8 lie just outside the range. The header has no other entry, so an ignored rank
        // leaves no attribute block at all.
        const std::u16string expected = b == 3 ? std::u16string{5, 0xF9} : std::u16string(u"<no block>");
        EXPECT_EQ(import.KeyValues(80), expected) << int{b};
    }
}

TEST(TextImportParagraph, DamagedLengthsFailTheParagraph) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The bytes are given whole instead of through AddHeader, which would compute a correct
    // length. In the third case the entry claims nine bytes where one is left; in the fourth,
    // entry 13 has size 0 but needs data.
    const Case cases[] = {
        {"header longer than the text", {0x1F, 0, 40, 0, 1, 1, 1}},
        {"header shorter than its own four bytes", {0x1F, 0, 2, 0, 'a'}},
        {"entry longer than the header", {0x1F, 0, 7, 0, 1, 9, 1}},
        {"entry too short for its code", {0x1F, 0, 6, 0, 13, 0, 'a'}},
        {"size code cut short", {'a', 0x12, 0x01}},
        {"double byte cut short", {'a', 0x88}},
    };
    for (const Case& c : cases) {
        ParagraphImport import;
        import.stored = c.bytes;
        import.words.assign(c.bytes.size(), 0);
        // The flag is what announces a header, so it is set only for the cases that start with
        // one; the other two fail in their text.
        if (c.bytes[0] == 0x1F) import.paragraphs.entry.flags = paragraph_entry_flag::kHasHeader;
        EXPECT_THROW(import.Convert(), plat::CArchiveException) << c.name;
    }
}

TEST(TextImportParagraph, ObjectEntriesInsertCode32ItemsBeforeTheParagraphsText) {
    struct Case {
        const char* name;
        std::vector<uint8_t> text;  // stored after the header
        std::u16string units;       // written after the two items
    };
    const Case cases[] = {
        {"the text after the objects is kept", {'a', 'b', 'c', 0xFE, 'A'}, u"abc\n"},
        {"a paragraph of objects only still ends its line", {}, u"\n"},
    };
    for (const Case& c : cases) {
        ParagraphImport import;
        import.AddHeader({3, 2, 1, 0, 3, 2, 6, 9});
        for (uint8_t b : c.text) import.Add({b});
        EXPECT_EQ(import.Convert(), import.At()) << c.name;
        const std::u16string units = Contents(import.store);
        // Two items of 12 units each, with no attribute block in front. The second item therefore
        // starts at 12 and the paragraph's text at 24.
        ASSERT_EQ(units.size(), 24u + c.units.size()) << c.name;
        EXPECT_EQ(units.substr(0, 8), (std::u16string{0x1C, 32, 12, 0, 1, 0, 0, 0}));
        EXPECT_EQ(units.substr(12, 8), (std::u16string{0x1C, 32, 12, 0, 49, 0, 0, 0}));
        EXPECT_EQ(units.substr(24), c.units) << c.name;
    }
}

TEST(TextImportParagraph, EndTableWritesTheClosingItemAndALineFeed) {
    ParagraphImport import;
    import.Add({'a'});
    import.Convert();
    // Convert has already detached the context, and EndTable writes into the attached store, so it
    // is attached again. The closing item lands behind the "a": 1 + 12 + 1 units with the line
    // feed.
    ASSERT_TRUE(import.context->AttachText(import.text.bytes.get(), import.text.words.get(), 1, &import.store, -1));
    import.context->EndTable();
    import.context->DetachText();
    const std::u16string units = Contents(import.store);
    ASSERT_EQ(units.size(), 14u);
    EXPECT_EQ(units.substr(1, 6), (std::u16string{0x1C, 32, 12, 0, 1, 0}));
    EXPECT_EQ(units.back(), u'\n');
}

// A narrow ruled-line row of four columns: cells at columns 0 and 2 with lines, a text byte after
// each, and the row end.
TEST(TextImportParagraph, RuledRowGivesCellItemsWithTheirTextsAndTheRowGrid) {
    ParagraphImport import;
    FakeParagraphs& p = import.paragraphs;
    p.entry.ruledRow = true;
    p.entry.rowColumns = 4;
    import.AddHeader({1, 1, 1});
    const uint32_t cellWord = 0x00808000 | (1u << 24) | 1u;
    const uint32_t patterned = 5u << 28;
    const uint32_t c0 = import.At();
    import.Add({0xFD, 0x2B}, cellWord);
    const uint32_t x = import.At();
    import.Add({'x'}, patterned);
    const uint32_t c2 = import.At();
    import.Add({0xFD, 0x2B}, cellWord);
    const uint32_t y = import.At();
    import.Add({'y', 0x20});
    const uint32_t end = import.At();
    import.Add({0xFE, 'F'});
    // The header takes 7 bytes, so the offsets are 7, 9, 10, 12 and 14. Only the two cell codes
    // and the row end carry a column: 0, 2 and 4.
    p.chars = {{c0, 0x2B, cellWord, 0}, {x, 0, patterned, -1}, {c2, 0x2B, cellWord, 2}, {y, 0, 0, -1},
               {end, 0x46, 0, 4}};
    EXPECT_EQ(import.Convert(), import.At());

    std::u16string units = Contents(import.store);
    CAttrBlock block(&import.store);
    ASSERT_EQ(block.Attach(0), 1);
    // The attribute block stands at the start of the store, and its length is cut off so that the
    // comparison begins at the first cell item.
    units = units.substr(static_cast<size_t>(block.Length()));
    // Cell edges are in half positions. The right edge is twice the column where the next cell or
    // the row end stands, 4 and 8; the left edge is twice the cell's own column plus 2, giving 2
    // and 6.
    const std::u16string cellX = {0x1C, 48, 12, 0, 2, 4, 255, 4, 12, 0, 48, 0x1F};
    const std::u16string cellY = {0x1C, 48, 12, 0, 6, 8, 255, 4, 12, 0, 48, 0x1F};
    EXPECT_EQ(units, cellX + u"x" + cellY + u"y" + std::u16string{14}) << "the space at the row's end is held back";
    // The pattern 5 in the top four bits of the word of "x" moves to the record of its cell item,
    // as 105, and is cleared from the text's word, checked next.
    EXPECT_EQ(RecordAt(import.store, block.Length()).Pattern, 105);
    EXPECT_EQ(import.StoredWords()[x], 0u) << "the cell's pattern left its text";

    std::vector<LineGridEntry> grid;
    // Eight entries, two for each of the four columns, so entry 4 is column 2, where the second
    // cell's code stands.
    ASSERT_TRUE(ReadLineGridItem(import.store, 0, 8, grid));
    EXPECT_EQ(grid[1].Flags & 0x3F, keisen_flag::kLowerVertical | keisen_flag::kUpperVertical | keisen_flag::kKind1);
    EXPECT_EQ(grid[4].Flags & keisen_flag::kTopLine, keisen_flag::kTopLine);
    EXPECT_EQ(LineSegmentStyle(grid[4], kTopSegment), 1);
}

// A row stored wider than the stored page's line (three columns here) keeps its own width: its
// last cell and its grid reach the row end at column 4.
TEST(TextImportParagraph, RowWiderThanItsLineKeepsItsWidth) {
    ParagraphImport import;
    FakeParagraphs& p = import.paragraphs;
    p.entry.ruledRow = true;
    // One column less than the row end measured below at column 4. The cell must close at 8, twice
    // 4, and not at 6.
    p.entry.rowColumns = 3;
    import.AddHeader({1, 1, 1});
    const uint32_t cellWord = 0x00808000 | 1u;
    const uint32_t c0 = import.At();
    import.Add({0xFD, 0x21}, cellWord);
    const uint32_t x = import.At();
    import.Add({'x'});
    const uint32_t end = import.At();
    import.Add({0xFE, 'F'});
    p.chars = {{c0, 0x21, cellWord, 0}, {x, 0, 0, -1}, {end, 0x46, 0, 4}};
    EXPECT_EQ(import.Convert(), import.At());

    CAttrBlock block(&import.store);
    ASSERT_EQ(block.Attach(0), 1);
    const std::u16string units = Contents(import.store).substr(static_cast<size_t>(block.Length()));
    EXPECT_EQ(units.substr(0, 6), (std::u16string{0x1C, 48, 12, 0, 2, 8}));
    std::vector<LineGridEntry> grid;
    EXPECT_TRUE(ReadLineGridItem(import.store, 0, 8, grid));
}

TEST(TextImportParagraph, RowWhoseMeasuredCharactersRunBackwardsIsDamaged) {
    ParagraphImport import;
    import.paragraphs.entry.ruledRow = true;
    import.paragraphs.entry.rowColumns = 4;
    import.AddHeader({1, 1, 1});
    // The offsets below are given as a + 1, a, a + 2. The columns and the row end are otherwise in
    // order, so the step backwards is what makes the row damaged.
    const uint32_t a = import.At();
    import.Add({'a', 'b', 0xFE, 'F'});
    import.paragraphs.chars = {{a + 1, 0, 0, -1}, {a, 0, 0, -1}, {a + 2, 0x46, 0, 2}};
    EXPECT_THROW(import.Convert(), plat::CArchiveException);
}

TEST(TextImportParagraph, RowEndBeforeTheRowsWidthClosesOneCellAndARowWithoutEntriesGetsAnEmptyOne) {
    for (const bool measured : {true, false}) {
        ParagraphImport import;
        import.paragraphs.entry.ruledRow = true;
        import.paragraphs.entry.rowColumns = 2;
        import.AddHeader({1, 1, 1});
        import.Add({0xFE, 'F'});
        // The row end's two bytes are the last ones stored, so its 0xFE is at At() - 2. It is
        // measured at column 0, before the row's width of two columns.
        if (measured) import.paragraphs.chars = {{import.At() - 2, 0x46, 0, 0}};
        import.Convert();
        const std::u16string units = Contents(import.store);
        // With a measured row end the cell is closed at the row's width, 2 columns times 2;
        // without measured characters its right edge stays 0.
        const char16_t right = measured ? 4 : 0;
        // Only the last 13 units are compared, the 12 of the cell item and the row end 14, since
        // other units may stand before them.
        EXPECT_EQ(units.substr(units.size() - 13),
                  (std::u16string{0x1C, 48, 12, 0, 0, right, 255, 4, 12, 0, 48, 0x1F, 14}))
            << measured;
    }
}

}  // namespace
}  // namespace vlk
