// A laid-out layout box drawn by the paper's walk: its outline shows unless its display record
// hides the frame or, printing without preview, the frame is marked not printed; the red
// overflow mark shows only for text that fits in no frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/control/view/canvas/trace_canvas.h"
#include "tests/support/paper_walk.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kOutlineColour = 0x123456;
constexpr uint32_t kLinkColour = 0x654321;

class FrameUnitTest : public LineFlowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(2, 20)));
        ASSERT_EQ(document.manager->LayoutPagesTo(0), 1);
        frames = static_cast<CDocumentModel*>(document.control.GetDocumentModel())->GetFrameTable();
        ASSERT_NE(frames, nullptr);
        CFrameDisplayRecord& record = settings.Image().layoutFrame;
        record.lineColor = kOutlineColour;
        record.linkColor = kLinkColour;
        settings.Print().layoutFrame = record;
    }

    // A layout box of the size showing a new store with the text; its index.
    int32_t AddBox(int32_t width, int32_t height, const std::u16string& text, int32_t store = -1) {
        if (store < 0) {
            uint16_t id = 0;
            CTextStore* made = nullptr;
            EXPECT_TRUE(static_cast<CDocumentModel*>(document.control.GetDocumentModel())
                            ->GetTextStores()
                            ->CreateStore(0, id, made));
            if (made != nullptr) {
                EXPECT_EQ(made->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                          static_cast<int32_t>(text.size()));
            }
            store = id;
        }
        const int32_t index = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
        EXPECT_GE(index, 0);
        frames->SetType(index, 2);
        frames->SetSize(index, width, height);
        return index;
    }
    void Place(int32_t frame) { EXPECT_EQ(document.manager->PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1); }

    // Draws paper 0; how many lines were drawn in the colour.
    int LinesIn(uint32_t colour) {
        TraceCanvas canvas({2000, 2000});
        CViewDrawState state;
        CViewDrawState::FromSettings(state, settings);
        EXPECT_TRUE(test_support::DrawPaperWithUnits(document.control, *document.manager, 0, canvas, settings, state));
        char pen[16];
        std::snprintf(pen, sizeof pen, "pen=%06x/", colour);
        int n = 0;
        for (const std::string& line : canvas.Lines()) n += line.rfind("line ", 0) == 0 && line.find(pen) != std::string::npos;
        return n;
    }

    FlowDocument document;
    CDocFrameTable* frames = nullptr;
    CViewSettings settings;
};

TEST_F(FrameUnitTest, TheOutlineShowsUnlessTheFrameIsHiddenOrNotPrinted) {
    const int32_t frame = AddBox(6000, 3000, u"あいう");
    Place(frame);
    EXPECT_EQ(LinesIn(kOutlineColour), 4);

    settings.Image().layoutFrame.flags &= ~kFrameShown;
    EXPECT_EQ(LinesIn(kOutlineColour), 0);
    settings.Image().layoutFrame.flags |= kFrameShown;
    settings.Image().layoutFrame.flags &= ~0x4u;  // the outline is not shown
    EXPECT_EQ(LinesIn(kOutlineColour), 0);

    frames->SetPrint(frame, 0);
    settings.SetScreenType(kScreenPrint);
    EXPECT_EQ(LinesIn(kOutlineColour), 0);
    settings.SetPrintPreview(1);
    EXPECT_EQ(LinesIn(kOutlineColour), 4);
    frames->SetPrint(frame, 1);
    settings.SetPrintPreview(0);
    EXPECT_EQ(LinesIn(kOutlineColour), 4);
}

TEST_F(FrameUnitTest, OnlyTextThatFitsInNoFrameGetsTheOverflowMark) {
    constexpr uint32_t kRed = 0x0000FF;
    const int32_t fits = AddBox(6000, 3000, u"あいう");
    Place(fits);
    EXPECT_EQ(LinesIn(kRed), 0);

    const int32_t overflows = AddBox(3000, 1000, JapaneseParagraphs(6, 40));
    frames->SetOffset(overflows, FramePoint{0, 4000});
    Place(overflows);
    EXPECT_EQ(LinesIn(kRed), 1);
    EXPECT_EQ(LinesIn(kLinkColour), 0);
}

TEST_F(FrameUnitTest, ABoxThatContinuesIntoItsNextFrameShowsTheLinkMarksNotTheOverflowMark) {
    constexpr uint32_t kRed = 0x0000FF;
    const int32_t first = AddBox(3000, 1000, JapaneseParagraphs(6, 40));
    const int32_t store = frames->GetFrameTextStoreId(first);
    const int32_t second = AddBox(3000, 1000, u"", store);
    ASSERT_EQ(frames->LinkFrames(first, second), 1);
    frames->SetOffset(second, FramePoint{0, 5000});
    ASSERT_EQ(document.manager->AddFrame(first), 1);
    Place(first);
    Place(second);
    // The first box's next-link mark and the second's previous-link mark; the second box's
    // text still does not fit: its overflow mark.
    EXPECT_EQ(LinesIn(kLinkColour), 2);
    EXPECT_EQ(LinesIn(kRed), 1);
}

}  // namespace
}  // namespace vlk::testing
