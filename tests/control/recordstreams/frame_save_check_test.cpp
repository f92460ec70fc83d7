/*
 * Runs the check that decides, before a save, whether the frames of a document can be stored. The
 * first two tests call the free function with a frame table, a format code and a lookup that
 * returns a fixed layout object, and compare the result and the state left for the frame. The last
 * goes through a serializer, where PrepareSave comes before the check and the states are then read
 * through the serializer. A result of 1 means that the save may go on; a negative code names the
 * refusal.
 */
#include "control/recordstreams/frame_save_check.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/frames/doc_frame_table.h"
#include "tests/control/recordstreams/record_serializer_fixture.h"

namespace vlk::record_serializer_test {
namespace {

class CheckedFrame : public CDocFrame {
public:
    CheckedFrame(uint16_t kind, int16_t type) {
        SetKind(static_cast<int16_t>(kind));
        SetType(type);
    }
};

// A page layout whose every frame has an object with the given child.
FrameLayoutLookup LayoutOf(int32_t found, FrameLayoutObject object = {}) {
    // The values are captured by copy, so the lookup stays usable after LayoutOf returns. It fills
    // the object even when the result is a failure code.
    return [found, object](int32_t, FrameLayoutObject& out) {
        out = object;
        return found;
    };
}

TEST(FrameSaveCheck, EachFrameTheFormatCannotKeepIsRefusedWithItsCode) {
    using Inner = FrameLayoutObject::Inner;
    struct Case {
        uint16_t kind;
        int16_t type;
        FrameLayoutLookup layout;
        int32_t formatCode;
        int32_t result;
        int16_t state;
    };
    const FrameLayoutLookup plain = LayoutOf(1);
    // Kind and type are judged along with the layout object. A negative lookup result comes out
    // unchanged, as -202 does. An object starting with 3 stops a layout box with -166 but not an
    // embedded object. For a figure whose object starts with 4, an inner object with 2 passes, one
    // with 1 gives -167, and a missing one gives -1.
    const Case cases[] = {
        {CDocFrame::kLayoutBox, 2, plain, 4, -163, -1},
        {CDocFrame::kLayoutBox, 0, plain, 4, -164, -1},
        {CDocFrame::kMergeField, 0, plain, 4, -165, -1},
        {CDocFrame::kFigure, 2, plain, 3, 1, -1},  // a figure under code 3 is left out, unchecked
        {CDocFrame::kFigure, 1, plain, 4, 1, 0},
        {CDocFrame::kLayoutBox, 1, LayoutOf(-202), 4, -202, -1},
        {CDocFrame::kLayoutBox, 1, LayoutOf(-1), 4, -1, -1},
        {CDocFrame::kLayoutBox, 1, LayoutOf(1, {3}), 4, -166, -1},
        {CDocFrame::kEmbeddedObject, 0, LayoutOf(1, {3}), 4, 1, 0},
        {CDocFrame::kLayoutBox, 1, LayoutOf(1, {4}), 4, -167, -1},
        {CDocFrame::kFigure, 1, LayoutOf(1, {4, Inner::kPresent, 1}), 4, -167, -1},
        {CDocFrame::kFigure, 1, LayoutOf(1, {4, Inner::kMissing}), 4, -1, -1},
        {CDocFrame::kFigure, 1, LayoutOf(1, {4, Inner::kPresent, 2}), 4, 1, 0},
        {CDocFrame::kLayoutBox, 1, LayoutOf(1, {9}), 4, -168, -1},
    };
    for (const Case& c : cases) {
        CDocFrameTable frames(nullptr);
        ASSERT_EQ(frames.RegisterFrame(std::make_unique<CheckedFrame>(c.kind, c.type)), 0);
        std::vector<int16_t> states;
        EXPECT_EQ(CheckFramesForSave(frames, c.formatCode, c.layout, states), c.result) << c.kind << " " << c.type;
        // The state list is filled even when the check refuses, so a refused frame can be seen to
        // hold -1.
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0], c.state) << c.kind << " " << c.type;
    }
}

TEST(FrameSaveCheck, AFreeFrameInFrontOfTheTextOrAlignedFourIsRefused) {
    CDocFrameTable frames(nullptr);
    ASSERT_EQ(frames.RegisterFrame(std::make_unique<CheckedFrame>(CDocFrame::kLayoutBox, 1)), 0);
    std::vector<int16_t> states;
    // The same frame passes first, which ties the later refusals to the changes made in between.
    ASSERT_EQ(CheckFramesForSave(frames, 4, LayoutOf(1), states), 1);
    frames.SetTextAlign(0, 4);
    EXPECT_EQ(CheckFramesForSave(frames, 4, LayoutOf(1), states), -169);
    // The alignment is set to 0 before the frame is brought forward, so the second -169 cannot
    // come from alignment 4.
    frames.SetTextAlign(0, 0);
    ASSERT_EQ(frames.BringInFrontOfText(0), 1);
    EXPECT_EQ(CheckFramesForSave(frames, 4, LayoutOf(1), states), -169);
}

using FrameSaveCheckPass = SerializerFixture;

TEST_F(FrameSaveCheckPass, ALayoutBoxInTheTextStopsTheSaveBeforeAnyStreamAndOnlyKeptFramesTakeAState) {
    ASSERT_EQ(frames_.RegisterFrame(std::make_unique<CheckedFrame>(CDocFrame::kFigure, 1)), 0);
    ASSERT_EQ(frames_.RegisterFrame(std::make_unique<CheckedFrame>(CDocFrame::kLayoutBox, 0)), 1);
    auto serializer = Serializer(QuietSteps(), true);
    ASSERT_EQ(serializer->PrepareSave(), 1);
    EXPECT_EQ(serializer->CheckFramesForSave(), -164);
    for (const uint16_t kind : {0x00, 0x02, 0x10, 0x15}) EXPECT_FALSE(HasStream(kind)) << kind;

    // Type 1 takes away the cause of the -164 result, and the check now gets as far as -32.
    frames_.SetType(1, 1);
    ASSERT_EQ(serializer->CheckFramesForSave(), -32);  // the page layout's frame objects are not looked up yet
    EXPECT_EQ(serializer->GetFrameState(0), -1);
    // Frame 0 holds -1 and so takes no state. Index 7 has no frame: setting it fails too, but
    // reading it gives 0, so a 0 alone does not prove that a frame has a record.
    EXPECT_FALSE(serializer->SetFrameState(0, 3));
    EXPECT_FALSE(serializer->SetFrameState(7, 3));
    EXPECT_EQ(serializer->GetFrameState(7), 0);
}

}  // namespace
}  // namespace vlk::record_serializer_test
