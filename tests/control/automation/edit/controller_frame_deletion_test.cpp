// The controller's answers to the engine about frames whose anchors an edit deletes: which
// frames may go, their deletion with the text (the frame selection let go of them) and their
// return on undo.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk::testing {
namespace {

// The two ways in which AnchorAfterAb writes a frame's anchor. A further form needs its own branch
// there, or it would be built as a line cursor's anchor, and an entry in kAnchorForms, or the
// looping tests would not run it.
enum class AnchorForm { kLineCursor, kFieldWithParamText };
constexpr AnchorForm kAnchorForms[] = {AnchorForm::kLineCursor, AnchorForm::kFieldWithParamText};

class ControllerFrameDeletionTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        // The controller is installed after the base setup because it needs root_, and the cast
        // below then finds it as the root's controller site.
        ASSERT_TRUE(InstallEditController(*root_));
        controller_ = dynamic_cast<CEditController*>(&root_->ControllerSite());
        ASSERT_NE(controller_, nullptr);
        Control().SetWindow(window_);
    }
    void TearDown() override {
        // The window is taken from the control before the base teardown, in reverse of the setup
        // order.
        Control().SetWindow(0);
        TypingTest::TearDown();
    }
    // The table and the selection are looked up through the document model at each call and not
    // held as pointers.
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }
    CFrameSelection& Selection() { return GetDocumentModel(Control())->GetFrameController()->GetFrameSelection(); }
    // A layout box placed on page 0; its index.
    int32_t AddPageFrame() {
        // The table takes ownership of the frame, so from here on it is reached by its index only.
        // The checks in this helper are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        const int32_t index = Frames().RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
        EXPECT_GE(index, 0);
        Frames().SetType(index, 2);
        // The width of 3000 is checked again after an undo, to show that the frame returned with
        // its properties.
        Frames().SetSize(index, 3000, 2000);
        EXPECT_EQ(Manager().PlaceTextFrame(index, nullptr, 0, 0, 0, 0, 0), 1);
        return index;
    }
    // "abcd" with the frame's anchor after "ab": the line cursor's (the index in the field's
    // data, a parameter after it) or a field without data whose parameter's text is the index.
    void AnchorAfterAb(int32_t frame, AnchorForm form) {
        if (form == AnchorForm::kFieldWithParamText) {
            // The parameter's text carries the index as two 16-bit units, low half first: index 3
            // becomes the units 3 and 0.
            const auto index = static_cast<uint32_t>(frame);
            SetBodyText(u"ab" + test::Field(48, 0, u"") +
                        test::Param({static_cast<char16_t>(index & 0xFFFF), static_cast<char16_t>(index >> 16)}) + u"cd");
            return;
        }
        SetBodyText(u"abcd");
        CEditParaCursor cursor(root_->GetLayoutState());
        ASSERT_NE(cursor.SelectText(0), 0);
        // Position 2 lies between "ab" and "cd", which matches the place of the field in the other
        // form.
        ASSERT_GT(cursor.InsertFrameAnchor(2, frame, false, true), 0);
    }
    // The anchor after "ab" selected with "b" and "c".
    void SelectAnchorOf(int32_t frame, AnchorForm form = AnchorForm::kLineCursor) {
        AnchorAfterAb(frame, form);
        // The caret starts between "a" and "b". Three extending steps then pass "b", the anchor
        // and "c", so the anchor counts as one step however many units it takes in the text.
        // Deleting this range leaves "ad".
        PlaceCaret(1);
        CEditCaret& caret = root_->GetCaret();
        ASSERT_EQ(root_->GetEditCursor().PrepareCaret(caret), 1);
        for (int32_t step = 0; step < 3; ++step) ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
        ASSERT_TRUE(caret.HasOpenRange());
    }

    CEditController* controller_ = nullptr;
};

// A range of characters over the body from start to end.
CRangeUnit CharacterRange(int32_t start, int32_t end) {
    CTextPos anchor;
    // Item and character index get the same number at both ends, so callers give plain unit
    // positions in the body, with the end past the last unit wanted.
    anchor.CharIndex = start;
    anchor.Item = start;
    CTextPos extent;
    extent.CharIndex = end;
    extent.Item = end;
    CRangeUnit unit;
    unit.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
    unit.Extend(extent);
    return unit;
}

TEST_F(ControllerFrameDeletionTest, OnlyAFrameOfTheTableThatNoOperationHoldsMayGo) {
    const int32_t frame = AddPageFrame();
    EXPECT_TRUE(controller_->CanDeleteFrame(frame));
    // The same frame must be found with the top bit set, so that bit is not part of the index.
    EXPECT_TRUE(controller_->CanDeleteFrame(static_cast<int32_t>(static_cast<uint32_t>(frame) | 0x80000000u)))
        << "an anchor's value may carry bit 31";
    // A negative index, the one just after the newest frame and one far beyond it are all refused,
    // by the question and by the deletion itself.
    for (const int32_t missing : {-1, frame + 1, 5000}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(controller_->CanDeleteFrame(missing));
        EXPECT_FALSE(controller_->DeleteFrame(missing));
    }
    // A running move holds the frame.
    ASSERT_EQ(FrameOpAtPage(*root_, frame, false), 1);
    // The operation has to be really running, which is why each step up to IsRunning is asserted;
    // otherwise the refusal below would say nothing about a held frame.
    CFrameUnit* unit = StartFrameOperation(*root_, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->BeginAt({500, 600}, 0, 0), 1);
    ASSERT_TRUE(unit->IsRunning());
    EXPECT_FALSE(controller_->CanDeleteFrame(frame));
    EXPECT_NE(Frames().GetFrame(frame), nullptr);
}

TEST_F(ControllerFrameDeletionTest, ARefusedFrameKeepsItsAnchorInTheDeletedText) {
    // The anchor names a frame the table does not hold: the text around it goes, the anchor stays.
    SelectAnchorOf(7);
    // The size is measured with the anchor in place, since it takes up units of its own. Only "b"
    // and "c" may go, hence the difference of 2.
    const size_t anchored = BodyText().size();
    // The edit still reports success, although part of the selected range stayed behind.
    EXPECT_EQ(controller_->RunEditOperation(2, nullptr), 1);
    EXPECT_EQ(BodyText().size(), anchored - 2);
    EXPECT_EQ(BodyText().front(), u'a');
    EXPECT_EQ(BodyText().back(), u'd');
}

TEST_F(ControllerFrameDeletionTest, TheFrameGoesWithItsAnchorAndComesBackOnUndo) {
    // All passes run on the same document, and the undo at the end brings each frame back. Frames
    // therefore add up from pass to pass, and the live count has to be taken anew each time.
    for (const AnchorForm form : kAnchorForms)
    for (const int32_t code : {1, 2}) {  // cut, delete
        SCOPED_TRACE(::testing::Message() << "form " << static_cast<int>(form) << " code " << code);
        const int32_t frame = AddPageFrame();
        // The frame is put into the selection first, so the deletion has to remove an entry that
        // would otherwise name a missing frame.
        ASSERT_EQ(Selection().Add(frame), 1);
        SelectAnchorOf(frame, form);
        // The text is recorded with its anchor because the undo must restore exactly these units,
        // not just "abcd".
        const std::u16string anchored = BodyText();
        const int32_t live = Frames().GetLiveFrameCount();

        EXPECT_EQ(controller_->RunEditOperation(code, nullptr), 1);
        EXPECT_EQ(BodyText(), u"ad");
        EXPECT_EQ(Frames().GetFrame(frame), nullptr);
        EXPECT_EQ(Frames().GetLiveFrameCount(), live - 1);
        EXPECT_EQ(Selection().GetCount(), 0) << "the selected frame left the selection";
        CALayoutRect rect;
        EXPECT_EQ(Manager().GetFrameRect(frame, rect), 0) << "its box left the layout";

        // A single undo step has to restore the text and the frame together; an anchor restored
        // without its frame would point at nothing.
        ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(BodyText(), anchored);
        EXPECT_NE(Frames().GetFrame(frame), nullptr);
        EXPECT_EQ(Frames().GetLiveFrameCount(), live);
        EXPECT_EQ(Frames().GetWidth(frame), 3000) << "with its properties";
    }
}

TEST_F(ControllerFrameDeletionTest, ClearingTheFramesOfARangeDeletesThemUntilTheUndo) {
    for (const AnchorForm form : kAnchorForms) {
        SCOPED_TRACE(static_cast<int>(form));
        const int32_t frame = AddPageFrame();
        AnchorAfterAb(frame, form);
        const std::u16string anchored = BodyText();
        // The range covers the whole body, including the units of the anchor and its parameter.
        // Unlike a cut or delete, this command leaves the letters in the range alone.
        const CRangeUnit range = CharacterRange(0, static_cast<int32_t>(anchored.size()));
        CRangeCommandRecord record;
        EXPECT_EQ(root_->RangeCommands().RunRangeCommand(*root_, range, range_command::kClearFrames, &record), 1);
        EXPECT_EQ(BodyText(), u"abcd") << "the anchor went with its parameter";
        EXPECT_EQ(Frames().GetFrame(frame), nullptr);
        ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(BodyText(), anchored);
        EXPECT_NE(Frames().GetFrame(frame), nullptr);
    }
    // The older anchor: a field of kind 48 whose data begins with the frame's index.
    const int32_t frame = AddPageFrame();
    std::u16string frameData(15, u'\0');
    // Here the index sits in the field's own data, in the first of 15 units, and no parameter
    // follows. The remaining units stay zero.
    frameData[0] = static_cast<char16_t>(frame);
    const std::u16string anchored = u"ab" + test::Field(48, 0, frameData) + u"cd";
    SetBodyText(anchored);
    const CRangeUnit range = CharacterRange(0, static_cast<int32_t>(anchored.size()));
    CRangeCommandRecord record;
    EXPECT_EQ(root_->RangeCommands().RunRangeCommand(*root_, range, range_command::kClearFrames, &record), 1);
    EXPECT_EQ(BodyText(), u"abcd");
    EXPECT_EQ(Frames().GetFrame(frame), nullptr);
}

}  // namespace
}  // namespace vlk::testing
