#include "control/editing/caret_placement_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlk {
namespace {

std::vector<int32_t> Flushed(CFrameChangeRecord& record) {
    std::vector<int32_t> frames;
    record.Flush([&frames](int32_t frame) { frames.push_back(frame); });
    return frames;
}

TEST(CaretFrameChange, FramesEnteredAndLeftAreRedrawnOnce) {
    CFrameChangeRecord record;
    // Body to frame 5: frame 5 redrawn.
    record.NoteLeft();
    record.NoteEntered(5);
    EXPECT_EQ(Flushed(record), std::vector<int32_t>{5});
    EXPECT_TRUE(Flushed(record).empty());
    // Frame 5 to frame 7: both.
    record.NoteLeft();
    record.NoteEntered(7);
    EXPECT_EQ(Flushed(record), (std::vector<int32_t>{7, 5}));
    // Frame 7 to the body: frame 7 once, then forgotten.
    record.NoteLeft();
    EXPECT_EQ(record.GetState(), CFrameChangeRecord::kLeft);
    EXPECT_EQ(Flushed(record), std::vector<int32_t>{7});
    EXPECT_EQ(record.GetCurrent(), -1);
    record.NoteLeft();
    EXPECT_TRUE(Flushed(record).empty());
}

}  // namespace
}  // namespace vlk
