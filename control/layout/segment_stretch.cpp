// The stretching half of segment alignment: word spaces, space items, character gaps and
// letter gaps, each up to its limit, and then evenly.
#include <algorithm>

#include "control/layout/segment_alignment.h"

namespace vlk {

namespace {

// Room this small is left as it is once a stretch step has run.
constexpr int32_t kStretchRest = 3;

// The product is formed in 64 bits so that it cannot overflow: a size of 1200 at 125 per mille
// gives 150.
int32_t PerMilleOf(int32_t size, int32_t perMille) {
    return static_cast<int32_t>(static_cast<int64_t>(size) * perMille / 1000);
}

}  // namespace

int32_t CSegmentAligner::StretchByClasses(int32_t& room, int32_t last, bool wordSpacesAllowed) {
    std::vector<StretchTarget> wordSpaces;
    std::vector<StretchTarget> spaceItems;
    std::vector<StretchTarget> charGaps;
    std::vector<StretchTarget> letterGaps;
    // An item may enter more than one list: one that is not proportional and has class space can
    // grow in front as a space item and behind as a character gap. A gap just before a word space
    // joins neither gap list, since the word space itself grows.
    for (int32_t i = First(); i <= last; ++i) {
        const uint32_t flags = items_[i].Flags;
        const bool hasNext = i < last;
        const uint32_t nextFlags = hasNext ? items_[i + 1].Flags : 0;
        const bool nextIsWordSpace = (nextFlags & item_flag::kWordSpace) != 0;
        if (hasNext && (flags & item_flag::kProportional) != 0 && (nextFlags & item_flag::kProportional) != 0 &&
            !IsFixed(i) && !IsFixed(i + 1) && !nextIsWordSpace && (nextFlags & item_flag::kClassSpaceAdded) == 0) {
            letterGaps.push_back({i, false});
        }
        if (hasNext && (flags & item_flag::kProportional) == 0 && !IsFixed(i) && !nextIsWordSpace) {
            charGaps.push_back({i, false});
        }
        if (IsWordSpace(i)) {
            wordSpaces.push_back({i, false});
        }
        if ((flags & item_flag::kClassSpaceAdded) != 0 && !IsWordSpace(i)) {
            spaceItems.push_back({i, true});
        }
    }
    if (wordSpaces.empty() && spaceItems.empty() && charGaps.empty() && letterGaps.empty()) {
        return -1;
    }
    const int32_t size = settings_.CharSize;
    const auto done = [&room]() {
        if (room < kStretchRest) {
            room = 0;
            return true;
        }
        return false;
    };
    if (!wordSpaces.empty()) {
        if (!wordSpacesAllowed) {
            // This leaves before the other classes are tried, with room untouched, so the caller
            // can still align the text by AlignmentShift.
            return 0;
        }
        const int32_t cap = std::max(PerMilleOf(size, settings_.WordSpaceMaximum - settings_.WordSpaceNormal), 0);
        room = ShareOut(wordSpaces, room, cap, -1);
        if (done()) {
            return 1;
        }
    }
    // Half the size limits both the share and the resulting SpaceBefore: at a size of 1000, an
    // item that already has 300 takes at most 200. An empty list returns the room unchanged.
    room = ShareOut(spaceItems, room, size / 2, size / 2);
    if (done()) {
        return 1;
    }
    room = ShareOut(charGaps, room, std::max(PerMilleOf(size, settings_.MaxCharGapStretch), 0), -1);
    if (done()) {
        return 1;
    }
    room = ShareOut(letterGaps, room, std::max(PerMilleOf(size, settings_.MaxLetterGapStretch), 0), -1);
    if (done()) {
        return 1;
    }
    // What the limits left over goes to the first three classes without cap or ceiling; letter
    // gaps are not widened further. Sorting by index gives the odd units to the leftmost targets
    // instead of to one class. This pass uses up all the room, so -1 below means that only letter
    // gaps were found.
    std::vector<StretchTarget> even = wordSpaces;
    even.insert(even.end(), spaceItems.begin(), spaceItems.end());
    even.insert(even.end(), charGaps.begin(), charGaps.end());
    std::stable_sort(even.begin(), even.end(),
                     [](const StretchTarget& a, const StretchTarget& b) { return a.Index < b.Index; });
    if (!even.empty()) {
        room = ShareOut(even, room, -1, -1);
        if (room <= kStretchRest - 1) {
            room = 0;
            return 1;
        }
    }
    return -1;
}

}  // namespace vlk
