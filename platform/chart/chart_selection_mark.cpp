/*
 * Finds where the squares of a selection go and paints them. The places are not laid out a second
 * time from the model: SelectionHandles draws the whole chart into a TraceDevice and takes from
 * that pass either the point marks, for a series or a point, or the box the painter gathered, for
 * another element. DrawSelectionMark then fills the squares on the real device, so it needs the
 * same bounds the chart was drawn into.
 */
#include "platform/chart/chart_selection_mark.h"

#include <algorithm>
#include <optional>

#include "platform/chart/chart_painter.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/series_decorations.h"
#include "platform/gfx/devices.h"

namespace plat::chart {
namespace {

// A series of many points shows at most this many squares, spread over its points.
constexpr size_t kMaxSeriesHandles = 256;

// The right and bottom edges lie outside a Rect, hence the 1: a half of 3 gives a square 7 wide
// with the centre in its middle.
gfx::Rect Square(gfx::Point centre, int32_t half) {
    return {centre.x - half, centre.y - half, centre.x + half + 1, centre.y + half + 1};
}

// The place of the model's series `index` among the series as they are drawn.
std::optional<int32_t> DrawnIndex(const ChartModel& model, int32_t index) {
    const std::vector<size_t> sequence = PlotSequence(model);
    const auto found = std::find(sequence.begin(), sequence.end(), static_cast<size_t>(index));
    if (index < 0 || found == sequence.end()) return std::nullopt;
    return static_cast<int32_t>(found - sequence.begin());
}

}  // namespace

std::vector<gfx::Rect> SelectionHandles(const ChartModel& stored, const ChartElement& selected, const gfx::Rect& bounds) {
    const gfx::Rect area = bounds.Normalised();
    if (selected.kind == ChartElementKind::kNone || area.IsEmpty() || !KindOfType(stored.type)) return {};
    ChartElement element = selected;
    if (IsSeriesPart(element.kind)) {
        const std::optional<int32_t> drawnIndex = DrawnIndex(stored, element.index);
        if (!drawnIndex) return {};
        // From here on the index counts series as drawn, which is how the marks number them; the
        // stored index would pick another series wherever the two orders differ.
        element.index = *drawnIndex;
    }
    const std::optional<ChartModel> drawn = DrawnModel(stored);
    const ChartModel& model = drawn ? *drawn : stored;
    gfx::TraceDevice device(gfx::Size{std::max(1, area.right), std::max(1, area.bottom)});
    ChartPainter painter(device);
    // Has to come before the drawing, as the box is collected while the element is being drawn.
    if (element.kind != ChartElementKind::kSeries && element.kind != ChartElementKind::kPoint) painter.Gather(element);
    PlotMarks marks;
    static_cast<void>(DrawChartWith(painter, model, area, &marks));
    // A 120th of the shorter side: 600 by 360 gives 3, and a tiny chart still gets 1.
    const int32_t half = std::max<int32_t>(1, static_cast<int32_t>(std::min(area.Width(), area.Height()) / 120));
    std::vector<gfx::Rect> squares;
    if (element.kind == ChartElementKind::kSeries || element.kind == ChartElementKind::kPoint) {
        for (const SeriesMarks& series : marks.series) {
            if (series.series != static_cast<size_t>(element.index)) continue;
            // The added 1 keeps the squares within the bound: 255 points show each one, 256 every
            // second, 1000 every fourth, which is 250 squares.
            const size_t every = series.points.size() / kMaxSeriesHandles + 1;
            for (size_t i = 0; i < series.points.size(); ++i) {
                const PointMark& mark = series.points[i];
                const bool wanted = element.kind == ChartElementKind::kPoint ? mark.point == static_cast<size_t>(element.point)
                                                                              : i % every == 0;
                if (wanted) squares.push_back(Square(mark.at, half));
            }
        }
        return squares;
    }
    const gfx::Rect& box = painter.Gathered();
    if (box.IsEmpty()) return {};
    const auto middleX = static_cast<int32_t>(box.left + box.Width() / 2);
    const auto middleY = static_cast<int32_t>(box.top + box.Height() / 2);
    // The last column and row inside the box, so the far squares centre on the element and not
    // beside it.
    const int32_t right = box.right - 1, bottom = box.bottom - 1;
    for (const gfx::Point corner : {gfx::Point{box.left, box.top}, gfx::Point{middleX, box.top}, gfx::Point{right, box.top},
                                    gfx::Point{right, middleY}, gfx::Point{right, bottom}, gfx::Point{middleX, bottom},
                                    gfx::Point{box.left, bottom}, gfx::Point{box.left, middleY}}) {
        squares.push_back(Square(corner, half));
    }
    return squares;
}

bool DrawSelectionMark(const ChartModel& model, const ChartElement& element, gfx::Device& device, const gfx::Rect& bounds) {
    const std::vector<gfx::Rect> squares = SelectionHandles(model, element, bounds);
    ChartPainter painter(device);
    for (const gfx::Rect& square : squares) painter.FillRect(square, gfx::kBlack, gfx::kWhite);
    return painter.Ok();
}

}  // namespace plat::chart
