/*
 * Looks up the line pattern of extended pens and the dash lengths of pen styles, and gives brush
 * kinds their 8 by 8 cell. Hatch cells are read from a table, while dot screens are worked out on
 * each call from dither thresholds. Nothing here changes after start-up.
 */
#include "platform/gfx/ext_pen_styles.h"

namespace plat::gfx {

namespace {

// The index is the kind, so entries must keep their places. Entry 0 has no lines, which is how
// kind 0 draws nothing.
constexpr std::array<ExtPenStyle, 17> kStyles = {{
    {0, PenStyle::kSolid},
    {1, PenStyle::kSolid},
    {2, PenStyle::kSolid},
    {3, PenStyle::kSolid},
    {1, PenStyle::kDot},
    {2, PenStyle::kDot},
    {3, PenStyle::kDot},
    {1, PenStyle::kSolid},
    {1, PenStyle::kDash},
    {2, PenStyle::kDash},
    {1, PenStyle::kDashDot},
    {2, PenStyle::kDashDot},
    {1, PenStyle::kDashDotDot},
    {2, PenStyle::kDashDotDot},
    {1, PenStyle::kSolid},
    {1, PenStyle::kSolid},
    {1, PenStyle::kSolid},
}};

// The index is the brush kind. With bit 7 leftmost, 0x01 in the top row and 0x80 in the bottom one
// make the rising hatch.
constexpr std::array<BrushPatternRows, 6> kHatches = {{
    {0xFF, 0, 0, 0, 0, 0, 0, 0},
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
}};

// The 8 by 8 ordered-dither thresholds: a screen covering n pixels sets those below n.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};
constexpr int32_t kFirstScreen = 6;
constexpr int32_t kLastScreen = 15;

}  // namespace

ExtPenStyle ExtPenStyleOf(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(kStyles.size())) return {};
    return kStyles[static_cast<size_t>(kind)];
}

std::optional<BrushPatternRows> BrushPatternOf(int32_t kind) {
    if (kind >= 0 && kind < static_cast<int32_t>(kHatches.size())) return kHatches[static_cast<size_t>(kind)];
    if (kind < kFirstScreen || kind > kLastScreen) return std::nullopt;
    // Screens from 6 to 58 covered pixels in steps of (about) a tenth.
    const int32_t covered = 6 + (kind - kFirstScreen) * 52 / (kLastScreen - kFirstScreen);
    BrushPatternRows rows{};
    // Each threshold from 0 to 63 occurs once, so exactly the covered number of pixels is set.
    // Kind 7 covers 6 + 52 / 9 = 11, and its top row sets thresholds 0, 8, 2 and 10, giving 0xAA.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (kBayer[y][x] < covered) rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
    return rows;
}

std::span<const double> PenDashes(PenStyle style) {
    // Static because the returned span points into these arrays.
    static constexpr double kDot[] = {1, 1};
    static constexpr double kDash[] = {6, 2};
    static constexpr double kDashDot[] = {6, 2, 1, 2};
    static constexpr double kDashDotDot[] = {6, 2, 1, 2, 1, 2};
    switch (style) {
    case PenStyle::kDot: return kDot;
    case PenStyle::kDash: return kDash;
    case PenStyle::kDashDot: return kDashDot;
    case PenStyle::kDashDotDot: return kDashDotDot;
    default: return {};
    }
}

}  // namespace plat::gfx
