#include "platform/gfx/coverage_spans.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/real_point.h"

namespace plat::gfx {

namespace {

// Past this many runs a row, on average, whole rows are cheaper to clear and combine.
constexpr size_t kMaxSpansPerRow = 8;

struct PathSegment {
    RealPoint from;
    RealPoint to;
};

// The straight segments of cr's current path, curves flattened, subpaths closed where the path
// closes them; joined is set when two segments meet (a join may reach out as a miter).
std::vector<PathSegment> FlatSegments(cairo_t* cr, bool& joined) {
    std::vector<PathSegment> segments;
    joined = false;
    const CairoPath owned(cairo_copy_path_flat(cr));
    const cairo_path_t* path = owned.get();
    if (path->status == CAIRO_STATUS_SUCCESS) {
        RealPoint start, current;
        bool inSubpath = false;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* item = &path->data[i];
            switch (item->header.type) {
            case CAIRO_PATH_MOVE_TO:
                start = current = {item[1].point.x, item[1].point.y};
                inSubpath = false;
                break;
            case CAIRO_PATH_LINE_TO: {
                const RealPoint to{item[1].point.x, item[1].point.y};
                segments.push_back({current, to});
                joined = joined || inSubpath;
                inSubpath = true;
                current = to;
                break;
            }
            case CAIRO_PATH_CLOSE_PATH:
                segments.push_back({current, start});
                joined = true;
                current = start;
                break;
            default:
                break;
            }
        }
    }
    return segments;
}

// Adds, for each row of area the segment's stroke can reach, the run of pixels whose centres
// lie within reach of the part of the segment near that row, widened for the rasteriser's
// rounding to whole pixels.
void AddSegmentSpans(const PathSegment& segment, double reach, const Rect& area, std::vector<CoverageSpan>& spans) {
    const double rowReach = reach + 0.5, columnReach = reach + 1;
    const RealPoint& a = segment.from;
    const RealPoint& b = segment.to;
    if (std::max(a.x, b.x) + columnReach < area.left || std::min(a.x, b.x) - columnReach > area.right) return;
    double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (a.x != b.x) {
        // Only the part of the segment within reach of area's columns covers pixels of area: the
        // rows near the rest alone are not visited, so a long slanting segment costs area's rows
        // it crosses rather than all the rows it spans.
        const auto yAt = [&](double x) { return a.y + (b.y - a.y) * std::clamp((x - a.x) / (b.x - a.x), 0.0, 1.0); };
        const double y0 = yAt(area.left - columnReach), y1 = yAt(area.right + columnReach);
        top = std::min(y0, y1);
        bottom = std::max(y0, y1);
    }
    const auto clampRow = [&](double y) { return static_cast<int32_t>(std::clamp<double>(y, area.top, area.bottom)); };
    const auto clampColumn = [&](double x) { return static_cast<int32_t>(std::clamp<double>(x, area.left, area.right)); };
    const int32_t firstRow = clampRow(std::floor(top - rowReach)), endRow = clampRow(std::ceil(bottom + rowReach));
    for (int32_t row = firstRow; row < endRow; ++row) {
        const double from = std::max(top, row + 0.5 - rowReach), to = std::min(bottom, row + 0.5 + rowReach);
        if (from > to) continue;
        double x0 = a.x, x1 = b.x;
        if (b.y != a.y) {
            const double slope = (b.x - a.x) / (b.y - a.y);
            x0 = a.x + (from - a.y) * slope;
            x1 = a.x + (to - a.y) * slope;
        }
        const int32_t left = clampColumn(std::floor(std::min(x0, x1) - columnReach));
        const int32_t right = clampColumn(std::ceil(std::max(x0, x1) + columnReach));
        if (left < right) spans.push_back({row, left, right});
    }
}

// Sorts the runs by row and left and joins those that overlap or touch.
void MergeSpans(std::vector<CoverageSpan>& spans) {
    const auto before = [](const CoverageSpan& p, const CoverageSpan& q) {
        return p.y != q.y ? p.y < q.y : p.left < q.left;
    };
    // One segment gives its rows in order already.
    if (!std::is_sorted(spans.begin(), spans.end(), before)) std::sort(spans.begin(), spans.end(), before);
    size_t kept = 0;
    for (const CoverageSpan& span : spans) {
        if (kept > 0 && spans[kept - 1].y == span.y && span.left <= spans[kept - 1].right) {
            spans[kept - 1].right = std::max(spans[kept - 1].right, span.right);
        } else {
            spans[kept++] = span;
        }
    }
    spans.resize(kept);
}

}  // namespace

std::vector<CoverageSpan> WholeRowSpans(const Rect& area) {
    std::vector<CoverageSpan> spans;
    if (area.IsEmpty()) return spans;
    spans.reserve(static_cast<size_t>(area.Height()));
    for (int32_t y = area.top; y < area.bottom; ++y) spans.push_back({y, area.left, area.right});
    return spans;
}

std::vector<CoverageSpan> StrokeSpans(cairo_t* cr, int32_t penWidth, const Rect& area) {
    bool joined = false;
    const std::vector<PathSegment> segments = FlatSegments(cr, joined);
    // A butt-capped segment reaches half the pen across; a miter at a join reaches further.
    const double halfPen = std::max(penWidth, 1) / 2.0;
    const double reach = joined ? kStrokeMiterLimit * halfPen : halfPen;
    const size_t limit = kMaxSpansPerRow * static_cast<size_t>(std::max<int64_t>(area.Height(), 0));
    std::vector<CoverageSpan> spans;
    for (const PathSegment& segment : segments) {
        AddSegmentSpans(segment, reach, area, spans);
        if (spans.size() > limit) return WholeRowSpans(area);
    }
    MergeSpans(spans);
    return spans;
}

}  // namespace plat::gfx
