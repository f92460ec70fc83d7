/*
 * Checks the reset and copy functions of CFrameTextFormat, a set of frame settings with an area
 * format nested inside. Both tests start from a format filled with values that differ from the
 * reset ones, so a field that is skipped shows up.
 */
#include "control/styles/frame_text_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vlk {
namespace {

CFrameTextFormat FilledFrameFormat() {
    CFrameTextFormat format{};
    ResetFrameTextFormat(format);
    format.DisplayUnit0 = 1;
    format.MarginUnit = 2;
    format.CharSizeUnit = 3;
    format.DisplayUnit3 = 5;
    format.InterCharUnit = 6;
    format.TextFlow = 1;
    format.AsideDot = 2;
    for (int32_t i = 0; i < 4; ++i) format.FrameValues[i] = 1000 * (i + 1);
    format.AutoExpand = 0;
    format.LineCount = 44;
    // Has to come before the three area fields set below, since it fills the whole nested format
    // and would overwrite them.
    DefaultAreaFormat(format.Format);
    format.Format.CharSize = 500;
    format.Format.FontIds[2] = 9;
    format.Format.ParenOverlap = 1;
    return format;
}

// Compares field by field, since a memcmp of the whole structure would also compare padding bytes.
// The font ids and ParenOverlap are checked on their own, so the result does not depend on
// EqualAreaFormat covering them.
bool SameFields(const CFrameTextFormat& a, const CFrameTextFormat& b) {
    return a.DisplayUnit0 == b.DisplayUnit0 && a.MarginUnit == b.MarginUnit && a.CharSizeUnit == b.CharSizeUnit &&
           a.DisplayUnit3 == b.DisplayUnit3 && a.InterCharUnit == b.InterCharUnit && a.TextFlow == b.TextFlow &&
           a.AsideDot == b.AsideDot && std::memcmp(a.FrameValues, b.FrameValues, sizeof a.FrameValues) == 0 &&
           a.AutoExpand == b.AutoExpand && a.LineCount == b.LineCount && EqualAreaFormat(a.Format, b.Format) &&
           std::memcmp(a.Format.FontIds, b.Format.FontIds, sizeof a.Format.FontIds) == 0 &&
           a.Format.ParenOverlap == b.Format.ParenOverlap;
}

TEST(FrameTextFormatTest, ANewFormatHasTheFrameDefaultsAndAnUnsetArea) {
    CFrameTextFormat format = FilledFrameFormat();
    ResetFrameTextFormat(format);
    EXPECT_EQ(format.DisplayUnit0, 4);
    EXPECT_EQ(format.MarginUnit, 0);
    EXPECT_EQ(format.CharSizeUnit, 2);
    EXPECT_EQ(format.DisplayUnit3, 4);
    EXPECT_EQ(format.InterCharUnit, 4);
    EXPECT_EQ(format.TextFlow, 0);
    EXPECT_EQ(format.AsideDot, 0);
    EXPECT_EQ(format.FrameValues[3], 0);
    EXPECT_EQ(format.AutoExpand, 1);
    EXPECT_EQ(format.LineCount, 0);
    CAreaFormat unset{};
    UnsetAreaFormat(unset);
    EXPECT_TRUE(EqualAreaFormat(format.Format, unset));
    // The largest int32_t marks a character size that is not set, which keeps it apart from a real
    // size such as the 500 used above.
    EXPECT_EQ(format.Format.CharSize, 0x7FFFFFFF);
}

TEST(FrameTextFormatTest, CopyTakesEveryFieldAndACopyOntoItselfChangesNothing) {
    const CFrameTextFormat source = FilledFrameFormat();
    CFrameTextFormat target{};
    ResetFrameTextFormat(target);
    CopyFrameTextFormat(target, source);
    EXPECT_TRUE(SameFields(target, source));

    CFrameTextFormat self = FilledFrameFormat();
    // Source and target are the same object here, so a copy that cleared its target first would
    // lose the values.
    CopyFrameTextFormat(self, self);
    EXPECT_TRUE(SameFields(self, source));
}

}  // namespace
}  // namespace vlk
