/*
 * Works out how tall a line must be for its items and where each item then stands in it.
 * ComputeLineMetrics() gathers the greatest extents above and below the base line and stores them
 * in the line; GetItemBaseline() reads them back to find an item's base position, and GetItemTop()
 * takes that result as its input. The metrics must therefore be complete, and the line's Y set,
 * before items are positioned. Sums are formed in 64 bits and clamped to 32 bits on the way out.
 */
#include "control/layout/line_metrics.h"

#include <algorithm>
#include <limits>

namespace vlk {

namespace {

constexpr int32_t kBaselineShare = 900;  // of 1024: the part of a bottom-aligned glyph above its base line

int32_t ClampMetric(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The ascent of one item for the print image (a) and the draft view (f), and whether it sits in
// the line's own base-line position.
struct ItemAscent {
    int64_t ascent = 0;
    int64_t draftAscent = 0;
    bool native = false;
};

// Here s is the standard height, h the item's height and d the height it counts with in print. For
// mode 1 and alignment 0, an item of 300 with a standard height of 200 rises 200 above the base
// line and so reaches 100, half the standard height, below it.
ItemAscent AscentOf(int32_t mode, int32_t align, int64_t h, int64_t d, int64_t s) {
    switch (mode) {
    case 1:
        if (align == 0) return {d - s / 2, h - s / 2, false};
        if (align == 1) return {d / 2, h / 2, true};
        return {s / 2, s / 2, false};
    case 2:
        if (align == 0) return {d - s, h - s, false};
        if (align == 1) return {(d - s) / 2, (h - s) / 2, false};
        return {0, 0, true};
    default:
        if (align == 0) return {d, h, true};
        if (align == 1) return {(d + s) / 2, (h + s) / 2, false};
        return {s, s, false};
    }
}

}  // namespace

void ComputeLineMetrics(CALayoutLine& line, std::span<const CALineItem> items, IMeasureContext* context) {
    constexpr int64_t kNoneYet = std::numeric_limits<int64_t>::min();
    const int64_t s = line.StdHeight;
    int64_t greatestAscent = kNoneYet, greatestDescent = kNoneYet, greatestNative = kNoneYet;
    int64_t greatestDraftAscent = kNoneYet, greatestDraftDescent = kNoneYet;
    for (size_t i = 0; i < items.size(); ++i) {
        const CALineItem& item = items[i];
        if (i > 0 && item.Code == layout_code::kEndOfText) break;
        const int64_t h = item.Height;
        // Such an item counts with the standard height in print, while the draft values still use
        // its real height.
        const int64_t d = (item.Flags & item_flag::kStdHeight) ? s : h;
        ItemAscent a = AscentOf(line.BaselineMode, item.VerticalAlign, h, d, s);
        int64_t native = a.native ? d : kNoneYet;
        if (item.Code == layout_code::kInlineObject && context != nullptr) {
            if (const std::optional<int32_t> offset = context->ObjectOffset(item.Pos)) {
                // An object with a frame offset is moved off the base line by it and has no say in
                // NativeHeight.
                native = kNoneYet;
                a.ascent -= *offset;
                a.draftAscent -= *offset;
            }
        }
        // The raise enters the draft values alone; in print it shifts the item in
        // GetItemBaseline() without making the line taller.
        a.draftAscent -= item.Raise;
        greatestAscent = std::max(greatestAscent, a.ascent);
        greatestDescent = std::max(greatestDescent, d - a.ascent);
        greatestNative = std::max(greatestNative, native);
        greatestDraftAscent = std::max(greatestDraftAscent, a.draftAscent);
        greatestDraftDescent = std::max(greatestDraftDescent, h - a.draftAscent);
    }
    // Without items the line keeps its starting metrics.
    if (greatestAscent == kNoneYet) return;
    // Ascent and descent may come from different items: one with 300 above and 0 below and another
    // with 100 above and 50 below need a height of 350.
    line.Height = std::max(line.Height, ClampMetric(greatestAscent + greatestDescent));
    line.Ascent = std::max(line.Ascent, ClampMetric(greatestAscent));
    if (greatestNative != kNoneYet) line.NativeHeight = std::max(line.NativeHeight, ClampMetric(greatestNative));
    line.DraftHeight = std::max(line.DraftHeight, ClampMetric(greatestDraftAscent + greatestDraftDescent));
    line.DraftAscent = std::max(line.DraftAscent, ClampMetric(greatestDraftAscent));
}

int32_t GetItemBaseline(const CALineItem& item, const CALayoutLine& line) {
    const int64_t s = line.StdHeight;
    const int64_t n = line.NativeHeight;
    const int64_t b = int64_t{line.Y} + line.SpaceBefore + line.Ascent;
    const int32_t align = item.VerticalAlign;
    int64_t base = b;
    switch (line.BaselineMode) {
    case 1: base = align == 0 ? b + s / 2 : align == 1 ? b : b - s / 2; break;
    case 2: base = align == 0 ? b + s : align == 1 ? b + s / 2 : b; break;
    // At the bottom, all items share a base line set by NativeHeight: for 1024 it lies 124 above
    // the lower edge b.
    default: base = align == 0 ? b - n + n * kBaselineShare / 1024 : align == 1 ? b - s / 2 : b - s; break;
    }
    return ClampMetric(base + item.Raise);
}

int32_t GetItemTop(const CALineItem& item, const CALayoutLine& line, int32_t baseline) {
    const int64_t h = item.Height;
    int64_t top = baseline;
    if (item.VerticalAlign == 0) {
        // Uses the same share as the base line in mode 0, so glyphs of different heights stand on
        // one line: a height of 512 puts the top 450 above the base. In the other modes the whole
        // height lies above it.
        top -= line.BaselineMode == 0 ? h * kBaselineShare / 1024 : h;
    } else if (item.VerticalAlign == 1) {
        top -= h / 2;
    }
    return ClampMetric(top);
}

}  // namespace vlk
