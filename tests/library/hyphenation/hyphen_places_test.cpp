// The candidate hyphen places of a word: the segment ends the engine proposes merged with the
// places stored on the word, ascending, each once, never directly after a hyphen of the word.

#include "library/proofing/hyphen_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/proofing/hyphenation_state.h"

namespace klib {
namespace {

struct MergeCase {
    const char* name;
    std::vector<int32_t> segments;
    std::vector<int32_t> stored;
    std::u16string word;
    std::vector<int32_t> places;
};

TEST(HyphenPlacesTest, SegmentsAndStoredPlacesMergeInOrder) {
    const std::vector<MergeCase> cases = {
        {"segments only", {3, 2, 4}, {}, u"abcdefghijk", {3, 5, 9}},
        {"a stored place between", {3, 2, 4}, {4}, u"abcdefghijk", {3, 4, 5, 9}},
        {"a stored place equal to a segment end", {3, 2, 4}, {5}, u"abcdefghijk", {3, 5, 9}},
        {"stored places past the segments", {3}, {5, 8}, u"abcdefghijk", {3, 5, 8}},
        {"stored places only", {}, {2, 7}, u"abcdefghijk", {2, 7}},
        {"after the word's own hyphen", {3, 2}, {}, u"re-enter", {5}},
        {"a stored place after the hyphen", {}, {3, 5}, u"re-enter", {5}},
        {"nothing", {}, {}, u"word", {}},
    };
    for (const MergeCase& c : cases) {
        EXPECT_EQ(MergeHyphenPlaces(c.segments, c.stored, c.word), c.places) << c.name;
    }
}

TEST(HyphenPlacesTest, AWordWithMorePlacesThanTheArrayKeepsTheFirst) {
    const std::vector<int32_t> segments(50, 1);
    const std::vector<int32_t> places = MergeHyphenPlaces(segments, {}, std::u16string(60, u'a'));
    ASSERT_EQ(places.size(), static_cast<size_t>(kHyphenArraySize));
    EXPECT_EQ(places.front(), 1);
    EXPECT_EQ(places.back(), kHyphenArraySize);
}

}  // namespace
}  // namespace klib
