#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/stored_frame_lines.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

// The tests' access to the frame placement of the export walk.
struct TextExportFrameProbe {
    static void Give(CTextExportContext& context, CStoredParagraphReader& paragraphs,
                     const std::vector<FrameLineBox>& boxes, int32_t blankLines, int32_t pitch, int32_t cellPitch) {
        context.paragraphs_ = &paragraphs;
        context.GiveFramesAsLines(boxes, blankLines, FrameRowMetrics{pitch, cellPitch, 10, 10 * cellPitch});
    }
    // Frame rows written while a layout box's text is exported.
    static void RowsInBoxText(CTextExportContext& context, const std::vector<FrameLineBox>& boxes,
                              const FrameRowMetrics& metrics) {
        context.areaKind_ = CTextExportContext::kAreaFrame;
        context.WriteFrameRows(boxes, 1, metrics);
    }
};

namespace {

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
    EXPECT_EQ(BlankLinesAbove(400, 100, 100), 3) << "a top exactly three pitches above";
    EXPECT_EQ(BlankLinesAbove(400, 100, 101), 3);
    EXPECT_EQ(BlankLinesAbove(400, 100, 399), 1);
    EXPECT_EQ(BlankLinesAbove(400, 100, 401), 0);
    EXPECT_EQ(BlankLinesAbove(400, 0, 100), 0);
    EXPECT_EQ(LinesOfHeight(250, 100), 3);
    EXPECT_EQ(LinesOfHeight(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(LinesOfHeight(0, 100), 0);
}

TEST(StoredFrameLines, ALeftFrameThreePitchesAboveGivesAnItemAndThreeBlankLines) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CTextExportContext context(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    context.Writer().PutByte('x');
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    const std::vector<FrameLineBox> boxes = {Box(7, 0, 3, 0, 40)};
    TextExportFrameProbe::Give(context, paragraphs, boxes, BlankLinesAbove(400, 100, 100), 100, 10);

    context.Writer().Flush();
    std::vector<uint8_t> bytes(context.Writer().Tell());
    context.Writer().ReadBytesAt(0, bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'x', 0xFE, 'A', 0xFE, 'A', 0xFE, 'A', 0xFE, 'A'}))
        << "the open line is closed, then three blank lines";
    ASSERT_EQ(paragraphs.ItemCount(), 1);
    StoredItemEntry item;
    ASSERT_TRUE(paragraphs.GetItemEntry(0, item));
    EXPECT_EQ(item.frame, 7u);
    EXPECT_EQ(item.placement, 0);
    EXPECT_EQ(item.lineCount, 3);
    EXPECT_EQ(item.width, 4);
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
    EXPECT_EQ(item.lineCount, 2);
}

TEST(StoredFrameLines, AComplexLayoutGoesToRowsThatRefuseOverlappingFrames) {
    StoredTextBuffers text;
    ASSERT_TRUE(text.Prepare());
    CTextExportContext context(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    const std::vector<FrameLineBox> boxes = {Box(1, 0, 3, 0, 10), Box(2, 0, 3, 0, 10)};
    EXPECT_THROW(TextExportFrameProbe::Give(context, paragraphs, boxes, 2, 100, 10), plat::CException);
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
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<uint8_t>{0x1F, 0, 12, 0, 1, 1, 2, 13, 3, 10, 0x8F, 0x81}));

    CTextExportContext tiny(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(tiny.Writer().Attach(text.bytes.get(), text.words.get()));
    EXPECT_THROW(TextExportFrameProbe::RowsInBoxText(tiny, {Box(1, 0, 3, 0, 20)}, FrameRowMetrics{100, 10, 10, 100}),
                 plat::CException);
    EXPECT_EQ(tiny.Result(), -182) << "a box character size outside the stored pitch codes";
}

}  // namespace
}  // namespace vlk
