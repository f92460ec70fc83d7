#pragma once
// The candidate hyphen places of the word on show: the places the hyphenation object proposes
// (the ends of its segments) merged in ascending order with the places already stored on the
// word, each place once; a place directly after a hyphen the word contains is never offered.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// The merge itself: `segments` are the segment lengths (the list ends at the first 0), `stored`
// the stored places in ascending order. At most kHyphenArraySize places come out (the first).
std::vector<int32_t> MergeHyphenPlaces(const std::vector<int32_t>& segments, const std::vector<int32_t>& stored,
                                       std::u16string_view word);

// Reads the segments of the hyphenation object's current word ("HyphenInfo") and the places of
// the focus string's hyphenations collection, merges them with the word on show and stores the
// result as the candidate places and their count; the count. A host error is reported, the
// window's last error shown, and 0 returned.
int32_t BuildHyphenArray(kelto::CDispatchPart& hyphenation, kelto::CDispatchPart& hyphenations);

}  // namespace klib
