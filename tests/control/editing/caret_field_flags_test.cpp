/*
 * Checks how a list of field elements around the caret turns into a fixed set of status flags. A
 * helper computes the flags and puts them in a map by number, which both tests read. Flags start
 * out set, and elements clear them by kind, by mark and, for flag 49, by order.
 */
#include "control/editing/caret_field_flags.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vlk {
namespace {

std::map<int32_t, bool> FlagsOf(const std::vector<CaretElementField>& elements) {
    FieldStatusFlag flags[kFieldStatusFlagCount];
    ComputeFieldStatusFlags(elements, flags);
    std::map<int32_t, bool> out;
    for (const FieldStatusFlag& f : flags) out[f.Flag] = f.Set;
    return out;
}

TEST(CaretFieldFlags, EachFlagIsClearedByItsKinds) {
    struct Case {
        int32_t kind;
        std::vector<int32_t> cleared;
    };
    const Case cases[] = {
        {0, {}},
        {5, {38, 46}},
        {7, {39, 45}},
        {9, {38, 39, 47}},
        {21, {38, 48}},
        {25, {38, 57}},
        {34, {58}},
        {50, {38, 39}},
        {65, {38, 56}},
        {66, {38, 56}},
        {71, {}},
    };
    for (const Case& c : cases) {
        const auto flags = FlagsOf({{0, true}, {c.kind, false}});
        // Equal flag numbers would collapse in the map, so a size of ten also shows that the ten
        // flags are all different.
        ASSERT_EQ(flags.size(), 10u);
        for (const auto& [flag, set] : flags) {
            const bool clearedHere = std::find(c.cleared.begin(), c.cleared.end(), flag) != c.cleared.end();
            EXPECT_EQ(set, !clearedHere) << "kind " << c.kind << " flag " << flag;
        }
    }
}

// The mark and the order both count: an unmarked element in front of kind 51 clears the flag,
// while a marked one, or an unmarked one after it, does not.
TEST(CaretFieldFlags, UnmarkedElementBeforeAnInputField) {
    // Flag 49 is cleared only by an unmarked element that comes before an input field.
    EXPECT_FALSE(FlagsOf({{0, false}, {51, true}})[49]);
    EXPECT_TRUE(FlagsOf({{0, true}, {51, true}})[49]);
    EXPECT_TRUE(FlagsOf({{51, true}, {0, false}})[49]);
    EXPECT_TRUE(FlagsOf({})[49]);
}

}  // namespace
}  // namespace vlk
