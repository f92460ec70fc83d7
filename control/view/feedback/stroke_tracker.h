#pragma once
// The stroke marks: a straight line dragged from one area into another across the areas between
// them, one segment per area (kind 1), and the same line with an optional cross at a point
// (kind 2).

#include <cstdint>
#include <memory>
#include <span>

#include "control/view/feedback/tracker.h"

namespace vlk {

class CAStrokeTracker : public CATracker {
public:
    using CATracker::CATracker;

    // A line with the mark's mode and pen.
    std::unique_ptr<CRirPrimitive> CreatePrimitive() override;
    void PrepareAttributes(const CViewSettings* settings) override;

    // The line from start to end: start must lie in the first or the last area and end in the
    // other one (one area: both in it); each area gets the part of the line that crosses it,
    // interpolated along the stacking axis. 1; 0 when the points lie elsewhere, when several
    // areas are crossed with no distance along the stacking axis, or when a segment cannot be
    // made.
    int32_t SetStroke(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas);
    // The number of primitives that belong to the stroke.
    virtual int32_t GetStrokeCount() const { return PrimitiveCount(); }
};

class CALineStrokeTracker final : public CAStrokeTracker {
public:
    using CAStrokeTracker::CAStrokeTracker;
};

class CACrossStrokeTracker final : public CAStrokeTracker {
public:
    using CAStrokeTracker::CAStrokeTracker;

    int32_t GetStrokeCount() const override { return PrimitiveCount() - (crossShown_ != 0 ? 2 : 0); }
    // Two lines 100 units each side of the point, after the stroke: 1; 0 while a cross is shown
    // or when a line cannot be made.
    int32_t AddCross(const CTrackPos& point);
    // Takes the cross away: 1; 0 without one.
    int32_t RemoveCross();
    bool IsCrossShown() const { return crossShown_ != 0; }

private:
    int32_t crossShown_ = 0;
};

}  // namespace vlk
