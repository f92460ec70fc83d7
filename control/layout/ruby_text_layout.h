#pragma once
// Where the items of a ruby text stand over (or below) its base: the reference offset across
// the line, the room shared over the ruby's gaps and the start across the base; and where the
// items of an inline group stand across the line.

#include <cstdint>
#include <span>

#include "control/layout/line_records.h"

namespace vlk {

// The reference offset of a ruby text over a base whose top is top, in a line of the baseline
// mode (0 bottom, 1 centre, 2 top) and standard height.
int32_t RubyReferenceOffset(int32_t baselineMode, int32_t top, int32_t stdHeight);

// A ruby narrower than its base with the spread flag: room is shared over the items' gaps (one
// share after each item, the rest one unit to the first ones), then half of the last item's
// SpaceAfter moves before the first item, so the ruby stands centred over the base.
void SpreadRubyItems(std::span<CALineItem> ruby, int32_t room);

// How far the ruby's start moves from the base's start: slack is what the ruby leaves of the
// base (its last SpaceAfter plus the base less the ruby). A wider ruby over one base item with
// the spread flag is centred on it; without the flag, centred or right by the flags.
int32_t RubyStartShift(uint16_t layoutFlags, int32_t baseItems, int32_t baseAdvance, int32_t rubyAdvance,
                       int32_t slack);

// The reference offset of an inline group's text in a line of the baseline mode, from the
// group's width in the line.
int32_t GroupReferenceOffset(int32_t baselineMode, int32_t groupWidth);

// Places inner items from x: each at the running x plus its SpaceBefore, its top for the line
// and the reference offset, which it keeps as its Baseline.
void PlaceInnerItems(std::span<CALineItem> items, int32_t x, int32_t reference, const CALayoutLine& line);

}  // namespace vlk
