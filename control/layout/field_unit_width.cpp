// Keeping a field's items together, cutting them at its width and sharing its free width.

#include "control/layout/field_unit_width.h"

#include "platform/util/saturate.h"

namespace vlk {

void MarkFieldUnit(std::span<CALineItem> items) {
    if (items.empty()) return;
    for (CALineItem& item : items.first(items.size() - 1)) item.Flags |= item_flag::kNoBreakAfter | item_flag::kInFieldUnit;
}

int32_t FieldAdvance(std::span<const CALineItem> items) {
    int64_t sum = 0;
    for (const CALineItem& item : items) sum += item.FullAdvance();
    return plat::SaturateInt32(sum);
}

int32_t CutFieldAtWidth(std::span<CALineItem> items, int32_t limit) {
    int64_t advance = 0;
    size_t kept = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        CALineItem& item = items[i];
        advance += item.FullAdvance();
        if (advance <= limit) continue;
        if (i > 0 && advance - item.SpaceAfter > limit) {
            kept = i;
        } else {
            item.SpaceAfter = plat::SaturateInt32(item.SpaceAfter - (advance - limit));
            kept = i + 1;
        }
        for (CALineItem& cut : items.first(kept)) cut.Flags |= item_flag::kCutAtWidth;
        break;
    }
    return static_cast<int32_t>(kept);
}

namespace {

// Whether the free width of a spread field may open a gap after item i: not inside a field
// nested in the text (its items but the last are marked as a unit's), nor before a joined item.
bool OpensGap(std::span<const CALineItem> items, size_t i) {
    return i + 1 < items.size() && !(items[i].Flags & item_flag::kInFieldUnit) &&
           !(items[i + 1].Flags & item_flag::kJoinedToPrevious);
}

}  // namespace

void DistributeFieldWidth(std::span<CALineItem> items, int32_t free, uint16_t layoutFlags) {
    if (items.empty() || free <= 0) return;
    int32_t gaps = 0;
    for (size_t i = 0; i < items.size(); ++i) gaps += OpensGap(items, i) ? 1 : 0;
    if ((layoutFlags & field_layout::kSpread) && gaps > 0) {
        const int32_t share = free / gaps;
        const int32_t rest = free % gaps;
        int32_t gap = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!OpensGap(items, i)) continue;
            items[i].SpaceAfter += share + (gap < rest ? 1 : 0);
            ++gap;
        }
    } else if (layoutFlags & (field_layout::kSpread | field_layout::kCentre)) {
        items.front().SpaceBefore += free / 2;
        items.back().SpaceAfter += free - free / 2;
    } else if (layoutFlags & field_layout::kRight) {
        items.front().SpaceBefore += free;
    } else {
        items.back().SpaceAfter += free;
    }
}

}  // namespace vlk
