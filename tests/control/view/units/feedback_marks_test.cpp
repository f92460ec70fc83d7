// The control's list of feedback marks: kinds, the suppressed flag copied into new and existing
// marks, removal of marks of the list only.

#include <gtest/gtest.h>

#include "control/view/feedback/tracker_list.h"

namespace vlk::testing {
namespace {

TEST(FeedbackMarks, MarksAreMadeForKindsOneToNineAndTakeTheSuppressedFlag) {
    CATrackerList list(nullptr);
    EXPECT_EQ(list.Create(404, 0), nullptr);
    EXPECT_EQ(list.Create(404, 10), nullptr);
    CATracker* band = list.Create(404, 3);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(list.SetSuppressed(1), 1);
    EXPECT_TRUE(band->IsSuppressed());
    CATracker* zoom = list.Create(405, 9);
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->IsSuppressed());
    EXPECT_EQ(list.SetSuppressed(0), 2);
    EXPECT_FALSE(band->IsSuppressed());
    EXPECT_FALSE(zoom->IsSuppressed());

    EXPECT_EQ(list.FindKind(9), zoom);
    EXPECT_EQ(list.FindKind(0), nullptr);
    EXPECT_EQ(list.FindKind(1), nullptr);
    zoom->Show();
    EXPECT_TRUE(zoom->IsShown());
    zoom->Hide();
    EXPECT_FALSE(zoom->IsShown());

    CATrackerList other(nullptr);
    EXPECT_EQ(other.Remove(band), 0);
    EXPECT_EQ(list.Remove(nullptr), 0);
    EXPECT_EQ(list.Remove(band), 1);
    EXPECT_EQ(list.FindKind(3), nullptr);
    EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
}  // namespace vlk::testing
