#pragma once
// Conversions between pitch counts and offsets along one line of the character grid. A line's
// grid is spread so that a full line of characters fills the line length: every unstretched
// offset x is placed at x + x * extra / base. All divisions truncate toward zero in the order
// given; products are 64-bit, and offsets and results are clamped to the 32-bit range; a
// zero pitch or a zero spread base (from bad data) divides by nothing: it gives 0, or leaves
// the offset unstretched.

#include <cstdint>

#include "control/layout/line_records.h"

namespace vlk {

// The grid of one line: its character pitch, its pitch-spread ratio and the left edge of its
// first free stretch.
struct PitchGrid {
    int32_t Pitch = 0;       // c: the character pitch
    int32_t SpreadBase = 0;  // B: pitch x characters per line
    int32_t SpreadExtra = 0; // E: line length - B
    int32_t FrameLeft = 0;   // L: left edge of the line's first free stretch
};

// The grid a laid-out line recorded when it was built: its pitch, its spread and its first
// segment's FrameLeft (0 without segments).
PitchGrid PitchGridOfLine(const CALayoutLine& line);

// x + x * E / B.
int32_t StretchOffset(const PitchGrid& grid, int32_t x);
// x - x * E / (B + E): stretching undone.
int32_t UnstretchOffset(const PitchGrid& grid, int32_t x);

// n half pitches from the line start: b + b * E / B with b = c * (n / 2) + (c * (n % 2)) / 2.
int32_t HalfPitchToOffset(const PitchGrid& grid, int32_t halfSteps);
// The number of half pitches of an offset from the line start, with a bias of one unit:
// (2 * b' + 1) / c in floating point for a non-negative unstretched offset b'; 0 for a zero pitch.
double OffsetToHalfPitch(const PitchGrid& grid, int32_t offset);
// The absolute offset of n whole pitches from the frame's left edge: P + P * E / B - L * E / B
// with P = L + n * c.
int32_t PitchCountToOffset(const PitchGrid& grid, int32_t steps);
// The whole pitches from the frame's left edge to an absolute offset, both unstretched.
int32_t OffsetToPitchCount(const PitchGrid& grid, int32_t offset);
// Two pitches.
int32_t GetDoublePitch(const PitchGrid& grid);

}  // namespace vlk
