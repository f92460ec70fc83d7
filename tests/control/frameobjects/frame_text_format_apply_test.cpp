// A new text format given to a layout box or merge field: taken as one undo step, refused by a
// layout box whose frame holds no character with it (the box keeping its own), never refused
// by a merge field, and nothing done for a slot that holds no such frame.

#include <gtest/gtest.h>

#include <memory>

#include "control/core/shell/undo_journal.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/styles/frame_text_format.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::text_format_apply_test {
namespace {

class FrameTextFormatApplyTest : public testing::FrameControllerFixture {
protected:
    CUndoJournal& Journal() { return *document.control.GetUndoJournal(); }
    const CFrameTextFormat& Record(int32_t frame) { return *frames->GetFrame(frame)->GetBoxRecord(); }

    // The box's own format with every margin set; the box is 10 mm square and its character 353.
    CFrameTextFormat WithMargins(int32_t frame, int32_t margin) {
        CFrameTextFormat format;
        CopyFrameTextFormat(format, Record(frame));
        for (int32_t& value : format.FrameValues) value = margin;
        return format;
    }
};

TEST_F(FrameTextFormatApplyTest, ALayoutBoxTakesAFormatItsTextFitsInOneUndoStep) {
    const int32_t box = PlacedFrame(true);
    ASSERT_EQ(Record(box).FrameValues[0], 0);
    EXPECT_TRUE(controller->ApplyTextFormat(box, WithMargins(box, 100), true));
    EXPECT_EQ(Record(box).FrameValues[0], 100);
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Record(box).FrameValues[0], 0);
}

TEST_F(FrameTextFormatApplyTest, ALayoutBoxRefusesAFormatThatLeavesNoRoomForACharacter) {
    const int32_t box = PlacedFrame(true);
    // 10 mm less 2 x 4.5 mm leaves 1 mm, less than the 3.53 mm character.
    EXPECT_FALSE(controller->ApplyTextFormat(box, WithMargins(box, 450), true));
    EXPECT_EQ(Record(box).FrameValues[0], 0);
    // Unchecked, the box takes it.
    EXPECT_TRUE(controller->ApplyTextFormat(box, WithMargins(box, 450), false));
    EXPECT_EQ(Record(box).FrameValues[0], 450);
}

TEST_F(FrameTextFormatApplyTest, AMergeFieldIsNotChecked) {
    const int32_t field = frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    ASSERT_GE(field, 0);
    frames->SetSize(field, 1000, 1000);
    EXPECT_TRUE(controller->ApplyTextFormat(field, WithMargins(field, 450), true));
    EXPECT_EQ(Record(field).FrameValues[0], 450);
}

TEST_F(FrameTextFormatApplyTest, ASlotWithoutATextFormatIsLeft) {
    const int32_t box = PlacedFrame(true);
    const CFrameTextFormat format = WithMargins(box, 100);
    EXPECT_FALSE(controller->ApplyTextFormat(box + 1, format, true)) << "an empty slot";
    EXPECT_FALSE(controller->ApplyTextFormat(-1, format, true));
}

}  // namespace
}  // namespace vlk::text_format_apply_test
