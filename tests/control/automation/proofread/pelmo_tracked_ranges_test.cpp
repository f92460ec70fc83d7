// The tracked ranges of the proofreading objects: how a registered span follows insertions,
// deletions, replacements and moves of its text, collapses when its text is deleted, and how a
// registration ends whichever side goes first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "control/automation/proofread/pelmo_tracked_ranges.h"

namespace vlk::pelmo_tracked_ranges_test {
namespace {

// An end of -1 stands for a collapsed span, which differs from an empty one, where start and end
// are equal.
CPelmoTextRange Span(uint16_t textId, int32_t start, int32_t end) {
    CPelmoTextRange range;
    range.textId = textId;
    range.start = start;
    range.end = end;
    range.set = 1;
    return range;
}

// Each case registers one span, makes one edit and compares the resulting start and end; the text
// id is not compared.
TEST(PelmoTrackedRangesTest, ASpanFollowsTheEditsOfItsText) {
    struct Case {
        const char* what;
        CPelmoTextRange before;
        std::function<void(CPelmoTrackedRanges&)> edit;
        int32_t start;
        int32_t end;
    };
    // The last argument of OnInsert matters only for an insertion exactly at a bound: bit 1 lets
    // the start move, bit 2 the end. Two units inserted at 3 into 3..6 give 3..8 with 2 and 5..8
    // with 1. An empty span's end is pulled along when its start moves past it. A deletion shifts
    // or clips: removing 2..4 from 3..6 leaves 2..4. Once the whole span is gone the end becomes
    // -1 and stays so through later edits, while the start goes on moving. An empty span in a
    // deletion stays empty.
    const Case cases[] = {
        {"insertion before", Span(0, 3, 6), [](auto& r) { r.OnInsert(0, 1, 2, 0); }, 5, 8},
        {"insertion inside", Span(0, 3, 6), [](auto& r) { r.OnInsert(0, 4, 2, 0); }, 3, 8},
        {"insertion after", Span(0, 3, 6), [](auto& r) { r.OnInsert(0, 7, 2, 3); }, 3, 6},
        {"insertion at the start, start staying", Span(0, 3, 6), [](auto& r) { r.OnInsert(0, 3, 2, 2); }, 3, 8},
        {"insertion at the start, start moving", Span(0, 3, 6), [](auto& r) { r.OnInsert(0, 3, 2, 1); }, 5, 8},
        {"insertion at the end, end staying", Span(0, 3, 6), [](auto& r) { r.OnInsert(0, 6, 2, 1); }, 3, 6},
        {"insertion at the end, end moving", Span(0, 3, 6), [](auto& r) { r.OnInsert(0, 6, 2, 2); }, 3, 8},
        {"insertion in another text", Span(0, 3, 6), [](auto& r) { r.OnInsert(1, 0, 2, 3); }, 3, 6},
        {"deletion before", Span(0, 3, 6), [](auto& r) { r.OnDelete(0, 0, 2); }, 1, 4},
        {"deletion across the start", Span(0, 3, 6), [](auto& r) { r.OnDelete(0, 2, 2); }, 2, 4},
        {"deletion inside", Span(0, 3, 6), [](auto& r) { r.OnDelete(0, 4, 1); }, 3, 5},
        {"deletion across the end", Span(0, 3, 6), [](auto& r) { r.OnDelete(0, 5, 3); }, 3, 5},
        {"deletion of exactly the span", Span(0, 3, 6), [](auto& r) { r.OnDelete(0, 3, 3); }, 3, -1},
        {"deletion around the span", Span(0, 3, 6), [](auto& r) { r.OnDelete(0, 1, 8); }, 1, -1},
        {"deletion before a collapsed span", Span(0, 3, -1), [](auto& r) { r.OnDelete(0, 0, 2); }, 1, -1},
        {"insertion before a collapsed span", Span(0, 3, -1), [](auto& r) { r.OnInsert(0, 0, 2, 3); }, 5, -1},
        {"an empty span inside a deletion moves", Span(0, 4, 4), [](auto& r) { r.OnDelete(0, 3, 3); }, 3, 3},
        {"an empty span whose start alone moves", Span(0, 4, 4), [](auto& r) { r.OnInsert(0, 4, 2, 1); }, 6, 6},
        {"replacement of the span", Span(0, 3, 6), [](auto& r) { r.OnReplace(0, 3, 3, 5); }, 3, 8},
        {"replacement before", Span(0, 3, 6), [](auto& r) { r.OnReplace(0, 0, 1, 3); }, 5, 8},
        {"replacement inside the span", Span(0, 3, 6), [](auto& r) { r.OnReplace(0, 4, 1, 2); }, 3, 7},
        {"replacement of the span by nothing", Span(0, 3, 6), [](auto& r) { r.OnReplace(0, 3, 3, 0); }, 3, -1},
        {"replacement around the span", Span(0, 3, 6), [](auto& r) { r.OnReplace(0, 2, 6, 1); }, 2, -1},
        {"text appended to another", Span(0, 3, 6), [](auto& r) { r.OnAppend(0, 4, 10); }, 13, 16},
        {"text emptied", Span(0, 3, 6), [](auto& r) { r.ResetStore(0); }, -1, -1},
    };
    for (const Case& c : cases) {
        CPelmoTrackedRanges ranges;
        // The ranges write into the registered object itself, so the case is copied and the copy
        // is read back after the edit.
        CPelmoTextRange range = c.before;
        // Declared last, so it is destroyed first, while the range and the ranges it is tied to
        // still exist.
        CPelmoRangeRegistration registration;
        ASSERT_TRUE(registration.Register(&ranges, range)) << c.what;
        c.edit(ranges);
        EXPECT_EQ(range.start, c.start) << c.what;
        EXPECT_EQ(range.end, c.end) << c.what;
    }
}

TEST(PelmoTrackedRangesTest, ARegistrationEndsWithItsOwnerOrWithTheRanges) {
    // Both spans are declared before the registrations that refer to them and so outlive them.
    CPelmoTextRange first = Span(0, 3, 6);
    CPelmoTextRange second = Span(0, 8, 9);
    // Held by pointer so that the test can destroy the ranges while a registration is still alive.
    auto ranges = std::make_unique<CPelmoTrackedRanges>();
    CPelmoRangeRegistration kept;
    ASSERT_TRUE(kept.Register(ranges.get(), first));
    ASSERT_TRUE(kept.Register(ranges.get(), first));  // registered once
    // A registration holds one span at a time: the same span again is accepted without being
    // counted twice, another one is refused and the first stays tracked.
    EXPECT_FALSE(kept.Register(ranges.get(), second));
    {
        // Leaving this block ends the registration through its destructor, which brings the count
        // from 2 back to 1.
        CPelmoRangeRegistration brief;
        ASSERT_TRUE(brief.Register(ranges.get(), second));
        EXPECT_EQ(ranges->GetCount(), 2);
    }
    EXPECT_EQ(ranges->GetCount(), 1);
    // The insertion lies before both spans, so second would move from 8 to 9 if it were still
    // registered.
    ranges->OnInsert(0, 0, 1, 0);
    EXPECT_EQ(first.start, 4);
    EXPECT_EQ(second.start, 8);  // no longer tracked

    // The ranges go first: the registration is over, and its end touches nothing.
    ranges.reset();
    // The ranges tell their registrations when they go, so kept does not reach for the destroyed
    // object when it is destroyed itself.
    EXPECT_FALSE(kept.IsRegistered());
    // Without ranges to join, Register reports failure.
    EXPECT_FALSE(kept.Register(nullptr, first));
}

}  // namespace
}  // namespace vlk::pelmo_tracked_ranges_test
