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

void DistributeFieldWidth(std::span<CALineItem> items, int32_t free, uint16_t layoutFlags) {
    if (items.empty() || free <= 0) return;
    const auto count = static_cast<int32_t>(items.size());
    if ((layoutFlags & field_layout::kSpread) && count > 1) {
        const int32_t gaps = count - 1;
        const int32_t share = free / gaps;
        const int32_t rest = free % gaps;
        for (int32_t i = 0; i < gaps; ++i) items[static_cast<size_t>(i)].SpaceAfter += share + (i < rest ? 1 : 0);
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
