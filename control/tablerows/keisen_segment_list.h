#pragma once
// Half points and the segment lists a drawer collects before it walks the rows: every segment is
// horizontal or vertical, in half positions (x = 2 x column + column side + 1) and half rows
// (y = 2 x line + line side). A list keeps each pair of end points once and the box around every
// point it was given.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "control/tablerows/keisen_line_grid.h"

namespace vlk {

class CTextPos;
struct CKeisenLineElement;

struct CKeisenHalfPoint {
    int32_t x = 0;
    int32_t y = 0;

    // Half point of a position; false (the point untouched) when a coordinate leaves 32 bits.
    [[nodiscard]] static bool FromPos(const CTextPos& pos, CKeisenHalfPoint& out);
    // Column, column side, line and line side of the point into pos.
    void ToPos(CTextPos& pos) const;

    friend bool operator==(const CKeisenHalfPoint&, const CKeisenHalfPoint&) = default;
};

// The bounding box of segments: minimum and maximum x and y.
struct KeisenHalfBox {
    int32_t MinX = std::numeric_limits<int32_t>::max();
    int32_t MinY = std::numeric_limits<int32_t>::max();
    int32_t MaxX = std::numeric_limits<int32_t>::min();
    int32_t MaxY = std::numeric_limits<int32_t>::min();

    bool IsEmpty() const { return MinX > MaxX || MinY > MaxY; }
    void Widen(const CKeisenHalfPoint& p);
};

// Segment codes: the line's kind bits in the row's grid.
inline constexpr uint16_t kKeisenSegmentCodeLeft = 16;
inline constexpr uint16_t kKeisenSegmentCodeRight = 32;

class CKeisenSegmentList {
public:
    // Nothing for p1 = p2 (-1). Otherwise the segment p1-p2, its coordinates ordered, is
    // appended unless one with the same end points is there (-1); its index. The box grows by
    // both points in every case.
    int32_t Add(const CKeisenHalfPoint& p1, const CKeisenHalfPoint& p2, int16_t style, uint32_t color, uint32_t back,
                uint16_t code);
    std::span<const KeisenGridSegment> Segments() const { return segments_; }
    const KeisenHalfBox& Box() const { return box_; }

private:
    std::vector<KeisenGridSegment> segments_;
    KeisenHalfBox box_;
};

// The box around both lists.
KeisenHalfBox UnionBox(const CKeisenSegmentList& a, const CKeisenSegmentList& b);

// The segments of a box gesture (element 0 start, 1 current, then partitionCount partitions,
// then the divided-line points), with the segment code. Sides first, then the divided lines,
// then the partitions.
void AddBoxSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal,
                    std::span<const CKeisenLineElement> elements, uint16_t code);
void AddDividedSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal,
                        std::span<const CKeisenLineElement> elements, int32_t partitionCount, uint16_t code);
void AddPartitionSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal,
                          std::span<const CKeisenLineElement> elements, int32_t partitionCount, uint16_t code);

}  // namespace vlk
