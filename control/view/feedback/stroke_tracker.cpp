/*
 * Splits a dragged stroke into one line per area, and adds or removes a cross behind these lines
 * in the same primitive list. SetStroke orders the two points from the first area to the last, has
 * StrokeSegments compute the pieces, then erases the old lines, writes the new ones and draws
 * them. The cross, when there is one, is the last two primitives, and GetStrokeCount leaves it
 * out.
 */
#include "control/view/feedback/stroke_tracker.h"

#include <algorithm>
#include <vector>

#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

using Wide = __int128;

// Clamps before the cast, so an interpolated coordinate beyond 32 bits lands on the nearest limit
// instead of wrapping.
int32_t Narrow(Wide value) {
    return static_cast<int32_t>(std::clamp<Wide>(value, INT32_MIN, INT32_MAX));
}

// The segment of each area of a stroke from entry (in the first area) to exit (in the last),
// its offset along the areas interpolated by the slope across / along. Empty when several areas
// are crossed with no distance along the stacking axis.
std::vector<std::pair<gfx::Point, gfx::Point>> StrokeSegments(const CTrackPos& entry, const CTrackPos& exit,
                                                              std::span<const CTrackShape> areas, bool vertical) {
    std::vector<std::pair<gfx::Point, gfx::Point>> segments;
    const gfx::Point from{entry.x, entry.y};
    const gfx::Point to{exit.x, exit.y};
    if (areas.size() == 1) {
        segments.emplace_back(from, to);
        return segments;
    }
    const gfx::Rect& first = areas.front().clip;
    const gfx::Rect& last = areas.back().clip;
    // The gaps between areas do not count as distance. With areas of x 0..100 and y 0..100 and
    // 200..300, a stroke from (10,50) to (40,250) has dx 30 and dy 50 + 50 = 100. It leaves the
    // first area at x = 10 + 50 * 30 / 100 = 25, and the pieces are (10,50)-(25,100) and
    // (25,200)-(40,250).
    Wide middle = 0;
    for (size_t i = 1; i + 1 < areas.size(); ++i) {
        middle += vertical ? Wide{areas[i].clip.Width()} : Wide{areas[i].clip.Height()};
    }
    if (!vertical) {
        const Wide dx = (Wide{exit.x} - last.left) - (Wide{entry.x} - first.left);
        const Wide dy = middle + (Wide{first.bottom} - entry.y) + (Wide{exit.y} - last.top);
        if (dy == 0) return segments;
        gfx::Point enter = from;
        for (size_t i = 0; i + 1 < areas.size(); ++i) {
            const gfx::Rect& area = areas[i].clip;
            // The product can pass 64 bits at extreme coordinates, hence the wide type.
            const gfx::Point leave{Narrow(Wide{enter.x} + (Wide{area.bottom} - enter.y) * dx / dy), area.bottom};
            segments.emplace_back(enter, leave);
            const gfx::Rect& next = areas[i + 1].clip;
            enter = {Narrow(Wide{next.left} + (Wide{leave.x} - area.left)), next.top};
        }
        // The last piece ends at the given point itself, so rounding in the divisions never shifts
        // the stroke's end.
        segments.emplace_back(enter, to);
        return segments;
    }
    // In vertical writing the areas run from right to left: a piece leaves through the left edge
    // and the next enters at the right edge.
    const Wide dy = (Wide{exit.y} - last.top) - (Wide{entry.y} - first.top);
    const Wide dx = middle + (Wide{entry.x} - first.left) + (Wide{last.right} - exit.x);
    if (dx == 0) return segments;
    gfx::Point enter = from;
    for (size_t i = 0; i + 1 < areas.size(); ++i) {
        const gfx::Rect& area = areas[i].clip;
        const gfx::Point leave{area.left, Narrow(Wide{enter.y} + (Wide{enter.x} - area.left) * dy / dx)};
        segments.emplace_back(enter, leave);
        const gfx::Rect& next = areas[i + 1].clip;
        enter = {next.right, Narrow(Wide{next.top} + (Wide{leave.y} - area.top))};
    }
    segments.emplace_back(enter, to);
    return segments;
}

}  // namespace

std::unique_ptr<CRirPrimitive> CAStrokeTracker::CreatePrimitive() { return MakeLine(); }

void CAStrokeTracker::PrepareAttributes(const CViewSettings* /*settings*/) {
    if (CRirPen* pen = GetPen()) {
        // GetPen reads the line style just once, when it makes the pen, so a later SetLineStyle
        // takes effect through this assignment.
        pen->colour = kMarkPenColour;
        pen->style = BrokenPenStyle();
    }
}

int32_t CAStrokeTracker::SetStroke(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas) {
    if (areas.empty()) return 0;
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const CTrackShape& area) { return area.Contains(start); });
    if (found == areas.end()) return 0;
    const size_t k = static_cast<size_t>(found - areas.begin());
    const bool fromFirst = k == 0;
    if (!fromFirst && k != areas.size() - 1) return 0;
    const CTrackPos& entry = fromFirst ? start : end;
    const CTrackPos& exit = fromFirst ? end : start;
    if (!areas.front().Contains(entry) || !areas.back().Contains(exit)) return 0;
    const auto segments = StrokeSegments(entry, exit, areas, IsVertical());
    if (segments.empty()) return 0;

    const int32_t oldCount = GetStrokeCount();
    // Erasing must come before PutLine changes the points, because it works by drawing the old
    // geometry again.
    EraseRange(0, oldCount);
    int32_t done = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        // New segments go in before a cross, which stays last.
        if (!PutLine(index, index >= oldCount, segments[i].first, segments[i].second, areas[i])) break;
        ++done;
    }
    if (done != static_cast<int32_t>(segments.size())) {
        // Lines already rewritten and old ones not yet reached are drawn together, so the screen
        // agrees with the list again.
        DrawRange(0, std::max(done, oldCount));
        return 0;
    }
    DrawRange(0, done);
    // Surplus lines were erased above and not redrawn. With 3 old and 2 new lines, index 2 goes.
    if (oldCount > done) RemovePrimitives(done, oldCount - done);
    return 1;
}

int32_t CACrossStrokeTracker::AddCross(const CTrackPos& point) {
    if (crossShown_ != 0) return 0;
    const int32_t at = PrimitiveCount();
    if (!PutCross(at, true, point)) {
        // Takes back the first line if the second failed; if neither was made, the index is past
        // the end and nothing happens.
        RemovePrimitives(at, -1);
        return 0;
    }
    // Records that the cross is in the list, even while the mark itself is hidden.
    crossShown_ = 1;
    DrawRange(at, 2);
    return 1;
}

int32_t CACrossStrokeTracker::RemoveCross() {
    if (crossShown_ == 0) return 0;
    const int32_t at = PrimitiveCount() - 2;
    EraseRange(at, 2);
    RemovePrimitives(at, 2);
    crossShown_ = 0;
    return 1;
}

}  // namespace vlk
