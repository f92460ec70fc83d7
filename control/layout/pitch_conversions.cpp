/*
 * Converts between steps of a line's character grid and offsets on the spread line, in both
 * directions. Stepping functions first compute an even, unspread position from the pitch and then
 * stretch it; the reverse functions undo the stretch before dividing by the pitch. Intermediate
 * values stay in 64 bits and are clamped on return. Because each division truncates, a round trip
 * can come back slightly off, so the order of the operations is part of the result.
 */
#include "control/layout/pitch_conversions.h"

#include <algorithm>
#include <limits>

namespace vlk {

namespace {

int32_t ClampPitchValue(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a * b / c truncated, 0 for a zero divisor.
int64_t MulDivOrZero(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : a * b / c; }

int64_t StretchWide(const PitchGrid& grid, int32_t x) { return x + MulDivOrZero(x, grid.SpreadExtra, grid.SpreadBase); }

// The divisor is the stretched length, not the base: with base 1000 and extra 100, 500 stretches
// to 550, and 550 - 550 * 100 / 1100 gives 500 again.
int64_t UnstretchWide(const PitchGrid& grid, int32_t x) {
    return x - MulDivOrZero(x, grid.SpreadExtra, int64_t{grid.SpreadExtra} + grid.SpreadBase);
}

}  // namespace

PitchGrid PitchGridOfLine(const CALayoutLine& line) {
    return PitchGrid{line.Pitch, line.PitchBase, line.PitchExtra,
                     line.Segments.empty() ? 0 : line.Segments.front().FrameLeft};
}

int32_t StretchOffset(const PitchGrid& grid, int32_t x) { return ClampPitchValue(StretchWide(grid, x)); }

int32_t UnstretchOffset(const PitchGrid& grid, int32_t x) { return ClampPitchValue(UnstretchWide(grid, x)); }

int32_t HalfPitchToOffset(const PitchGrid& grid, int32_t halfSteps) {
    const int64_t c = grid.Pitch;
    // Whole pitches are taken first so that only an odd half step is rounded: pitch 21 and 3 half
    // steps give 21 + 10 = 31.
    const int64_t b = c * (halfSteps / 2) + (c * (halfSteps % 2)) / 2;
    return ClampPitchValue(StretchWide(grid, ClampPitchValue(b)));
}

double OffsetToHalfPitch(const PitchGrid& grid, int32_t offset) {
    const int64_t c = grid.Pitch;
    if (c == 0) return 0.0;
    const int64_t unstretched = UnstretchWide(grid, offset);
    const int64_t q = unstretched / c;
    // Pitch 20 and unstretched offset 50 give q 2, e 21, f 1 and g 1, so the result is 5 + 1/20 =
    // 5.05.
    const int64_t e = 2 * (unstretched - q * c) + 1;
    const int64_t f = e / c;
    const int64_t g = e - f * c;
    return static_cast<double>(g) / static_cast<double>(c) + static_cast<double>(2 * q + f);
}

int32_t PitchCountToOffset(const PitchGrid& grid, int32_t steps) {
    const int32_t p = ClampPitchValue(grid.FrameLeft + int64_t{steps} * grid.Pitch);
    // Taking off the left edge's own stretch keeps step 0 on that edge: with left 100, pitch 20,
    // base 1000 and extra 100, 3 steps give 160 + 16 - 10 = 166.
    return ClampPitchValue(StretchWide(grid, p) - MulDivOrZero(grid.FrameLeft, grid.SpreadExtra, grid.SpreadBase));
}

int32_t OffsetToPitchCount(const PitchGrid& grid, int32_t offset) {
    if (grid.Pitch == 0) return 0;
    return ClampPitchValue((UnstretchWide(grid, offset) - UnstretchWide(grid, grid.FrameLeft)) / grid.Pitch);
}

int32_t GetDoublePitch(const PitchGrid& grid) { return ClampPitchValue(2 * int64_t{grid.Pitch}); }

}  // namespace vlk
