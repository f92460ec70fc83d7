/*
 * Turns paper, margins and spacing into line lengths, column metrics, character gaps and tab
 * stops, using pure functions with no shared state. Intermediate sums and products are widened to
 * 64 bits, and results are clamped back to 32. ComputeColumnMetrics builds on the column helpers,
 * while LineLengthOf picks one side of TextAreaSizeOf.
 */
#include "control/areas/area_geometry.h"

#include <algorithm>

#include "platform/util/saturate.h"

namespace vlk {
namespace {

constexpr int32_t kNeutralRatio = 1000;
constexpr int32_t kGapStepOnOverflow = 100;

// The length left between two margins, halved for a split dimension.
int32_t SpanBetween(int64_t extent, int64_t first, int64_t second, int64_t center, bool split) {
    // Each half has the first margin once, and the second margin is ignored. An extent of 21000
    // with a first margin of 1500 and a centre of 2000 leaves (21000 - 3000 - 2000) / 2 = 8000.
    if (split) {
        return plat::DivideOrZero(extent - 2 * first - center, 2);
    }
    return plat::SaturateInt32(extent - first - second);
}

int32_t ColumnHalfPitch(const ColumnPitchRule& rule, int32_t columnWidth) {
    const int64_t w = rule.CharWidth;
    switch (rule.Rule) {
        case ColumnPitchRule::Kind::BlockPitch:
            // Width 400 with a block pitch of 512 gives 200 + 100 = 300.
            return plat::SaturateInt32(w / 2 + w * rule.BlockPitch / 2048);
        case ColumnPitchRule::Kind::PageLevel:
            return rule.PageHalfPitch;
        case ColumnPitchRule::Kind::PitchMode:
            return PitchModeHalfPitch(rule.CharWidth, rule.Spacing);
        case ColumnPitchRule::Kind::CountMode:
            return plat::DivideOrZero(columnWidth, rule.CharsPerLine);
    }
    return 0;
}

int32_t ColumnWidth(int32_t lineLength, int32_t gapCount, int32_t gap) {
    const int32_t width = plat::DivideOrZero(int64_t{lineLength} - int64_t{gap} * gapCount, int64_t{gapCount} + 1);
    // A width of 0 becomes 1, but a negative one is passed on, because ComputeColumnMetrics uses
    // the sign to detect gaps that do not fit.
    return width == 0 ? 1 : width;
}

}  // namespace

AreaSize TextAreaSizeOf(const PageFrame& frame) {
    const PageMargins& m = frame.Margins;
    return {SpanBetween(frame.PaperWidth, m.Left, m.Right, m.Center, frame.Split == SplitMode::LeftRight),
            SpanBetween(frame.PaperHeight, m.Top, m.Bottom, m.Center, frame.Split == SplitMode::TopBottom)};
}

int32_t LineLengthOf(const PageFrame& frame) {
    const AreaSize size = TextAreaSizeOf(frame);
    return frame.Vertical ? size.Height : size.Width;
}

int32_t PitchModeHalfPitch(int32_t charWidth, SpacingPair spacing) {
    if (spacing.Absolute != 0) {
        return plat::SaturateInt32(int64_t{charWidth} / 2 + spacing.Value);
    }
    // Width 400 with a relative spacing of 256 gives 400 x 1280 / 2048 = 250; a spacing of -1024
    // gives 0.
    return plat::SaturateInt32(int64_t{charWidth} * (int64_t{spacing.Value} + kRelativeSpacingUnit) /
                        (2 * kRelativeSpacingUnit));
}

int32_t ScaleByRatio(int32_t size, int32_t ratioPerMille) {
    if (ratioPerMille == kNeutralRatio) {
        return size;
    }
    return plat::SaturateInt32(int64_t{size} * ratioPerMille / kNeutralRatio);
}

ColumnMetrics ComputeColumnMetrics(int32_t lineLength, int32_t gapCount, int32_t gap, const ColumnPitchRule& rule) {
    ColumnMetrics metrics;
    metrics.Gap = gap;
    metrics.Width = ColumnWidth(lineLength, gapCount, gap);
    // Line length 1500 with two gaps of 800 gives -100 / 3 = -33; the retry with gaps of 700 gives
    // 100 / 3 = 33.
    if (metrics.Width < 0) {
        metrics.Gap = std::max(0, gap - kGapStepOnOverflow);
        metrics.Width = ColumnWidth(lineLength, gapCount, metrics.Gap);
    }
    // Needs the final width, since count mode divides it by the characters per line.
    metrics.HalfPitch = ColumnHalfPitch(rule, metrics.Width);
    metrics.CharsPerLine = std::max(1, plat::DivideOrZero(metrics.Width, metrics.HalfPitch));
    return metrics;
}

int32_t CharAdvanceGap(const CharGrid& grid, const CharShape& shape) {
    // Made even so that the half-width test 2 * e == a can match exactly. For an area width of
    // 401, a is 400 and a half character is 401 / 2 = 200.
    const int64_t a = grid.AreaCharWidth & ~1;
    const int64_t h = grid.HalfPitch;
    const int32_t size = shape.Half ? shape.Size / 2 : shape.Size;
    const int64_t w = ScaleByRatio(size, shape.RatioPerMille);
    // A character of the area's own size is compared by the evened width, or an odd size would
    // miss e == a. With width 401 and half pitch 210, e is 400 and the gap is 420 - 401 = 19; the
    // true width w is still what is subtracted.
    const int64_t e = size == grid.AreaCharWidth ? ScaleByRatio(static_cast<int32_t>(a), shape.RatioPerMille) : w;
    if (shape.Spacing) {
        if (shape.Spacing->Absolute != 0) {
            return shape.Spacing->Value;
        }
        if (shape.Spacing->Value == kRelativeSpacingUnit) {
            return static_cast<int32_t>(e);
        }
        return plat::DivideOrZero(w * shape.Spacing->Value, kRelativeSpacingUnit);
    }
    if (e == a) {
        return plat::SaturateInt32(2 * h - w);
    }
    if (e > 2 * a && grid.PitchMode) {
        return grid.ParaSpacing.Absolute != 0 ? grid.ParaSpacing.Value
                                              : plat::DivideOrZero(int64_t{grid.ParaSpacing.Value} * w, kRelativeSpacingUnit);
    }
    if (2 * e == a) {
        return plat::SaturateInt32(h - w);
    }
    if (e == 2 * a) {
        return plat::SaturateInt32(4 * h - w);
    }
    // The general proportion, which for a nonzero a also yields the half, single and double cells
    // above. With a 400, e and w 600 and h 210 the place is 630 and the gap 30.
    return plat::SaturateInt32(int64_t{plat::DivideOrZero(h * e * 2, a)} - w);
}

int32_t NextTabStop(int32_t x, int32_t halfPitch, std::span<const int32_t> stops, bool absoluteStops,
                    int32_t defaultWidth) {
    if (!stops.empty()) {
        // At x 950 and half pitch 200 the cell is 1050 / 200 = 5, so a stop at 5 is passed over
        // and one at 10 answers 2000. Taking the first match relies on ascending stops.
        const int32_t probe = absoluteStops ? x : plat::DivideOrZero(int64_t{x} + halfPitch / 2, halfPitch);
        const auto next = std::find_if(stops.begin(), stops.end(), [probe](int32_t stop) { return stop > probe; });
        if (next != stops.end()) {
            return absoluteStops ? *next : plat::SaturateInt32(int64_t{*next} * halfPitch);
        }
    }
    if (defaultWidth == 0) {
        return x;
    }
    // An x already on a multiple moves on: with a default width of 800, both 800 and 950 answer
    // 1600.
    return plat::SaturateInt32((int64_t{x} / defaultWidth + 1) * defaultWidth);
}

}  // namespace vlk
