/*
 * Translates a view's zoom kind into the code and percentage that a macro statement records.
 * RecordedZoomOf picks the draft or the page table by screen type and looks the kind up there;
 * ZoomStatementOf supplies the statement number that goes with them.
 */
#include "library/view/zoom_codes.h"

#include <algorithm>
#include <iterator>

namespace klib {
namespace {

// A zoom kind with the code it records; `withZoom`: the zoom goes with it, else 100.
struct ZoomKind {
    int32_t special;
    int32_t code;
    bool withZoom;
};

// The same kind can have different codes in the two tables: kind 1 records 8 here but 7 for pages.
constexpr ZoomKind kDraftKinds[] = {
    {0, kZoomCodePercentage, true}, {1, 8, false}, {3, 7, true},    {101, 3, false}, {102, 2, false},
    {103, 4, false},                {104, 1, false}, {105, 5, false}, {106, 6, false},
};

constexpr ZoomKind kPageKinds[] = {
    {0, kZoomCodePercentage, true}, {1, 7, false},   {2, 8, false},   {3, 9, false},   {4, 10, false},
    {5, 11, false},                 {6, 12, false},  {7, 16, false},  {9, 17, true},   {100, 6, false},
    {101, 5, false},                {102, 4, false}, {103, 3, false}, {104, 2, false}, {105, 1, false},
    {106, 13, false},               {107, 14, false}, {108, 15, false},
};

template <typename Kinds>
const ZoomKind* FindKind(const Kinds& kinds, int32_t special) {
    const auto found = std::find_if(std::begin(kinds), std::end(kinds),
                                    [special](const ZoomKind& kind) { return kind.special == special; });
    return found == std::end(kinds) ? nullptr : &*found;
}

}  // namespace

RecordedZoom RecordedZoomOf(int32_t screenType, int32_t zoomSpecial, int32_t zoom) {
    const ZoomKind* kind = screenType == 1 ? FindKind(kDraftKinds, zoomSpecial) : FindKind(kPageKinds, zoomSpecial);
    // Only the upper end is limited; a zoom below 800 passes unchanged. Draft kind 3 at 120 gives
    // code 7 with 120, while draft kind 1 gives code 8 with 100.
    const int32_t clamped = std::min(zoom, kMaxRecordedZoom);
    if (!kind) return {kZoomCodePercentage, clamped};
    return {kind->code, kind->withZoom ? clamped : 100};
}

int32_t ZoomStatementOf(int32_t screenType) {
    switch (screenType) {
        case 1: return 260;
        case 2: return 261;
        case 3: return 262;
        default: return 0;
    }
}

}  // namespace klib
