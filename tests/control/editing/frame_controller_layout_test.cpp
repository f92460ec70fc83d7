// The frame controller over a laid-out document with a caret: merge fields and frame texts laid
// out again, the extent check of a box whose text overflows, and the rectangles and room at the
// caret.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_descriptor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/layout_box_text.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kMergeFieldKind = 3;
// A line number that no box of these documents reaches: a box that still shows it was not laid
// out again.
constexpr int32_t kStaleLineNumber = 77;

class FrameControllerLayoutTest : public TypingTest {
protected:
    CFrameController& Controller() { return *GetDocumentModel(Control())->GetFrameController(); }
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }
    int32_t AddBoxWithText(const std::u16string& own) { return testing::AddBoxWithText(Control(), Manager(), own); }
    // A merge field anchored at the caret's paragraph and laid out with it.
    int32_t AddMergeField() {
        PlaceCaret(0);
        CFrameDescriptor descriptor;
        descriptor.Kind = kMergeFieldKind;
        descriptor.SetFromAutomation(10, 5, 40, 20);
        EXPECT_EQ(Controller().CreateFrameFromSpec(descriptor), 1);
        EXPECT_EQ(Manager().GetFramePage(descriptor.FrameIndex), 0);
        return descriptor.FrameIndex;
    }
    CALayoutObject& BoxOf(int32_t frame) {
        CALayoutObject* box = Manager().FindFrameObject(frame);
        EXPECT_NE(box, nullptr) << frame;
        return *box;
    }
    static std::u16string Paragraphs(int count) {
        std::u16string text;
        for (int i = 0; i < count; ++i) text += u"枠の文の段落\n";
        return text;
    }
};

// Resetting the merge fields makes their boxes anew where their anchors are laid out again; the
// boxes of other frames stay as they are.
TEST_F(FrameControllerLayoutTest, ResettingMergeFieldsMakesTheirBoxesAnew) {
    const int32_t field = AddMergeField();
    const int32_t box = AddBoxWithText(u"枠の文");
    BoxOf(field).SetFirstLine(kStaleLineNumber);
    BoxOf(box).SetFirstLine(kStaleLineNumber);
    ASSERT_EQ(Controller().GetFrameSelection().Add(field), 1);

    EXPECT_EQ(Controller().ResetMergeBoxes(), 1);
    EXPECT_EQ(Manager().GetFramePage(field), 0) << "placed again with its anchor's page";
    EXPECT_EQ(BoxOf(field).GetFirstLine(), 0) << "a new box";
    EXPECT_TRUE(Controller().GetFrameSelection().IsSelected(field));
    EXPECT_EQ(BoxOf(box).GetFirstLine(), kStaleLineNumber) << "a layout box is no merge field";
    BoxOf(box).SetFirstLine(0);
}

// Merge fields have no text of their own: their text is laid out again in their boxes, a layout
// box's is not; a frame's own text is laid out again on request.
TEST_F(FrameControllerLayoutTest, FrameTextsAreLaidOutAgainInTheirBoxes) {
    const int32_t field = AddMergeField();
    const int32_t box = AddBoxWithText(u"枠の文");
    BoxOf(field).SetLastLine(kStaleLineNumber);
    BoxOf(box).SetLastLine(kStaleLineNumber);

    EXPECT_EQ(Controller().RelayoutMergeBoxes(), 1);
    EXPECT_NE(BoxOf(field).GetLastLine(), kStaleLineNumber);
    EXPECT_EQ(BoxOf(box).GetLastLine(), kStaleLineNumber);

    // The box's text grows past what the box shows once it is laid out again.
    EXPECT_EQ(Controller().RelayoutFrameText(box), 1);
    EXPECT_FALSE(Controller().HasTextOverflow(box));
    CTextStore* text = nullptr;
    ASSERT_TRUE(GetDocumentModel(Control())->GetTextStores()->GetStore(
        static_cast<uint16_t>(Frames().GetFrameTextStoreId(box)), text));
    const std::u16string more = Paragraphs(12);
    ASSERT_EQ(text->InsertChars(0, static_cast<int32_t>(more.size()), more.data()), static_cast<int32_t>(more.size()));
    EXPECT_EQ(Controller().RelayoutFrameText(box), 1);
    EXPECT_TRUE(Controller().HasTextOverflow(box));

    // Frames without text or a box, and ids the table does not hold.
    for (const int32_t bad : {-1, 999}) EXPECT_EQ(Controller().RelayoutFrameText(bad), 0) << bad;
    ASSERT_EQ(Manager().RemoveFrame(box), 1);
    EXPECT_EQ(Controller().RelayoutFrameText(box), 0) << "no box";
}

// A box whose text overflows keeps its extent along the lines: only a change across them passes;
// a box whose text fits takes any rectangle.
TEST_F(FrameControllerLayoutTest, AnOverflowingBoxKeepsItsExtentAlongTheLines) {
    const int32_t fits = AddBoxWithText(u"枠の文");
    const int32_t overflows = AddBoxWithText(Paragraphs(12));
    const CALayoutRect old{1000, 1000, 4000, 3000};
    struct Case {
        const char* name;
        int32_t frame;
        CALayoutRect rect;
        int expected;
    };
    const Case cases[] = {
        {"taller", overflows, {1000, 500, 4000, 5000}, 1},
        {"narrower", overflows, {1000, 1000, 3000, 3000}, 0},
        {"moved sideways", overflows, {1500, 1000, 4500, 3000}, 0},
        {"a box that fits, narrower", fits, {1000, 1000, 3000, 3000}, 1},
        {"no frame", -1, {0, 0, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        Controller().ClearPendingError();
        EXPECT_EQ(Controller().CheckZoomRect(c.frame, c.rect, old), c.expected) << c.name;
        EXPECT_EQ(Controller().GetPendingError(), c.expected == 0 ? CFrameController::kOverflowingBoxExtent : 0U)
            << c.name;
    }
}

// A resize of a box whose text overflows goes through that check: a new width changes nothing.
TEST_F(FrameControllerLayoutTest, AResizeOfAnOverflowingBoxKeepsItsExtentAlongTheLines) {
    const int32_t overflows = AddBoxWithText(Paragraphs(12));
    ASSERT_EQ(Controller().GetFrameSelection().Add(overflows), 1);
    struct Case {
        int32_t handle;
        CFrameStepPoint to;  // the pointer from (0, 0)
        int32_t applied;
        int32_t widthChange, heightChange;
    } cases[] = {
        {6, {500, 0, 0}, 0, 0, 0},     // the right edge: refused
        {7, {0, 500, 0}, 1, 0, 500},   // the bottom edge: across the lines
    };
    for (const Case& c : cases) {
        Controller().ClearPendingError();
        const int32_t width = Frames().GetWidth(overflows);
        const int32_t height = Frames().GetHeight(overflows);
        CFrameOperation operation(Controller(), CFrameOperation::kResize);
        operation.SetHandle(c.handle);
        ASSERT_EQ(operation.Begin({0, 0, 0}, 0), 0);
        ASSERT_EQ(operation.End(c.to, 0), 0);
        EXPECT_EQ(operation.Apply(), c.applied) << c.handle;
        EXPECT_EQ(Frames().GetWidth(overflows) - width, c.widthChange) << c.handle;
        EXPECT_EQ(Frames().GetHeight(overflows) - height, c.heightChange) << c.handle;
        EXPECT_EQ(Controller().GetPendingError(), c.applied == 0 ? CFrameController::kOverflowingBoxExtent : 0U);
    }
}

// The caret's page and the frame that holds the caret, with their rectangles.
TEST_F(FrameControllerLayoutTest, RectanglesAtTheCaret) {
    const int32_t box = AddBoxWithText(u"枠の文");
    CALayoutRect rect;
    int32_t frame = 0;
    EXPECT_EQ(Controller().GetFrameRectAtCaret(frame, rect), 0) << "the caret stands in the body";
    EXPECT_EQ(frame, -1);
    ASSERT_EQ(Controller().GetCaretPageRect(rect), 1);
    CALayoutRect page;
    ASSERT_TRUE(Manager().GetPageRect(0, Manager().GetPageStyle(0), page));
    EXPECT_EQ(rect, page);

    ASSERT_EQ(Controller().ActivateFrame(box), 1);
    ASSERT_EQ(Controller().GetFrameRectAtCaret(frame, rect), 1);
    EXPECT_EQ(frame, box);
    CALayoutRect placed;
    ASSERT_EQ(Manager().GetFrameRect(box, placed), 1);
    EXPECT_EQ(rect, placed);

    root_->SetDraftView(true);
    EXPECT_EQ(Controller().GetCaretPageRect(rect), 0) << "no caret box in the draft view";
    EXPECT_EQ(Controller().GetFrameRectAtCaret(frame, rect), 0);
    root_->SetDraftView(false);
}

// The room left on the caret's line, asked through the engine's caret site.
TEST_F(FrameControllerLayoutTest, TheCaretLineHasRoomUntilTheTextFillsIt) {
    const std::u16string longLine(400, u'あ');
    SetBodyText(longLine + u"\nZW");
    ASSERT_GE(root_->GetCaret().MoveToCharIndex(0, 0, 0), 0);
    EXPECT_FALSE(Controller().CaretLineHasRoom()) << "the text fills the line";
    ASSERT_GE(root_->GetCaret().MoveToCharIndex(static_cast<int32_t>(longLine.size()) + 2, 0, 0), 0);
    EXPECT_TRUE(Controller().CaretLineHasRoom());
}

// The document's writers ask whether a box's text runs on through the control.
TEST_F(FrameControllerLayoutTest, TheWritersAskThroughTheControl) {
    const int32_t fits = AddBoxWithText(u"枠の文");
    const int32_t overflows = AddBoxWithText(Paragraphs(12));
    EXPECT_FALSE(HasOverflowOrMarkOf(Control(), fits));
    EXPECT_TRUE(HasOverflowOrMarkOf(Control(), overflows));
    EXPECT_FALSE(HasOverflowOrMarkOf(Control(), -1));
    CVireonControl bare;
    EXPECT_FALSE(HasOverflowOrMarkOf(bare, overflows)) << "a control without a document";
}

}  // namespace
}  // namespace vlk::testing
