// Placing a ruby text's items over its base.

#include "control/layout/ruby_text_layout.h"

#include "control/layout/field_unit_width.h"
#include "control/layout/line_metrics.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {
constexpr int64_t kRubyBaselineShare = 900;  // of 1024: the part of a bottom-aligned glyph above its base line
}  // namespace

// Divides the height with truncation and adds the result to top. With top 0 and height 1000, mode
// 1 gives -250, mode 2 gives -500, and other modes give 439 - 500 = -61.
int32_t RubyReferenceOffset(int32_t baselineMode, int32_t top, int32_t stdHeight) {
    const int64_t h = stdHeight;
    int64_t offset = top;
    switch (baselineMode) {
    case 1: offset -= h / 4; break;
    case 2: offset -= h / 2; break;
    default: offset += (h / 2) * kRubyBaselineShare / 1024 - h / 2; break;
    }
    return plat::SaturateInt32(offset);
}

// A width of 1000 gives 500 in mode 1, 0 in mode 2 and 878 otherwise. Subtracting the half rounds
// an odd width up, so 5 gives 3.
int32_t GroupReferenceOffset(int32_t baselineMode, int32_t groupWidth) {
    const int64_t w = groupWidth;
    switch (baselineMode) {
    case 1: return plat::SaturateInt32(w - w / 2);
    case 2: return 0;
    default: return plat::SaturateInt32(w * kRubyBaselineShare / 1024);
    }
}

void SpreadRubyItems(std::span<CALineItem> ruby, int32_t room) {
    if (ruby.empty() || room <= 0) return;
    const auto count = static_cast<int32_t>(ruby.size());
    const int32_t share = room / count;
    const int32_t rest = room % count;
    // The first items take the remainder one unit each, so no room is lost: 11 over 3 items adds
    // 4, 4 and 3.
    for (int32_t i = 0; i < count; ++i) ruby[static_cast<size_t>(i)].SpaceAfter += share + (i < rest ? 1 : 0);
    CALineItem& last = ruby.back();
    // Half of the last item's trailing space moves before the first, leaving blank at both ends
    // without changing the total. In that example, if the items had no space before, the final 3
    // becomes 1 in front and 2 behind.
    const int32_t half = last.SpaceAfter / 2;
    last.SpaceAfter -= half;
    ruby.front().SpaceBefore += half;
}

int32_t RubyStartShift(uint16_t layoutFlags, int32_t baseItems, int32_t baseAdvance, int32_t rubyAdvance,
                       int32_t slack) {
    if (layoutFlags & field_layout::kSpread) {
        // Spread text starts at the base's edge, except that a single base item narrower than its
        // ruby is shifted by half the slack.
        return baseItems == 1 && rubyAdvance > baseAdvance ? slack / 2 : 0;
    }
    if (layoutFlags & field_layout::kCentre) return slack / 2;
    if (layoutFlags & field_layout::kRight) return slack;
    return 0;
}

void PlaceInnerItems(std::span<CALineItem> items, int32_t x, int32_t reference, const CALayoutLine& line) {
    int64_t pen = x;
    for (CALineItem& item : items) {
        // The item sits after its own leading space, while the pen advances by the full advance
        // from the unshifted position. The 64-bit pen keeps long runs from wrapping, and only the
        // stored position is saturated.
        item.X = plat::SaturateInt32(pen + item.SpaceBefore);
        item.Baseline = reference;
        item.Top = GetItemTop(item, line, reference);
        pen += item.FullAdvance();
    }
}

}  // namespace vlk
