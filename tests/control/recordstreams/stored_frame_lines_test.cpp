/*
 * Checks how frames beside text become stored lines, items and rows when a document is exported.
 * Pure helpers are tested first: the side a frame stands on, the lines it covers, and the columns
 * it takes from a ruled row. Then single placement steps run on a bare export context with its own
 * text buffers. Last, a fixture with a real engine lays out a body, hangs a frame beside its first
 * line and runs the whole walk. TextExportFrameProbe reaches the context's private members for
 * these tests, and failures are compared as negative result codes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/cell_row_frames.h"
#include "control/recordstreams/stored_frame_lines.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "tests/control/layout/table_rows_fixture.h"
#include "tests/support/fixed_engine.h"

namespace vlk {

// The tests' access to the frame placement of the export walk.
struct TextExportFrameProbe {
    // Runs the placement step alone, with no walk started, so the context gets its paragraph
    // reader by hand. An exception from the step passes through to the caller, unlike in
    // RunWithPendingFrame.
    static void Give(CTextExportContext& context, CStoredParagraphReader& paragraphs,
                     const std::vector<FrameLineBox>& boxes, int32_t blankLines, int32_t pitch, int32_t cellPitch) {
        context.paragraphs_ = &paragraphs;
        // The row is fixed at ten columns, and the last metric is their total width: a cell pitch
        // of 10 gives 100.
        context.GiveFramesAsLines(boxes, blankLines, FrameRowMetrics{pitch, cellPitch, 10, 10 * cellPitch});
    }
    // The export walk of the body with a frame pending before the first line, as a frame anchor
    // at the text's start leaves it: the walk's result.
    static int32_t RunWithPendingFrame(CTextExportContext& context, CStoredParagraphReader& paragraphs, int32_t frame) {
        // The order matters: the frame is added after StartRun has set up the body and before
        // ExportLines reaches the first line, so that line is the one that finds it pending.
        try {
            context.StartRun(paragraphs, CTextExportContext::kAreaBody, -1);
            if (context.pendingFrames_.AddFrame(frame) < 0) return 0;
            context.ExportLines();
            context.FinishRun();
        } catch (...) {
            // Called inside the handler, while the exception is still the current one. The walk's
            // failure then reaches the caller as a result code and not as an exception.
            context.RefineExportError();
        }
        return context.Result();
    }
    // The stored header of the body's first paragraph, whose laid-out lines edit changes first
    // (as placing them for the screen does).
    template <class Edit>
    static std::vector<uint8_t> FirstHeader(CTextExportContext& context, CStoredParagraphReader& paragraphs, Edit edit) {
        context.StartRun(paragraphs, CTextExportContext::kAreaBody, -1);
        edit(*context.area_);
        static_cast<void>(context.TakeParagraphItems());
        context.BeginParagraph(*context.area_->GetLine(0));
        std::vector<uint8_t> bytes(context.Writer().Tell());
        bytes.resize(context.Writer().CopyBytes(0, bytes));
        return bytes;
    }
    // Frame rows written while a layout box's text is exported.
    static void RowsInBoxText(CTextExportContext& context, const std::vector<FrameLineBox>& boxes,
                              const FrameRowMetrics& metrics) {
        // Marks the text as a layout box's before the rows are written, as their paragraph header
        // depends on the kind of area.
        context.areaKind_ = CTextExportContext::kAreaFrame;
        context.WriteFrameRows(boxes, 1, metrics);
    }
};

namespace {

// Each box has the same vertical extent, top 100 and height 250, so at a line pitch of 100 it is
// three lines high. Tests vary just the alignment and the horizontal span.
FrameLineBox Box(int32_t frame, int16_t hAlign, int16_t textAlign, int32_t left, int32_t width) {
    FrameLineBox box;
    box.frame = frame;
    box.hAlign = hAlign;
    box.textAlign = textAlign;
    box.left = left;
    box.width = width;
    box.top = 100;
    box.height = 250;
    return box;
}

TEST(StoredFrameLines, FramesAreSortedBySideOrMakeTheLayoutComplex) {
    const FrameLineBox centre = Box(1, 1, 5, 0, 10);
    const FrameLineBox left = Box(2, 0, 3, 0, 10);
    const FrameLineBox right = Box(3, 2, 2, 50, 10);
    // Differs from the plain left frame only by being embedded and standing at offset 5, which is
    // enough to move it from the left side to kOther.
    FrameLineBox embeddedLeft = left;
    embeddedLeft.embedded = true;
    embeddedLeft.hOffset = 5;
    EXPECT_EQ(SideOfFrame(centre), FrameSide::kCentre);
    EXPECT_EQ(SideOfFrame(left), FrameSide::kLeft);
    EXPECT_EQ(SideOfFrame(right), FrameSide::kRight);
    EXPECT_EQ(SideOfFrame(embeddedLeft), FrameSide::kOther) << "an embedded object must sit at offset 0";

    struct Case {
        std::vector<FrameLineBox> boxes;
        bool complex;
    };
    // Spans 0 to 20 against the left frame's 0 to 10. Its right edge lies further right, but the
    // shared left edge already makes the pair complex.
    const FrameLineBox rightNotRightOfLeft = Box(4, 2, 2, 0, 20);  // the same left edge
    const std::vector<Case> cases = {
        {{left, right}, false},
        {{centre}, false},
        {{centre, left}, true},
        {{left, left}, true},
        {{left, rightNotRightOfLeft}, true},
        {{left, Box(5, 2, 2, 5, 10)}, false},  // overlapping, yet each edge of the left one is further left
        {{embeddedLeft}, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(ClassifyFrames(cases[i].boxes).complex, cases[i].complex) << i;
    }
}

TEST(StoredFrameLines, LinesAboveAndLinesOfAHeight) {
    // The distance is counted in started pitches: 400 - 100 gives exactly 3, 400 - 101 = 299 still
    // rounds up to 3, and 400 - 399 = 1 gives a whole line. A top below the line, or a pitch of 0,
    // gives none.
    EXPECT_EQ(BlankLinesAbove(400, 100, 100), 3) << "a top exactly three pitches above";
    EXPECT_EQ(BlankLinesAbove(400, 100, 101), 3);
    EXPECT_EQ(BlankLinesAbove(400, 100, 399), 1);
    EXPECT_EQ(BlankLinesAbove(400, 100, 401), 0);
    EXPECT_EQ(BlankLinesAbove(400, 0, 100), 0);
    EXPECT_EQ(LinesOfHeight(250, 100), 3);
    // Rounding up by first adding the pitch less one would be at the edge of the range here; the
    // largest height has to come back unchanged.
    EXPECT_EQ(LinesOfHeight(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(LinesOfHeight(0, 100), 0);
}

TEST(StoredFrameLines, ALeftFrameThreePitchesAboveGivesAnItemAndThreeBlankLines) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CTextExportContext context(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    // Leaves a line open, so that the placement has something to close before it writes blank
    // lines.
    context.Writer().PutByte('x');
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    const std::vector<FrameLineBox> boxes = {Box(7, 0, 3, 0, 40)};
    TextExportFrameProbe::Give(context, paragraphs, boxes, BlankLinesAbove(400, 100, 100), 100, 10);

    // The text is read back through ReadBytesAt, so what the writer still holds is flushed first.
    context.Writer().Flush();
    std::vector<uint8_t> bytes(context.Writer().Tell());
    context.Writer().ReadBytesAt(0, bytes);
    // The first 0xFE 'A' ends the line holding 'x'; the other three are the blank lines beside the
    // frame.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'x', 0xFE, 'A', 0xFE, 'A', 0xFE, 'A', 0xFE, 'A'}))
        << "the open line is closed, then three blank lines";
    ASSERT_EQ(paragraphs.ItemCount(), 1);
    StoredItemEntry item;
    ASSERT_TRUE(paragraphs.GetItemEntry(0, item));
    EXPECT_EQ(item.frame, 7u);
    EXPECT_EQ(item.placement, 0);
    EXPECT_EQ(item.lineCount, 3);
    // A frame 40 units wide at a cell pitch of 10 takes four columns.
    EXPECT_EQ(item.width, 4);
    // The item is anchored where the first blank line begins: after 'x' and the two bytes that
    // close its line, at offset 3.
    EXPECT_EQ(item.position, 3u);
}

TEST(StoredFrameLines, ACentreFrameGivesAnItemAndRowsUnderAFrame) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CTextExportContext context(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    context.Writer().PutByte('x');
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    const std::vector<FrameLineBox> boxes = {Box(4, 1, 5, 0, 40)};
    TextExportFrameProbe::Give(context, paragraphs, boxes, 2, 100, 10);

    context.Writer().Flush();
    std::vector<uint8_t> bytes(context.Writer().Tell());
    context.Writer().ReadBytesAt(0, bytes);
    // One covered row: a seven-byte paragraph header whose third byte is its own length, then the
    // code 0xFE 'G'. It is expected twice, once for each of the two lines passed in.
    const std::vector<uint8_t> covered = {0x1F, 0, 7, 0, 1, 1, 3, 0xFE, 'G'};
    std::vector<uint8_t> expected = {'x', 0xFE, 'A'};
    expected.insert(expected.end(), covered.begin(), covered.end());
    expected.insert(expected.end(), covered.begin(), covered.end());
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(paragraphs.ItemCount(), 1);
    StoredItemEntry item;
    ASSERT_TRUE(paragraphs.GetItemEntry(0, item));
    EXPECT_EQ(item.frame, 4u);
    EXPECT_EQ(item.placement, 2);
    // The item counts the two lines that were passed in, although a height of 250 at a pitch of
    // 100 would make three.
    EXPECT_EQ(item.lineCount, 2);
}

TEST(StoredFrameLines, AComplexLayoutGoesToRowsThatRefuseOverlappingFrames) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CTextExportContext context(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    // Two left frames over the same columns: having two on one side makes the layout complex, and
    // the rows then cannot give both their place.
    const std::vector<FrameLineBox> boxes = {Box(1, 0, 3, 0, 10), Box(2, 0, 3, 0, 10)};
    EXPECT_THROW(TextExportFrameProbe::Give(context, paragraphs, boxes, 2, 100, 10), plat::CException);
    // The code is set on the context before the exception leaves it, so it can be read afterwards.
    // No item may be left behind by the refused layout.
    EXPECT_EQ(context.Result(), -162);
    EXPECT_EQ(paragraphs.ItemCount(), 0);
}

TEST(StoredFrameLines, RowsInALayoutBoxTextCarryTheBoxLine) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CTextExportContext context(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    // Ten columns of 500 units: characters of 1000 units, pitch code 399.
    TextExportFrameProbe::RowsInBoxText(context, {Box(1, 0, 3, 0, 1000)}, FrameRowMetrics{1000, 500, 10, 5000});
    std::vector<uint8_t> bytes(context.Writer().Tell());
    ASSERT_EQ(context.Writer().CopyBytes(0, bytes), bytes.size());
    ASSERT_GE(bytes.size(), 12u);
    // The header is 12 bytes long, as its third byte says, where rows in the body have 7. The last
    // two bytes carry the pitch code: 399 is 0x18F, stored as 0x8F and then 0x01 with the top bit
    // set.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<uint8_t>{0x1F, 0, 12, 0, 1, 1, 2, 13, 3, 10, 0x8F, 0x81}));

    // A fresh context, so that its result code comes from this refusal alone. It can take over the
    // same buffers because the bytes compared above were copied out.
    CTextExportContext tiny(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(tiny.Writer().Attach(text.bytes.get(), text.words.get()));
    EXPECT_THROW(TextExportFrameProbe::RowsInBoxText(tiny, {Box(1, 0, 3, 0, 20)}, FrameRowMetrics{100, 10, 10, 100}),
                 plat::CException);
    EXPECT_EQ(tiny.Result(), -182) << "a box character size outside the stored pitch codes";
}

TEST(StoredFrameLines, RuledRowColumnsMakeRoomForFrames) {
    // A row of two columns: 0-3 and 4-7 (key, position, width).
    const std::vector<CellRowColumn> row = {{0, 10, 4, true}, {4, 20, 4, true}};
    struct Case {
        const char* name;
        RowFrameColumns frame;
        int32_t result;
        std::vector<std::array<int32_t, 4>> columns;  // key, position, width, placed
    };
    // A frame is given as its number, first column and end column, the end not included. For 5 to
    // 7 the column with keys 4-7 splits into 4, 5-6 and 7, and each part's position moves along
    // with its key: key 5 lies at 20 + 1 = 21. The result is the index of the frame's own part,
    // here 2, which is the one marked as not placed.
    const Case cases[] = {
        {"inside a column", {1, 5, 7}, 2, {{0, 10, 4, 1}, {4, 20, 1, 1}, {5, 21, 2, 0}, {7, 23, 1, 1}}},
        {"at a column's start", {1, 4, 6}, 1, {{0, 10, 4, 1}, {4, 20, 2, 0}, {6, 22, 2, 1}}},
        {"a whole column", {1, 0, 4}, 0, {{0, 10, 4, 0}, {4, 20, 4, 1}}},
        {"across two columns", {1, 2, 6}, -161, {}},
        {"beyond every column", {1, 9, 10}, -161, {}},
        {"no width", {1, 2, 2}, -3, {}},
    };
    for (const Case& c : cases) {
        std::vector<CellRowColumn> columns = row;
        EXPECT_EQ(ReserveFrameColumns(columns, c.frame), c.result) << c.name;
        // After a refusal only the code is compared; nothing is expected of the columns.
        if (c.result < 0) continue;
        ASSERT_EQ(columns.size(), c.columns.size()) << c.name;
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::array<int32_t, 4> got{columns[i].key, static_cast<int32_t>(columns[i].position), columns[i].width,
                                             columns[i].placed ? 1 : 0};
            EXPECT_EQ(got, c.columns[i]) << c.name << " " << i;
        }
    }
}

// The export walk of a body (a ruled row of two cells, "ab" and "cd", unless a test sets another)
// with an embedded-object frame beside its first line.
class ExportWalkWithAFrame : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's fatal assertions cannot be used in a constructor. The pass holds
    // pointers to members of this fixture, so it is valid only as long as the fixture lives.
    ExportWalkWithAFrame() {
        EXPECT_EQ(engine.Create(), 1);
        pass.document = GetDocumentModel(engine.Control());
        pass.layout = GetLayoutManager(engine.Control());
        pass.texts = &texts;
        pass.frames = &frames;
        // Stands in for the real storing of frames: the frame's number becomes the record index,
        // which lets a test recognise frame 1 in the stored item.
        pass.storeFrame = [](FrameTableEntry& entry, int32_t, int32_t, int32_t frame) {
            entry.item.storedKind = stored_frame_kind::kObjectFrame;
            entry.item.index = static_cast<uint16_t>(frame);
            return true;
        };
        // Sixteen grid units with ruled edges at 0 and 8 make two cells. In the stored row each
        // cell is four columns wide, so the row has columns 0 to 7.
        std::vector<uint16_t> rules(16, column_flag::kClosedBelow);
        rules[0] |= column_flag::kRuled;
        rules[8] |= column_flag::kRuled;
        engine.SetBodyText(testing::Marker(0, 8, 0, rules) + u"ab" + testing::Marker(8, 16) + u"cd" +
                           std::u16string(1, layout_code::kRowEnd) + u"\r");
        EXPECT_EQ(frames.PlaceLoadedFrame(1, frames.CreateFrame(CDocFrame::kEmbeddedObject)), 1);
    }

    // Runs the export with the frame at column left, columns wide (hAlign 1: centred, left
    // unused): the result and the stored text.
    int32_t Export(int32_t left, int32_t columns, std::string& stored, int16_t hAlign = 0) {
        // The layout has to exist first, because the frame is placed by the first line's own
        // position, pitch and height. Tests can thus speak in columns, and the frame stands beside
        // that one line only.
        pass.layout->LayoutAll();
        const CALayoutLine* row = pass.layout->GetMainArea()->GetLine(0);
        if (row == nullptr) return 0;
        frames.SetVOffset(1, row->Y);
        frames.SetHAlign(1, hAlign);
        frames.SetHOffset(1, left * row->Pitch);
        frames.SetWidth(1, columns * row->Pitch);
        frames.SetHeight(1, row->Height);
        CStoredParagraphReader paragraphs(pass);
        CTextExportContext context(pass, 4, 0);
        const int32_t result = TextExportFrameProbe::RunWithPendingFrame(context, paragraphs, 1);
        std::vector<uint8_t> bytes(texts.Text(StoredTextWhich::kMain).length);
        // The buffer is cut to the number of bytes really delivered. This also happens after a
        // failed walk, whose result is returned separately.
        bytes.resize(texts.GetTextBytes(StoredTextWhich::kMain, 0, bytes));
        stored.assign(bytes.begin(), bytes.end());
        return result;
    }

    testing::FixedEngine engine;
    CStoredTexts texts;
    CDocFrameTable frames{nullptr};
    StoredTextPass pass;
};

TEST_F(ExportWalkWithAFrame, TheFrameTakesItsColumnsInTheRow) {
    std::string stored;
    ASSERT_EQ(Export(7, 1, stored), 1);
    // The length is given because the literal contains zero bytes, at which a string made from a
    // plain pointer would end.
    const std::string head("\x1F\0\x07\0\x01\x01\x01", 7);
    // Seven header bytes, seven text columns, a 50-byte item in place of the eighth column, and
    // two closing codes of two bytes each.
    ASSERT_EQ(stored.size(), head.size() + 7 + 50 + 4);
    EXPECT_EQ(stored.substr(0, head.size() + 7), head + "ab  cd ") << "the text's column ends at the frame";
    StoredItemHeaderEx item;
    ASSERT_EQ(ParseItemHeaderEx(std::span(reinterpret_cast<const uint8_t*>(stored.data()) + head.size() + 7, 50), item),
              kStoredItemHeaderExSize);
    EXPECT_EQ(item.header.kind, 32);
    EXPECT_EQ(item.header.width, 1);
    EXPECT_EQ(item.values[4], 1) << "the frame's record";
    EXPECT_EQ(stored.substr(stored.size() - 4), "\xFE" "E\xFEI");
}

TEST_F(ExportWalkWithAFrame, FramesTheRowCannotHoldStopTheSave) {
    struct Case {
        const char* name;
        int32_t left;
        int32_t columns;
        int32_t code;
    };
    // The cells hold "ab" in columns 0-1 and "cd" in 4-5. A frame at 6 touches "cd" and is
    // refused, while the one at 7 in the test above leaves a blank column between. Columns 2 to 5
    // belong to both cells, which gives the code ReserveFrameColumns also uses.
    const Case cases[] = {
        {"over a cell's text", 4, 2, -162},
        {"its text runs into the frame (-160 in the body)", 6, 1, -179},
        {"beyond the line", 7, 40, -198},
        {"across two columns", 2, 4, -161},
    };
    for (const Case& c : cases) {
        std::string stored;
        EXPECT_EQ(Export(c.left, c.columns, stored), c.code) << c.name;
    }
}

TEST_F(ExportWalkWithAFrame, ALineBesideACentredFrameBecomesARowPlacingItsTextAndTheFrame) {
    engine.SetBodyText(u"abcd\r");
    pass.layout->LayoutAll();
    const CALayoutLine* line = pass.layout->GetMainArea()->GetLine(0);
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->Pitch, 0);
    const int32_t columns = (line->Segments.back().Right - line->Segments.front().Left) / line->Pitch;
    // With 12 columns the frame starts at (12 - 2) / 2 = 5, right after "abcd" and its blank. A
    // narrower line would make frameLeft - 5 negative, and the cast to size_t below would turn
    // that into a huge count.
    ASSERT_GE(columns, 12);
    const int32_t frameLeft = (columns - 2) / 2;
    std::string stored;
    ASSERT_EQ(Export(0, 2, stored, 1), 1);
    const std::string head("\x1F\0\x07\0\x01\x01\x02", 7);
    // The item's 50 bytes replace the two columns under the frame, so a line of 12 columns is
    // stored in 7 + 10 + 50 + 4 = 71 bytes.
    ASSERT_EQ(stored.size(), head.size() + columns - 2 + 50 + 4) << "the row, then the page break";
    EXPECT_EQ(stored.substr(0, head.size() + 5), head + "abcd ") << "a row paragraph, the text at its column";
    EXPECT_EQ(stored.substr(head.size() + 5, static_cast<size_t>(frameLeft - 5)), std::string(frameLeft - 5, ' '));
    StoredItemHeaderEx item;
    ASSERT_EQ(ParseItemHeaderEx(std::span(reinterpret_cast<const uint8_t*>(stored.data()) + head.size() + frameLeft, 50),
                                item),
              kStoredItemHeaderExSize);
    EXPECT_EQ(item.header.kind, 32);
    EXPECT_EQ(item.header.width, 2);
    EXPECT_EQ(stored.substr(stored.size() - 4), "\xFE" "F\xFEI") << "the row's end; the page break keeps its code";
}

TEST_F(ExportWalkWithAFrame, IndentsOfACentredParagraphAreStoredAsTheyStand) {
    // Long enough to wrap, since the edit below needs two laid-out lines.
    engine.SetBodyText(std::u16string(100, u'a') + u"\r");
    CTextStore* body = nullptr;
    ASSERT_TRUE(pass.document->GetTextStores()->GetStore(0, body));
    CAttrBlock block(body);
    int32_t length = 0, delta = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    // These values are set on the paragraph itself, and the header must be built from them.
    const char16_t indents[] = {0, 4, 2, 6, 1};
    ASSERT_EQ(block.SetValue(38, 5, indents, delta), 1);
    CStoredParagraphReader paragraphs(pass);
    CTextExportContext context(pass, 4, 0);
    // Centred lines placed with room before the first line's text and after the last's.
    const std::vector<uint8_t> header = TextExportFrameProbe::FirstHeader(context, paragraphs, [](CAAreaLayout& area) {
        for (int32_t i = 0; i < 2; ++i) {
            CALayoutLine* line = area.GetLine(i);
            ASSERT_NE(line, nullptr);
            for (CALineSegment& segment : line->Segments) {
                segment.Align = 1;
                // Moves the text 3 pitches in from the left and 5 from the right, as centring
                // does. Indents measured from the placed lines would pick up this room and differ
                // from those set above.
                segment.TextLeft = segment.Left + 3 * line->Pitch;
                segment.TextRight = segment.Right - 5 * line->Pitch;
            }
        }
    });
    EXPECT_EQ(header, (std::vector<uint8_t>{0x1F, 0, 12, 0, 5, 2, 6, 4, 6, 2, 1, 2}))
        << "the key's indents: the room of centred lines is no indent";
}

}  // namespace
}  // namespace vlk
