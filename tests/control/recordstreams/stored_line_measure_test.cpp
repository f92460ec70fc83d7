/*
 * Measures lines of stored text and reads the paragraph headers and items inside it. A test builds
 * raw bytes, puts them into the main text buffer through ReaderOver, and passes a line state to
 * the reader, which classifies one character or measures on until the line ends and leaves its
 * counts in that state. The next line starts from the position the last one reached. Break lists,
 * line settings and style tables reach the reader through the shared serializer and pass, so they
 * are set before the reader is made.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/records/packed_style_records.h"
#include "control/records/record_fields.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_line_gap.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/style_tables.h"
#include "platform/util/growable_buffer.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/recordstreams/quiet_record_steps.h"

namespace vlk {
namespace {

// A round pitch makes widths readable as columns times 100, and half a pitch comes out as exactly
// 50.
constexpr int32_t kPitch = 100;

using Bytes = std::vector<uint8_t>;

// Parentheses are needed here: they give count copies of the byte, while braces would select the
// initializer-list constructor.
Bytes Repeat(uint8_t byte, size_t count) { return Bytes(count, byte); }

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// A shown result text behind its result header, with the result's size over the character
// size (0: none given).
Bytes ResultText(const Bytes& text, uint16_t runSize = 0, uint16_t charSize = 0) {
    StoredResultHeader shown;
    shown.byte2 = 0x80;
    // The stored length counts the result header as well as the text behind it.
    shown.values[0] = static_cast<uint16_t>(kStoredResultHeaderSize + text.size());
    shown.values[3] = runSize;
    shown.values[4] = charSize;
    Bytes bytes(kStoredResultHeaderSize);
    FormatResultHeader(shown, std::span<uint8_t, kStoredResultHeaderSize>(bytes.data(), kStoredResultHeaderSize));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// A stored item with the extended header and its result texts (ResultText each).
Bytes StoredItemWithResults(uint16_t kind, uint16_t width, const Bytes& results, uint32_t flags2 = 0,
                            int32_t lengthFix = 0) {
    StoredItemHeaderEx header;
    header.header.kind = kind;
    header.header.width = width;
    header.flags2 = flags2;
    // lengthFix changes only the length written in the header, not the bytes that follow. With 10
    // the item claims ten bytes more than exist, which is how a test gets an item that runs past
    // the text.
    header.header.length = static_cast<uint16_t>(kStoredItemHeaderExSize + results.size() + lengthFix);
    Bytes bytes(kStoredItemHeaderExSize);
    FormatItemHeaderEx(header, std::span<uint8_t, kStoredItemHeaderExSize>(bytes.data(), kStoredItemHeaderExSize));
    bytes.insert(bytes.end(), results.begin(), results.end());
    return bytes;
}

// A stored item with the extended header and, when given, a shown result text.
Bytes StoredItem(uint16_t kind, uint16_t width, const Bytes& result, uint32_t flags2 = 0, int32_t lengthFix = 0) {
    // An empty result adds no result header at all, so the item has only its own width to advance
    // by.
    return StoredItemWithResults(kind, width, result.empty() ? Bytes{} : ResultText(result), flags2, lengthFix);
}

// pass_ holds plain pointers to texts_ and serializer_, and the reader is built from pass_. The
// members are declared in that order so that the reader is destroyed first and the objects it
// works on last.
class StoredLineMeasureTest : public ::testing::Test {
protected:
    StoredLineMeasureTest() : serializer_(RecordSerializerDocument{}, record_serializer_test::QuietSteps()) {
        pass_.texts = &texts_;
        pass_.serializer = &serializer_;
    }

    // Both the buffer length and the scope length are set to the new text's size, so the reader's
    // range ends with that text. The call replaces reader_, so a reference from an earlier call
    // must not be used afterwards. The line settings are loaded last, under the scope just set,
    // and so records for them have to be in the serializer before this call.
    CStoredParagraphReader& ReaderOver(const Bytes& text) {
        StoredTextBuffers* buffers = texts_.PrepareTextBuffers(StoredTextWhich::kMain);
        EXPECT_TRUE(buffers->bytes->Insert(0, text));
        buffers->length = static_cast<uint32_t>(text.size());
        reader_ = std::make_unique<CStoredParagraphReader>(pass_);
        StoredReadingScope scope;
        scope.textLength = buffers->length;
        reader_->SetReadingScope(scope);
        reader_->LoadLineSettings();
        return *reader_;
    }

    // A line of maxColumns columns of kPitch from the text's start.
    static StoredLineState Line(uint16_t maxColumns) {
        StoredLineState state;
        state.columnPitch = kPitch;
        state.linePitch = 135;
        state.maxColumns = maxColumns;
        state.lineLength = maxColumns * kPitch;
        return state;
    }

    // Byte 60 of the first record is the limit on hanging characters, and the list sits in front
    // of it. The copies are not bounded, so a list may hold at most 60 bytes: a longer one would
    // run into the limit byte and then past the record.
    void SetBreakLists(const Bytes& hanging, uint8_t limit, const Bytes& noEnd) {
        Bytes head(61, 0);
        std::copy(hanging.begin(), hanging.end(), head.begin());
        head[60] = limit;
        Bytes tail(61, 0);
        std::copy(noEnd.begin(), noEnd.end(), tail.begin());
        serializer_.Settings().SetRecord(SettingsRecordKind::kHeadForbidden, head);
        serializer_.Settings().SetRecord(SettingsRecordKind::kTailForbidden, tail);
    }

    CStoredTexts texts_;
    CRecordSerializer serializer_;
    StoredTextPass pass_;
    std::unique_ptr<CStoredParagraphReader> reader_;
};

// Stops lie eight columns apart. Column 5 needs 3 columns to reach 8, while column 8 is itself a
// stop and moves a full 8. Column 250 would need 6 to reach 256 but gets 5, and at column 255 the
// tab has no width left.
TEST_F(StoredLineMeasureTest, TabAdvancesToTheNextStopAndStaysBelowColumn256) {
    CStoredParagraphReader& reader = ReaderOver({0x09});
    struct Case {
        uint16_t column;
        uint16_t columns;
    };
    for (const Case& c : {Case{5, 3}, Case{0, 8}, Case{8, 8}, Case{250, 5}, Case{255, 0}}) {
        StoredLineState state = Line(512);
        state.columns = c.column;
        // The width has to agree with the column the state claims, as if that many columns had
        // already been measured.
        state.width = c.column * kPitch;
        state.lineLength = 512 * kPitch;
        ASSERT_TRUE(reader.ClassifyStoredChar(state));
        EXPECT_EQ(state.current.columns, c.columns) << c.column;
        EXPECT_EQ(reader.CharAdvance(state), c.columns * kPitch) << c.column;
    }
}

// The line has room for 512 columns and the text holds 300 letters, so neither can be what stops
// the measurement at 256. Bytes and columns agree because each letter takes one of both.
TEST_F(StoredLineMeasureTest, HalfWidthCharactersEndAt256Columns) {
    CStoredParagraphReader& reader = ReaderOver(Repeat('a', 300));
    StoredLineState state = Line(512);
    EXPECT_EQ(reader.MeasureLine(state), kLineWrapped);
    EXPECT_EQ(state.columns, 256);
    EXPECT_EQ(state.lineBytes, 256u);
    EXPECT_EQ(state.width, 256 * kPitch);
}

TEST_F(StoredLineMeasureTest, LineEndCodeEndsTheLineAfterItself) {
    CStoredParagraphReader& reader = ReaderOver({'a', 'b', 0xFE, 0x41, 'c', 'd'});
    StoredLineState state = Line(40);
    EXPECT_EQ(reader.MeasureLine(state), kLineEndCode);
    // The two letters take two columns and the end code takes two more, with both its bytes
    // counted into the line.
    EXPECT_EQ(state.columns, 4);
    EXPECT_EQ(state.lineBytes, 4u);

    // Only the position passes from one line to the next. Everything else starts afresh, so
    // lineBytes counts just the two letters left after the end code.
    StoredLineState rest = Line(40);
    rest.position = state.position;
    EXPECT_EQ(reader.MeasureLine(rest), kLineTextEnd);
    EXPECT_EQ(rest.lineBytes, 2u);
}

TEST_F(StoredLineMeasureTest, CharacterClassesAndColumns) {
    struct Case {
        Bytes bytes;
        uint16_t columns;
        uint16_t charClass;
        uint32_t flag;
    };
    // The leading byte selects the class, and for escapes the second byte also matters: 0x1C 0x20
    // is one column wide and 0x1C 0x50 two. Column and byte counts are independent, as the last
    // case shows with four bytes in a single column.
    const std::vector<Case> cases = {
        {{0x81, 0x40}, 2, kCharClassText, kCharBlank},
        {{' '}, 1, kCharClassText, kCharSpace},
        {{0x1C, 0x20, 0x41}, 1, kCharClassEscape, kCharPunctuation},
        {{0x1C, 0x50, 0x41}, 2, kCharClassEscape, kCharFullWidth},
        {{0xFD, 0x20}, 1, kCharClassLineCode, kCharLineCode},
        {{0xFE, 0x45}, 2, kCharClassLineEnd, kCharBlank | kCharEndsLine},
        {{0x05}, 1, kCharClassControl, 0},
        {{0x11, 0x34, 0x12, 0xB1}, 1, kCharClassText, 0},
    };
    for (const Case& c : cases) {
        CStoredParagraphReader& reader = ReaderOver(c.bytes);
        StoredLineState state = Line(40);
        ASSERT_TRUE(reader.ClassifyStoredChar(state));
        EXPECT_EQ(state.current.columns, c.columns) << int{c.bytes[0]};
        EXPECT_EQ(state.current.charClass, c.charClass) << int{c.bytes[0]};
        // The flags are tested as a subset, so further flags on the character pass, and a case
        // with flag 0 checks none.
        EXPECT_EQ(state.current.flags & c.flag, c.flag) << int{c.bytes[0]};
        // Every case is a single character, so its byte count must equal the whole text.
        EXPECT_EQ(state.current.byteCount, c.bytes.size()) << int{c.bytes[0]};
    }
}

TEST_F(StoredLineMeasureTest, CharactersCutShortByTheTextAreDamaged) {
    // The texts break off inside their first character: 0x81 lacks its second byte, 0x1C 0x50 its
    // third, and 0x11 0x34 its last two.
    for (const Bytes& text : {Bytes{0x81}, Bytes{0x1C, 0x50}, Bytes{0x11, 0x34}, Bytes{0x1E, 0, 40, 0}}) {
        CStoredParagraphReader& reader = ReaderOver(text);
        StoredLineState state = Line(40);
        EXPECT_FALSE(reader.ClassifyStoredChar(state)) << int{text[0]};
        // A new state keeps whatever the failed classification left behind out of the measurement.
        state = Line(40);
        EXPECT_EQ(reader.MeasureLine(state), kLineDamaged) << int{text[0]};
    }
}

TEST_F(StoredLineMeasureTest, ItemsAdvanceByTheirResultOrTheirColumns) {
    // The three items differ in what decides the advance: three shown letters give 3 columns, bit
    // 19 of flags2 hides the same result and gives 0, and without a result the item's own width of
    // 4 counts.
    const Bytes withResult = StoredItem(5, 3, {'a', 'b', 'c'});
    const Bytes hidden = StoredItem(5, 3, {'a', 'b', 'c'}, 1u << 19);
    const Bytes bare = StoredItem(5, 4, {});
    struct Case {
        Bytes item;
        int32_t advance;
    };
    for (const Case& c : {Case{withResult, 3 * kPitch}, Case{hidden, 0}, Case{bare, 4 * kPitch}}) {
        CStoredParagraphReader& reader = ReaderOver(Join({{'x'}, c.item}));
        StoredLineState state = Line(40);
        // The item stands behind a one-byte letter, so position, column and width are set by hand
        // to what measuring that letter would have left.
        state.position = 1;
        state.columns = 1;
        state.width = kPitch;
        ASSERT_TRUE(reader.ClassifyStoredChar(state));
        EXPECT_EQ(state.current.byteCount, c.item.size());
        EXPECT_EQ(reader.CharAdvance(state), c.advance);
    }
}

TEST_F(StoredLineMeasureTest, DamagedItemsEndTheMeasurement) {
    // A result longer than its item, an item longer than the text, and results nested past the
    // depth limit.
    Bytes nested = {'a'};
    // Each turn wraps the bytes so far as the result text of a new item, which puts the letter 70
    // items deep. The reader has to report damage instead of following the nesting down to it.
    for (int depth = 0; depth < 70; ++depth) nested = StoredItem(5, 1, nested);
    Bytes longResult = StoredItem(5, 3, {'a', 'b', 'c'});
    // The byte is patched after formatting because ResultText would write the true length. The
    // item's own length stays correct, so only the result inside it is too long.
    longResult[kStoredItemHeaderExSize + 2] = 200;
    for (const Bytes& text : {longResult, StoredItem(5, 3, {}, 0, 10), nested}) {
        CStoredParagraphReader& reader = ReaderOver(text);
        StoredLineState state = Line(40);
        EXPECT_EQ(reader.MeasureLine(state), kLineDamaged);
    }
}

TEST_F(StoredLineMeasureTest, HugePitchesOfDamagedSettingsStayInRange) {
    CStoredParagraphReader& reader = ReaderOver({0x09, 0x81, 0x40, 'a', 0x09, 'b'});
    StoredLineState state = Line(40);
    // With this pitch three columns already exceed INT32_MAX, and the tab at the start would take
    // eight. The width must still not turn negative.
    state.columnPitch = INT32_MAX / 2;
    state.halfPitch = INT32_MAX / 2;
    state.lineLength = INT32_MAX;
    EXPECT_EQ(reader.MeasureLine(state), kLineWrapped);
    // At least one byte has to be taken even when nothing fits, or a caller measuring line after
    // line would never get through the text.
    EXPECT_GT(state.lineBytes, 0u);
    EXPECT_GE(state.width, 0);
}

TEST_F(StoredLineMeasureTest, HangingCharactersStayUpToTheLimit) {
    const Bytes period = {0x81, 0x42};
    SetBreakLists(period, 1, {});
    // The ten letters fill the line. The limit of 1 lets one period hang beyond it, adding two
    // bytes and two columns for 12 of each, and the second period is left for the next line.
    CStoredParagraphReader& reader = ReaderOver(Join({Repeat('a', 10), period, period, {'b'}}));
    StoredLineState state = Line(10);
    reader.MeasureParagraphLine(state);
    EXPECT_EQ(state.endState, kLineWrapped);
    EXPECT_EQ(state.lineBytes, 12u);
    EXPECT_EQ(state.columns, 12);
}

TEST_F(StoredLineMeasureTest, CharactersThatMayNotEndALineMoveOn) {
    const Bytes open = {0x81, 0x75};
    SetBreakLists({}, 1, open);
    // Six letters and the two-column character fill the eight columns exactly, so the break would
    // fall right behind a character that may not end a line. It moves on, and the line shrinks to
    // the six letters.
    CStoredParagraphReader& reader = ReaderOver(Join({Repeat('a', 6), open, {'b', 'b'}}));
    StoredLineState state = Line(8);
    reader.MeasureParagraphLine(state);
    EXPECT_EQ(state.endState, kLineWrapped);
    EXPECT_EQ(state.lineBytes, 6u);
    EXPECT_EQ(state.columns, 6);
}

TEST(StoredLineGapTest, GapCodes) {
    struct Case {
        uint16_t code;
        int32_t d;
        StoredLineHeight in;
        StoredLineHeight out;
    };
    // Bit 15 marks a height given in the code itself: 0x8000 + 200 makes the height 200. It cannot
    // fall below the incoming height less d, so 0x8000 + 50 ends at 500 - 400 = 100. The document
    // height stays 2.5 times the height, with fractions dropped: 75 gives 187. The character
    // height survives in every case here except code 7, which clears all three.
    const std::vector<Case> cases = {
        {3, 90, {90, 225, 90}, {30, 75, 90}},
        {0x8000 + 200, 400, {500, 1250, 135}, {200, 500, 135}},
        {0x8000 + 50, 400, {500, 1250, 135}, {100, 250, 135}},
        {0, 90, {90, 225, 90}, {90, 225, 90}},
        {1, 90, {90, 225, 90}, {0, 0, 90}},
        {7, 90, {90, 225, 90}, {0, 0, 0}},
        {6, 100, {100, 250, 100}, {75, 187, 100}},
        {9, 100, {100, 250, 100}, {100, 250, 100}},
    };
    for (const Case& c : cases) {
        const StoredLineHeight got = ApplyGapCode(c.code, c.d, c.in);
        EXPECT_EQ(got.height, c.out.height) << c.code;
        EXPECT_EQ(got.documentHeight, c.out.documentHeight) << c.code;
        EXPECT_EQ(got.charHeight, c.out.charHeight) << c.code;
    }
}

// A paragraph header of the given entries.
Bytes Header(const Bytes& entries) {
    // The length counts the four header bytes too and is stored low byte first.
    const size_t length = kStoredParagraphHeaderSize + entries.size();
    return Join({{0x1F, 0, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)}, entries});
}

TEST_F(StoredLineMeasureTest, HeaderEntriesFillTheAttributeState) {
    // An entry is a code, a count of data bytes, and the data. Values of two bytes are stored low
    // byte first, so 0x08, 0x80 under code 4 reads as 0x8008.
    const Bytes header = Header({1, 1, 1,            // table state
                                 2, 2, 9, 9,         // ruled-line data
                                 3, 2, 1, 2,         // object 1, value 2
                                 4, 4, 3, 0, 0x08, 0x80,
                                 5, 2, 4, 2,
                                 6, 2, 3, 1,
                                 8, 0,
                                 13, 3, 40, 0x02, 0x00});
    CStoredParagraphReader& reader = ReaderOver(Join({{'a'}, header, {'b'}}));
    StoredAttrState attrs;
    EXPECT_EQ(reader.ReadHeaderEntries(1, 0, attrs), header.size());
    EXPECT_EQ(attrs.tableState, 1);
    // The position is that of the entry's code byte within the whole text: the header starts at 1,
    // and its four bytes and the three of the first entry come before it.
    EXPECT_EQ(attrs.code2Position, 1u + 7u);
    EXPECT_EQ(attrs.objectNumber, 1);
    EXPECT_EQ(attrs.objectValue, 2);
    EXPECT_EQ(attrs.gapWrapped, 3);
    EXPECT_EQ(attrs.gapLast, 0x8008);
    EXPECT_EQ(attrs.leftFirst, 4);
    EXPECT_EQ(attrs.leftOther, 2);
    EXPECT_EQ(attrs.rightFirst, 3);
    EXPECT_EQ(attrs.rightOther, 1);
    EXPECT_EQ(attrs.flags & kAttrCode8, kAttrCode8);
    EXPECT_EQ(attrs.charsPerLine, 40);
    EXPECT_EQ(attrs.hasPitch, 1);
    EXPECT_EQ(attrs.pitch.value, 2);
    // No entry with code 0 names a style here, and 255 stands for that.
    EXPECT_EQ(attrs.styleNumber, 255);
}

TEST_F(StoredLineMeasureTest, LongHeaderIsReadInPiecesOf120Bytes) {
    // Code 11 fills the first 100 bytes of the first piece; code 7 starts after them and is
    // applied from the second piece, with code 12 after a second filler.
    const Bytes header = Header(Join({{11, 98}, Repeat(0xEE, 98), {7, 1, 5}, {11, 20}, Repeat(0xEE, 20), {12, 1, 2}}));
    // The parts add up to 4 + 100 + 3 + 22 + 3 = 132, and the assertion keeps the header longer
    // than one piece if an entry is changed. The second filler runs across byte 120, so code 12 is
    // found only if an entry cut by a piece's end is stepped over correctly.
    ASSERT_EQ(header.size(), 132u);
    CStoredParagraphReader& reader = ReaderOver(header);
    StoredAttrState attrs;
    EXPECT_EQ(reader.ReadHeaderEntries(0, 0, attrs), 132u);
    EXPECT_EQ(attrs.code7, 5);
    EXPECT_EQ(attrs.code12, 2);
}

TEST_F(StoredLineMeasureTest, DamagedHeadersGiveNoEntries) {
    // Length past the text, an entry whose data runs past the header, no header at all.
    struct Case {
        Bytes text;
        uint32_t length;
    };
    Bytes pastText = Header({1, 1, 1});
    pastText[2] = 200;
    const Bytes runsPast = Header({1, 1, 1, 4, 200, 1});
    // A length past the text and a text without a header both return 0. The third header has a
    // sound length of 4 + 6 = 10, which is still returned although its code 4 entry claims 200
    // bytes.
    for (const Case& c : {Case{pastText, 0}, Case{runsPast, 10}, Case{{'a', 'b', 'c', 'd', 'e', 'f', 'g'}, 0}}) {
        CStoredParagraphReader& reader = ReaderOver(c.text);
        StoredAttrState attrs;
        // The old value must be gone afterwards, which shows that the attributes are reset even
        // when the read fails and that the cut-off code 4 entry is not applied.
        attrs.gapWrapped = 9;
        EXPECT_EQ(reader.ReadHeaderEntries(0, 0, attrs), c.length);
        EXPECT_EQ(attrs.gapWrapped, 0);
    }
}

TEST_F(StoredLineMeasureTest, FootnoteTextItemIsFoundPastZeroWidthItemsAndHeaders) {
    Bytes footnote = StoredItem(15, 0, {});
    // The key the search returns is read from here.
    footnote[26] = 7;
    const Bytes zeroWidth = StoredItem(5, 0, {});
    {
        CStoredParagraphReader& reader = ReaderOver(Join({zeroWidth, Header({1, 1, 0}), footnote}));
        uint16_t key = 0;
        EXPECT_EQ(reader.FindFootnoteTextItem(0, key), 1);
        EXPECT_EQ(key, 7);
    }
    {
        // A letter has width, so the search stops at it and does not reach the footnote item
        // behind it.
        CStoredParagraphReader& reader = ReaderOver(Join({{'a'}, footnote}));
        uint16_t key = 0;
        EXPECT_EQ(reader.FindFootnoteTextItem(0, key), 0);
    }
    {
        Bytes looping = Header({});
        looping[2] = 0;  // a header of length 0 does not move the walk
        CStoredParagraphReader& reader = ReaderOver(Join({looping, footnote}));
        uint16_t key = 0;
        EXPECT_EQ(reader.FindFootnoteTextItem(0, key), 0);
    }
}

// A load pass's text-style table of one style whose record (after the name) is layout.
void LoadTextStyle(CStyleTables& tables, const std::array<uint8_t, kTextStyleLayoutSize>& layout) {
    // The layout sits at the end of the working record, which is packed into its stored form,
    // wrapped in record fields and written to a stream, so that the tables read it the way a load
    // pass does. A failed assertion only leaves this helper; the calling test goes on.
    std::array<uint8_t, kTextStyleWorkingSize> working{};
    working[0] = 1;  // a style in use
    std::copy(layout.begin(), layout.end(), working.end() - kTextStyleLayoutSize);
    std::array<uint8_t, kTextStyleStoredSize> stored{};
    WriteTextStyle128(working, stored);
    Bytes field = {1, 0, 1, 0, 0, 0, 1, 0};  // one style in use, one stored; its number
    field.insert(field.end(), stored.begin(), stored.end());
    auto buffer = plat::GrowableBuffer::Create();
    CRecordFields fields;
    const Bytes head = {1, 0, 0, 0, 1, 0};
    ASSERT_EQ(fields.Attach(buffer.get(), false), 1);
    ASSERT_EQ(fields.Reset(), 1);
    // A field is defined before units are inserted into it.
    ASSERT_EQ(fields.DefineField(0, 1), 1);
    ASSERT_EQ(fields.InsertUnits(0, 0, head.size(), head), head.size());
    ASSERT_EQ(fields.DefineField(1, 1), 1);
    ASSERT_EQ(fields.InsertUnits(1, 0, field.size(), field), field.size());
    record_test::StreamFixture fixture;
    int32_t result = 0;
    const uint32_t length = fields.WriteBody(fixture.Stream(), &result);
    ASSERT_EQ(result, 1);
    // Writing leaves the stream behind the body, so it is rewound before the tables read the
    // length that WriteBody returned.
    ASSERT_FALSE(plat::Failed(fixture.Stream()->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    ASSERT_EQ(tables.ReadTextStyles(fixture.Stream(), document_record_tag::kTextStyles, length), 1);
}

TEST_F(StoredLineMeasureTest, TextStyleDefaultsOfAParagraphHeader) {
    struct Case {
        uint8_t gapKind;
        uint16_t gapCode;
    };
    // The style's gap kind is translated into a paragraph gap code. Only kind 7 uses the value
    // 300, which it carries with bit 15 set; kind 9 falls back to 0.
    for (const Case& c : {Case{1, 6}, Case{2, 5}, Case{6, 1}, Case{7, 0x8000 + 300}, Case{9, 0}}) {
        std::array<uint8_t, kTextStyleLayoutSize> layout{};
        layout[0] = c.gapKind;
        layout[2] = 300 & 0xFF;
        layout[3] = 300 >> 8;
        // The first line's indent is stored relative to the others: with byte 5 giving 3 columns,
        // leftFirst becomes 3 - 1 = 2.
        layout[4] = static_cast<uint8_t>(-1);  // first line: one column less than the others
        layout[5] = 3;
        layout[10] = 2;                         // alignment
        RecordPass loadPass;
        loadPass.formatCode = 4;
        CStyleTables tables(loadPass);
        LoadTextStyle(tables, layout);
        // The tables live for one turn of the loop. The pointer is set before ReaderOver builds
        // the reader from the pass and cleared at the end, so that pass_ does not keep pointing at
        // a destroyed object.
        pass_.styleTables = &tables;
        // The code 0 entry names style 1, and the header has no other entry, so the gap, indent
        // and alignment values below can only come from the style.
        CStoredParagraphReader& reader = ReaderOver(Join({Header({0, 1, 1}), {'a'}}));
        StoredAttrState attrs;
        EXPECT_EQ(reader.ReadHeaderEntries(0, 0, attrs), 7u);
        EXPECT_EQ(attrs.styleNumber, 1);
        EXPECT_EQ(attrs.gapWrapped, c.gapCode) << int{c.gapKind};
        EXPECT_EQ(attrs.gapLast, c.gapCode) << int{c.gapKind};
        EXPECT_EQ(attrs.leftFirst, 2);
        EXPECT_EQ(attrs.leftOther, 3);
        EXPECT_EQ(attrs.code7, 6);
        pass_.styleTables = nullptr;
    }
}

TEST_F(StoredLineMeasureTest, HalfAPitchBetweenFullAndHalfWidthCharacters) {
    const Bytes full = {0x82, 0xA0};
    struct Case {
        const char* name;
        Bytes text;
        bool spacing;
        int32_t width;
    };
    // Each change between full and half width adds half a pitch. The first text has 1 + 2 + 1
    // columns and two changes, giving 5 pitches. With a space between the classes neither
    // neighbouring pair counts as a change, so 2 + 1 + 1 columns stay 4.
    const std::vector<Case> cases = {
        {"half, full, half", Join({{'a'}, full, {'b'}}), true, 5 * kPitch},
        {"without the flag", Join({{'a'}, full, {'b'}}), false, 4 * kPitch},
        {"none at the line's start", Join({full, {'a'}}), true, 3 * kPitch + kPitch / 2},
        {"a space parts the classes", Join({full, {' ', 'a'}}), true, 4 * kPitch},
        {"one class", Join({full, full}), true, 4 * kPitch},
    };
    for (const Case& c : cases) {
        CStoredParagraphReader& reader = ReaderOver(c.text);
        StoredLineState state = Line(40);
        if (c.spacing) state.paragraphFlags |= kParagraphWidthSpacing;
        EXPECT_EQ(reader.MeasureLine(state), kLineTextEnd) << c.name;
        EXPECT_EQ(state.width, c.width) << c.name;
    }
}

TEST_F(StoredLineMeasureTest, TheLineSettingsGiveWordWrapAndWidthSpacing) {
    struct Case {
        uint8_t spacing;
        uint8_t wordWrap;
        int32_t areaKind;
        uint32_t flags;
    };
    // Word wrap is on for 1 and for 2, while 0xFF turns neither setting on. The overhang limit
    // comes from the area kind, not from the record.
    const std::vector<Case> cases = {
        {1, 1, 0, kParagraphWidthSpacing | kParagraphWordWrap},
        {0, 2, 0, kParagraphWordWrap},
        {0xFF, 0xFF, 0, 0},
        {0, 0, 3, kParagraphLimitOverhang},
    };
    for (const Case& c : cases) {
        Bytes line(48, 0);
        line[44] = c.spacing;
        line[46] = c.wordWrap;
        serializer_.Settings().SetRecord(SettingsRecordKind::kLine, line);
        CStoredParagraphReader& reader = ReaderOver({'a'});
        StoredReadingScope scope = reader.ReadingScope();
        scope.areaKind = c.areaKind;
        reader.SetReadingScope(scope);
        // ReaderOver already loaded the settings under a scope without this area kind, so they are
        // loaded again once the scope is changed.
        reader.LoadLineSettings();
        StoredLineState state;
        reader.ParagraphValues(&state, 0, 0, 0, 0);
        // ParagraphValues may set other flags as well, and the mask keeps them out of the
        // comparison.
        constexpr uint32_t kChecked = kParagraphWidthSpacing | kParagraphWordWrap | kParagraphLimitOverhang;
        EXPECT_EQ(state.paragraphFlags & kChecked, c.flags) << int{c.spacing} << " " << int{c.wordWrap};
    }
}

TEST_F(StoredLineMeasureTest, AParagraphHeaderAfterTheLineStartForcesABreak) {
    // The same header plays two parts: behind the letters it ends the first line without being
    // counted, and at the start of the second line it is taken in. There its bytes count towards
    // lineBytes, 7 + 2 = 9, but it adds no columns.
    const Bytes header = Header({1, 1, 0});
    CStoredParagraphReader& reader = ReaderOver(Join({{'a', 'b'}, header, {'c', 'd'}}));
    StoredLineState first = Line(40);
    reader.MeasureParagraphLine(first);
    EXPECT_EQ(first.endState, kLineWrapped);
    EXPECT_EQ(first.lineKind, 1) << "the paragraph ends with the line";
    EXPECT_EQ(first.lineBytes, 2u);

    StoredLineState second = Line(40);
    second.position = first.position;
    reader.MeasureParagraphLine(second);
    EXPECT_EQ(second.endState, kLineTextEnd) << "a header at the line's start is taken";
    EXPECT_EQ(second.lineBytes, header.size() + 2);
    EXPECT_EQ(second.columns, 2);
}

TEST_F(StoredLineMeasureTest, ALimitedOverhangPushesTheHangingRunToTheNextLine) {
    const Bytes period = {0x81, 0x42};
    SetBreakLists(period, 2, {});
    struct Case {
        const char* name;
        Bytes text;
        bool limited;
        int32_t overhang;
        uint32_t lineBytes;
    };
    // The period is 200 wide, so an overhang of 200 holds it and one of 100 does not. It may not
    // start the next line either, so the letter before it moves along and 9 bytes remain. In the
    // last case both periods move, again with one letter, which leaves 7 of the 8 letters. Without
    // the limit flag the overhang value has no effect.
    const std::vector<Case> cases = {
        {"no limit: the period hangs", Join({Repeat('a', 10), period, {'b'}}), false, 0, 12},
        {"room for it in the overhang", Join({Repeat('a', 10), period, {'b'}}), true, 2 * kPitch, 12},
        {"no room: the last letter goes with it", Join({Repeat('a', 10), period, {'b'}}), true, kPitch, 9},
        {"a period before the end goes too", Join({Repeat('a', 8), period, period, {'b'}}), true, 0, 7},
    };
    for (const Case& c : cases) {
        CStoredParagraphReader& reader = ReaderOver(c.text);
        StoredLineState state = Line(10);
        if (c.limited) state.paragraphFlags |= kParagraphLimitOverhang;
        state.overhang = c.overhang;
        reader.MeasureParagraphLine(state);
        EXPECT_EQ(state.endState, kLineWrapped) << c.name;
        EXPECT_EQ(state.lineBytes, c.lineBytes) << c.name;
    }
}

TEST_F(StoredLineMeasureTest, AnItemAdvancesByItsWidestResultAtTheResultsSize) {
    struct Case {
        const char* name;
        Bytes results;
        int32_t advance;
    };
    // Of several results the widest counts, not their sum: 2 and 4 letters give 4 columns. The run
    // size over the character size scales the width, so four letters at 512 / 1024 take 2 columns.
    const std::vector<Case> cases = {
        {"a reading and a wider base", Join({ResultText({'a', 'b'}), ResultText({'a', 'b', 'c', 'd'})}), 4 * kPitch},
        {"a run at half the character size", ResultText({'a', 'b', 'c', 'd'}, 512, 1024), 2 * kPitch},
        {"a run of the character size", ResultText({'a', 'b', 'c'}, 1024, 1024), 3 * kPitch},
    };
    for (const Case& c : cases) {
        // The item's own width of 4 differs from the 2 and 3 columns expected of the last two
        // cases, so a reader that used it instead of the result would fail there.
        const Bytes item = StoredItemWithResults(5, 4, c.results, 1u << 2);
        CStoredParagraphReader& reader = ReaderOver(item);
        StoredLineState state = Line(40);
        ASSERT_TRUE(reader.ClassifyStoredChar(state)) << c.name;
        EXPECT_EQ(reader.CharAdvance(state), c.advance) << c.name;
    }
}

}  // namespace
}  // namespace vlk
