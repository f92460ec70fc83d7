#include <gtest/gtest.h>

#include <vector>

#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"

namespace vlk {
namespace {

void Put16(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    plat::StoreLittle<uint16_t>(bytes.data() + at, static_cast<uint16_t>(value));
}

// Fills a text's byte and word buffers (one zero word a byte).
bool FillText(StoredTextBuffers& text, const std::vector<uint8_t>& bytes) {
    if (!text.Prepare()) return false;
    const std::vector<uint8_t> words(bytes.size() * 4, 0);
    if (!text.bytes->Insert(0, bytes) || !text.words->Insert(0, words)) return false;
    text.length = static_cast<uint32_t>(bytes.size());
    return true;
}

// A reader over a main stored text, with the document's page settings: a line 4,000 stored
// units long (8,000 less margins of 1,000 and 3,000) of 40 characters; 20 in column mode 1. The
// four linked values of the line settings (the font numbers) are 10, 20, 30 and 40.
struct ReaderFixture {
    CRecordSerializer serializer{RecordSerializerDocument{}};
    CStoredTexts texts;
    CStoredParagraphReader reader{Pass()};

    StoredTextPass Pass() {
        StoredTextPass pass;
        pass.serializer = &serializer;
        pass.texts = &texts;
        return pass;
    }

    explicit ReaderFixture(const std::array<int16_t, 4>& marginKinds = {-1, -1, -1, -1}) {
        std::vector<uint8_t> head(16, 0);
        Put16(head, 6, 8000);
        Put16(head, 8, 1000);
        Put16(head, 10, 3000);
        std::vector<uint8_t> line(48, 0);
        Put16(line, 0, 40);
        Put16(line, 4, 20);
        Put16(line, 24, 60);  // the gap between two columns
        for (size_t i = 0; i < 4; ++i) {
            Put16(line, 28 + 2 * i, static_cast<int32_t>(10 * (i + 1)));
            Put16(line, 36 + 2 * i, marginKinds[i]);
        }
        serializer.Settings().SetRecord(SettingsRecordKind::kPageFormat, head);
        serializer.Settings().SetRecord(SettingsRecordKind::kLine, line);
    }

    // The main text, with one paragraph entry for each (start, length).
    void SetText(const std::vector<uint8_t>& bytes, const std::vector<std::pair<int32_t, uint16_t>>& paragraphs) {
        ASSERT_TRUE(FillText(*texts.PrepareTextBuffers(StoredTextWhich::kMain), bytes));
        StoredReadingScope scope;
        scope.textLength = static_cast<uint32_t>(bytes.size());
        reader.SetReadingScope(scope);
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            reader.SelectParagraph(static_cast<int32_t>(i));
            reader.Entry(static_cast<int32_t>(i)).start = paragraphs[i].first;
            reader.Entry(static_cast<int32_t>(i)).length = paragraphs[i].second;
        }
        reader.SelectParagraph(0);
    }
};

const std::vector<uint8_t> kHeader = {0x1F, 0, 4, 0};

std::vector<uint8_t> Paragraph(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> bytes = kHeader;
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

TEST(StoredPageLayoutsTest, TheDocumentsBlockGivesWidthColumnsAndResolvedMargins) {
    ReaderFixture fixture({-1, 3, -1, 4});
    StoredPageLayout layout;
    EXPECT_EQ(fixture.reader.GetPageLayout(0, layout), 1);
    EXPECT_EQ(layout.textWidth, 4000);
    EXPECT_EQ(layout.margins.values, (std::array<int16_t, 4>{10, 10, 30, 30}));
    EXPECT_EQ(layout.columnsPerMode, (std::array<uint16_t, 3>{40, 20, 0}));
    EXPECT_EQ(layout.gutter, 60);
    EXPECT_EQ(fixture.reader.ColumnsForMode(0, 1), 20);
    // A page style that the pass does not have leaves the document's block.
    EXPECT_EQ(fixture.reader.ColumnsForMode(3, 0), 40);

    // The caller's margins of kind -1 replace the page's; kind 2 keeps them.
    StoredMargins own{{7, 8, 9, 1}, {2, -1, 2, 2}};
    EXPECT_EQ(fixture.reader.GetMargins(0, own), 1);
    EXPECT_EQ(own.values, (std::array<int16_t, 4>{10, 8, 30, 30}));
    MarginValues style{};
    EXPECT_EQ(fixture.reader.GetStyleMargins(style, 0, 255), 1);
    EXPECT_EQ(style, (std::array<int16_t, 4>{10, 10, 30, 30}));
    EXPECT_EQ(fixture.reader.GetStyleMargins(style, 0, 4), 0);  // no text styles
}

// The line settings divide the page's text width into their characters per line; the line
// read back is that width, whatever the four font numbers beside it hold.
TEST(StoredPageLayoutsTest, AParagraphsLineIsThePagesTextWidth) {
    struct Case {
        uint8_t columnMode;
        int32_t lineLength;
    };
    for (const Case c : {Case{0, 4000}, Case{1, (4000 - 60) / 2}, Case{2, (4000 - 2 * 60) / 3}}) {
        SCOPED_TRACE(c.columnMode);
        ReaderFixture fixture;
        StoredLineState state;
        fixture.reader.ParagraphValues(&state, 0, 0, c.columnMode, 0);
        EXPECT_EQ(state.lineLength, c.lineLength);
        EXPECT_EQ(state.overhang, 0);  // only a frame's text hangs into a margin
    }
}

TEST(StoredPageLayoutsTest, AFrameTextWithoutAPlacementBlockHasNone) {
    ReaderFixture fixture;
    std::array<uint16_t, 16> values{};
    EXPECT_EQ(fixture.reader.GetFramePlacement(values), 0);
    // Bit 7 asks for the frame's block; without one the document's stands.
    EXPECT_EQ(fixture.reader.ColumnsForMode(kPageStyleFrame, 0), 40);
}

TEST(StoredRunMeasureTest, AParagraphIsMeasuredAsOneRun) {
    ReaderFixture fixture;
    // "AB", a full-width space and a stored line code 0xFE 0x41.
    const std::vector<uint8_t> text = Paragraph({'A', 'B', 0x81, 0x40, 0xFE, 0x41});
    fixture.SetText(text, {{0, static_cast<uint16_t>(text.size())}});
    EXPECT_EQ(fixture.reader.MeasureParagraphAt(0), 1);
    EXPECT_EQ(fixture.reader.RunBytes(), 6u);
    EXPECT_EQ(fixture.reader.RunColumns(), 6);
    ASSERT_EQ(fixture.reader.MeasuredCharCount(), 4);
    uint8_t code = 0;
    uint32_t word = 0;
    EXPECT_EQ(fixture.reader.GetMeasuredChar(0, code, word), -1);
    EXPECT_GE(fixture.reader.GetMeasuredChar(3, code, word), 4);  // the line code's column
    EXPECT_EQ(code, 0x41);

    // An index outside the table gives 0 and an empty list.
    EXPECT_EQ(fixture.reader.MeasureParagraphAt(1), 0);
    EXPECT_EQ(fixture.reader.MeasuredCharCount(), 0);
    EXPECT_EQ(fixture.reader.RunBytes(), 0u);
}

TEST(StoredRunMeasureTest, ARunLongerThanAWindowIsWalkedWithoutSplittingACharacter) {
    ReaderFixture fixture;
    // 200 three-byte sequences of one column each: 600 bytes, read as 512 and then from where
    // the walk of the first 500 stopped (byte 501).
    std::vector<uint8_t> body;
    for (int i = 0; i < 200; ++i) body.insert(body.end(), {0x1C, 0x20, 0x41});
    const std::vector<uint8_t> text = Paragraph(body);
    fixture.SetText(text, {{0, static_cast<uint16_t>(text.size())}});
    EXPECT_EQ(fixture.reader.MeasureParagraphAt(0), 1);
    EXPECT_EQ(fixture.reader.RunBytes(), 600u);
    EXPECT_EQ(fixture.reader.RunColumns(), 200);
    EXPECT_EQ(fixture.reader.MeasuredCharCount(), 200);
    EXPECT_EQ(fixture.reader.RunEndState(), kLineRunning);
}

TEST(StoredRunMeasureTest, ARunEndsAt511ColumnsAndADamagedRunFails) {
    ReaderFixture fixture;
    std::vector<uint8_t> body(600, 'A');
    const std::vector<uint8_t> text = Paragraph(body);
    // The second entry claims more bytes than the text holds.
    const auto end = static_cast<int32_t>(text.size());
    fixture.SetText(text, {{0, static_cast<uint16_t>(end)}, {end - 10, 20}});
    EXPECT_EQ(fixture.reader.MeasureParagraphAt(0), 1);
    EXPECT_EQ(fixture.reader.RunColumns(), 511);
    EXPECT_EQ(fixture.reader.RunEndState(), kLineWrapped);
    EXPECT_EQ(fixture.reader.MeasureParagraphAt(1), 0);
    // A double-byte character cut by the paragraph's end.
    const std::vector<uint8_t> cut = Paragraph({'A', 0x82});
    fixture.SetText(cut, {{0, static_cast<uint16_t>(cut.size())}});
    EXPECT_EQ(fixture.reader.MeasureParagraphAt(0), 0);
    EXPECT_EQ(fixture.reader.RunEndState(), kLineDamaged);
}

TEST(StoredRunMeasureTest, ACellRunStopsBeforeTheFirstCharacterPastItsColumns) {
    ReaderFixture fixture;
    fixture.SetText(kHeader, {});
    StoredTextBuffers cell;
    ASSERT_TRUE(FillText(cell, {'A', 'B', 'C', 'D', 'E', 'F'}));
    CStoredParagraphReader::CellTextRun run;
    run.text = &cell;
    EXPECT_EQ(fixture.reader.MeasureCellText(4, run), 1);
    EXPECT_EQ(fixture.reader.RunEndState(), kLineWrapped);
    EXPECT_EQ(fixture.reader.RunColumns(), 4);
    EXPECT_EQ(fixture.reader.MeasuredCharCount(), 4);
    EXPECT_EQ(fixture.reader.MeasureCellText(8, run), 1);
    EXPECT_EQ(fixture.reader.RunEndState(), kLineRunning);
    EXPECT_EQ(fixture.reader.RunColumns(), 6);
    EXPECT_EQ(fixture.reader.ReadingScope().cells, 0);
    EXPECT_EQ(fixture.reader.ReadingScope().textLength, kHeader.size());
}

TEST(StoredReaderSideFramesTest, TheBodysLinesTakeFramesOfTheFrameTable) {
    for (const bool canCreate : {true, false}) {
        ReaderFixture fixture;
        CFrameObjectTables tables;
        FrameTableEntry entry;
        entry.item.storedKind = stored_frame_kind::kObjectFrame;
        entry.item.alongExtent = 1000;
        entry.item.acrossExtent = 100;
        ASSERT_EQ(tables.InsertSortedEntry(entry), 1);
        std::vector<StoredFrameItem> made;
        StoredTextPass pass = fixture.Pass();
        pass.frameObjects = &tables;
        if (canCreate) {
            pass.createStoredFrame = [&made](const StoredFrameItem& item, const FrameLineWidths& widths) {
                EXPECT_EQ(widths.columnWidth, 250);
                made.push_back(item);
                return 42;
            };
        }
        CStoredParagraphReader reader(pass);
        reader.SplitLineWidth(4000, 40);
        EXPECT_EQ(reader.PlaceSideFrames(0, 4000, 40, 50), 1);
        EXPECT_EQ(reader.SideFrames().SlotAt(0).columns, 10);
        EXPECT_EQ(reader.SideFrames().SlotAt(0).frameNumber, canCreate ? 42 : -1);  // not made: stays text
        EXPECT_EQ(made.size(), canCreate ? 1u : 0u);
        reader.AdvanceFrameSlots(50);
        EXPECT_EQ(reader.SideFrames().SlotAt(0).state, 1);
        reader.AdvanceFrameSlots(50);
        EXPECT_EQ(reader.SideFrames().SlotAt(0).state, 0);
        EXPECT_EQ(reader.SideFrames().Records().size(), canCreate ? 1u : 0u);
        reader.FinishFrameExtents();  // no import context: the records are dropped
        EXPECT_TRUE(reader.SideFrames().Records().empty());
    }
}

TEST(StoredReaderSideFramesTest, AFrameItemInALineIsReadFromItsExtendedHeader) {
    ReaderFixture fixture;
    std::vector<uint8_t> item(30, 0);
    item[0] = 0x1E;
    Put16(item, 2, 30);      // length
    Put16(item, 4, 6);       // display width
    Put16(item, 6, 35);      // kind: a layout box
    item[10] = 0x02;         // flags bit 17: the item makes a frame
    Put16(item, 22, 4);      // lines
    Put16(item, 26, 11);     // number
    fixture.SetText(item, {});
    std::vector<StoredFrameItem> made;
    StoredTextPass pass = fixture.Pass();
    pass.createStoredFrame = [&made](const StoredFrameItem& frame, const FrameLineWidths&) {
        made.push_back(frame);
        return 7;
    };
    CStoredParagraphReader reader(pass);
    reader.SetReadingScope(fixture.reader.ReadingScope());
    StoredLineState state;
    state.current.byteCount = 30;
    state.width = 250;
    state.columnPitch = 100;
    EXPECT_EQ(reader.InlineFrameItem(state), 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].storedKind, stored_frame_kind::kLayoutBox);
    EXPECT_EQ(made[0].index, 11);
    EXPECT_EQ(made[0].placement, 3);
    EXPECT_EQ(made[0].alongExtent, 6);
    EXPECT_EQ(made[0].margins[0], 3);  // column (250 + 99) / 100
    ASSERT_EQ(reader.SideFrames().Records().size(), 1u);
    EXPECT_EQ(reader.SideFrames().Records()[0].lineCount, 4);

    // An item too short for the extended header makes none.
    state.current.byteCount = 12;
    EXPECT_EQ(reader.InlineFrameItem(state), 1);
    EXPECT_EQ(made.size(), 1u);
}

}  // namespace
}  // namespace vlk
