#include "platform/chart/chart_drawing.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/chart/chart_decorations.h"
#include "platform/chart/chart_figure_drawing.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/element_drawing.h"
#include "platform/chart/series_decorations.h"

namespace plat::chart {
namespace {

constexpr gfx::Colour kBackground = gfx::kWhite;
constexpr gfx::Colour kBorder = gfx::MakeColour(0x80, 0x80, 0x80);

int32_t Scaled(int64_t length, int32_t numerator, int32_t denominator) {
    return static_cast<int32_t>(length * numerator / denominator);
}

// The legend's entries: the categories of a pie (their slices' colours), else the series.
std::vector<std::pair<std::u16string, gfx::Colour>> LegendEntries(const ChartModel& model, ChartKind kind) {
    std::vector<std::pair<std::u16string, gfx::Colour>> entries;
    if (kind == ChartKind::kPie || kind == ChartKind::kMultiPie) {
        const size_t count = std::min<size_t>(PointCount(model), 64);
        for (size_t i = 0; i < count; ++i) entries.emplace_back(CategoryLabel(model, i), DefaultSeriesColour(i));
        return entries;
    }
    for (const ChartSeries& series : model.series) {
        if (series.visible && entries.size() < 64) entries.emplace_back(series.name, series.colour);
    }
    return entries;
}

// Draws the legend at the right of the area and takes its width off it. Entries in rows (a swatch,
// then the name) take a box a fifth of the area wide; entries standing in columns go side by side,
// a swatch over each name, in a box as wide as the columns that fit in half the area.
void Legend(ChartPainter& painter, const ChartModel& model, ChartKind kind, gfx::Rect& area, int32_t text,
            const gfx::Rect& chart) {
    const auto entries = LegendEntries(model, kind);
    if (entries.empty()) return;
    const int32_t orientation = model.parts.legendOrientation;
    const bool columns = StandsInColumn(orientation);
    const int32_t line = std::max(1, text * 3 / 2);
    const int32_t fitting = std::max<int32_t>(
        1, static_cast<int32_t>(columns ? Scaled(area.Width(), 1, 2) / line : area.Height() / line));
    const int32_t shown = std::min(static_cast<int32_t>(entries.size()), fitting);
    const int32_t width = columns ? (shown - 1) * line + text : Scaled(area.Width(), 1, 5);
    const gfx::Rect box{area.right - width, area.top, area.right, area.bottom};
    area.right = box.left - text;
    painter.Mark({ChartElementKind::kLegend});
    painter.MarkArea(box);
    DrawElementBox(painter, box, model.elementLooks[static_cast<size_t>(LookElement::kLegend)], std::nullopt, chart);
    for (int32_t i = 0; i < shown; ++i) {
        const gfx::Point swatch =
            columns ? gfx::Point{box.left + i * line, box.top} : gfx::Point{box.left, box.top + i * line};
        const gfx::Point name = columns ? gfx::Point{swatch.x, swatch.y + line} : gfx::Point{swatch.x + line, swatch.y};
        const auto& [label, colour] = entries[static_cast<size_t>(i)];
        painter.FillRect({swatch.x, swatch.y, swatch.x + text, swatch.y + text}, colour, kBorder);
        painter.OrientedText(name, label, text, gfx::text_align::kTop, gfx::kBlack, orientation);
    }
}

void PlotKind(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame, PlotMarks& marks) {
    if (const std::optional<ChartKind> sub = SubGroupKind(model, kind)) return PlotGroups(painter, model, kind, *sub, frame, marks);
    switch (kind) {
        case ChartKind::kBar:
        case ChartKind::kStackedBar:
        case ChartKind::kHistogram:
        case ChartKind::kBar3D:
            PlotBars(painter, model, kind, frame, marks);
            break;
        case ChartKind::kLine:
        case ChartKind::kStep:
        case ChartKind::kArea:
        case ChartKind::kLine3D:
        case ChartKind::kArea3D:
            PlotLines(painter, model, kind, frame, marks);
            break;
        case ChartKind::kPie:
        case ChartKind::kMultiPie:
        case ChartKind::kRadar:
            PlotRound(painter, model, kind, frame, marks);
            break;
        case ChartKind::kScatterPairs:
        case ChartKind::kScatterSharedX:
        case ChartKind::kScatter3D:
            PlotScatter(painter, model, kind, frame, marks);
            break;
        case ChartKind::kBox:
        case ChartKind::kStock:
            PlotSpread(painter, model, kind, frame, marks);
            break;
    }
}

// A text that is an element of the chart: marked as the element, then drawn from its top in its
// orientation.
void ElementText(ChartPainter& painter, ChartElementKind kind, gfx::Point at, const ChartText& text, int32_t height,
                 uint32_t along) {
    painter.Mark({kind});
    painter.MarkArea(OrientedTextBox(at, text.text, height, along, text.orientation));
    painter.OrientedText(at, text.text, height, along | gfx::text_align::kTop, gfx::kBlack, text.orientation);
}

bool IsShown(const ChartText& text) { return text.visible && !text.text.empty(); }

// How far down a shown text reaches in its orientation (0 for one not shown).
int32_t ShownHeight(const ChartText& text, int32_t height) {
    return IsShown(text) ? static_cast<int32_t>(OrientedTextBox({}, text.text, height, 0, text.orientation).Height()) : 0;
}

// The axis titles and unit labels shown: the value axis's in a row above the plot (the title at
// its left, the unit label at its right; a title standing in a column goes at the left of the
// axis's numbers instead), the category axis's in a row under the labels (the title in the
// middle, the unit label at the right). Each row or column shown is taken off the plot; a row is
// as deep as its deepest text.
void AxisTexts(ChartPainter& painter, const ChartModel& model, const gfx::Rect& inner, PlotFrame& frame) {
    const int32_t text = frame.textHeight;
    const ChartText& valueTitle = model.valueAxis.title;
    const ChartText& valueUnit = model.parts.valueLabels.unit;
    const bool titleInColumn = IsShown(valueTitle) && StandsInColumn(valueTitle.orientation);
    if ((IsShown(valueTitle) && !titleInColumn) || IsShown(valueUnit)) {
        if (IsShown(valueTitle) && !titleInColumn) {
            ElementText(painter, ChartElementKind::kValueAxisTitle, {frame.plot.left, frame.plot.top}, valueTitle, text, 0);
        }
        if (IsShown(valueUnit)) {
            ElementText(painter, ChartElementKind::kValueUnitLabel, {frame.plot.right, frame.plot.top}, valueUnit, text,
                        gfx::text_align::kRight);
        }
        const int32_t row = std::max({text, titleInColumn ? 0 : ShownHeight(valueTitle, text), ShownHeight(valueUnit, text)});
        frame.plot.top += row + text / 2;
    }
    const ChartText& categoryTitle = model.categoryAxis.title;
    const ChartText& categoryUnit = model.parts.categoryLabels.unit;
    if (IsShown(categoryTitle) || IsShown(categoryUnit)) {
        const int32_t row = std::max({text, ShownHeight(categoryTitle, text), ShownHeight(categoryUnit, text)});
        frame.plot.bottom -= row + text / 2;
        const int32_t top = inner.bottom - row;
        if (IsShown(categoryTitle)) {
            ElementText(painter, ChartElementKind::kCategoryAxisTitle,
                        {static_cast<int32_t>(frame.plot.left + frame.plot.Width() / 2), top}, categoryTitle, text,
                        gfx::text_align::kCentre);
        }
        if (IsShown(categoryUnit)) {
            ElementText(painter, ChartElementKind::kCategoryUnitLabel, {frame.plot.right, top}, categoryUnit, text,
                        gfx::text_align::kRight);
        }
    }
    if (titleInColumn) {
        // The column goes where the numbers' strip began; the plot, and the numbers with it, move right.
        ElementText(painter, ChartElementKind::kValueAxisTitle, {frame.plot.left - text * 4, frame.plot.top}, valueTitle, text,
                    0);
        frame.plot.left += text * 3 / 2;
    }
}

// How deep the strip under the plot for the category (or X) axis's labels is: a row, or, for
// labels standing in columns, as long as the longest of them (the box chart's are its series'
// names; the X axis's numbers are taken as six characters long).
int32_t LabelStrip(const ChartModel& model, ChartKind kind, int32_t text) {
    const int32_t row = text * 3 / 2;
    const int32_t orientation = model.parts.categoryLabels.orientation;
    if (!model.parts.categoryLabels.visible || !StandsInColumn(orientation)) return row;
    int64_t longest = UsesCategoryAxis(kind) ? 0 : OrientedTextBox({}, u"000000", text, 0, orientation).Height();
    const auto take = [&](const std::u16string& label) {
        longest = std::max(longest, OrientedTextBox({}, label, text, 0, orientation).Height());
    };
    if (kind == ChartKind::kBox) {
        for (const ChartSeries& series : model.series) take(series.name);
    } else if (UsesCategoryAxis(kind)) {
        for (size_t i = 0; i < PointCount(model); ++i) take(CategoryLabel(model, i));
    }
    return static_cast<int32_t>(std::max<int64_t>(row, longest + text / 2));
}

// The strips beside the plot where the axes and their numbers and labels lie.
void MarkAxes(ChartPainter& painter, const PlotFrame& frame, int32_t labelStrip) {
    const gfx::Rect& plot = frame.plot;
    const int32_t text = frame.textHeight;
    painter.Mark({ChartElementKind::kValueAxis});
    painter.MarkArea({plot.left - text * 4, plot.top, plot.left + 1, plot.bottom + 1});
    painter.Mark({ChartElementKind::kCategoryAxis});
    const auto stripEnd = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{plot.bottom} + labelStrip));
    painter.MarkArea({plot.left, plot.bottom, plot.right, stripEnd});
}

// The additional texts shown, each at its place (thousandths of the chart's area).
void AdditionalTexts(ChartPainter& painter, const std::vector<AdditionalText>& texts, const gfx::Rect& area, int32_t height) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const AdditionalText& text = texts[i];
        if (!text.visible || text.text.empty()) continue;
        const gfx::Point at{static_cast<int32_t>(area.left + area.Width() * text.left / kPartPlaceScale),
                            static_cast<int32_t>(area.top + area.Height() * text.top / kPartPlaceScale)};
        painter.Mark({ChartElementKind::kAdditionalText, static_cast<int32_t>(i)});
        painter.MarkArea(OrientedTextBox(at, text.text, height, 0, text.orientation));
        painter.OrientedText(at, text.text, height, gfx::text_align::kTop, gfx::kBlack, text.orientation);
    }
}

}  // namespace

gfx::Colour Shaded(gfx::Colour colour, int32_t percent) {
    const auto part = [&](uint8_t value) { return static_cast<uint8_t>(value * percent / 100); };
    return gfx::MakeColour(part(gfx::RedOf(colour)), part(gfx::GreenOf(colour)), part(gfx::BlueOf(colour)));
}

bool DrawChartWith(ChartPainter& painter, const ChartModel& model, const gfx::Rect& bounds, PlotMarks* kept) {
    const std::optional<ChartKind> kind = KindOfType(model.type);
    const gfx::Rect area = bounds.Normalised();
    if (!kind || area.IsEmpty()) return false;
    painter.Mark({});
    DrawElementBox(painter, area, model.elementLooks[static_cast<size_t>(LookElement::kChartArea)], kBackground, area);
    const int64_t side = std::min(area.Width(), area.Height());
    const int32_t text = std::max(1, Scaled(side, 1, 18));
    const int32_t margin = std::max(1, Scaled(side, 1, 30));
    gfx::Rect inner{area.left + margin, area.top + margin, area.right - margin, area.bottom - margin};
    const int32_t middle = static_cast<int32_t>(area.left + area.Width() / 2);
    for (const ChartText* title : {&model.title, &model.subTitle}) {
        if (!title->visible || title->text.empty()) continue;
        const int32_t height = title == &model.title ? text * 3 / 2 : text;
        const bool main = title == &model.title;
        painter.Mark({main ? ChartElementKind::kTitle : ChartElementKind::kSubTitle});
        const gfx::Rect box =
            OrientedTextBox({middle, inner.top}, title->text, height, gfx::text_align::kCentre, title->orientation);
        painter.MarkArea(box);
        // The title's fill and border about its text (an automatic fill leaves it unfilled).
        const int32_t pad = std::max(1, height / 8);
        const ElementLook& look = model.elementLooks[static_cast<size_t>(main ? LookElement::kTitle : LookElement::kSubTitle)];
        DrawElementBox(painter, {box.left - pad, box.top - pad, box.right + pad, box.bottom + pad}, look, std::nullopt, area);
        painter.OrientedText({middle, inner.top}, title->text, height, gfx::text_align::kCentre | gfx::text_align::kTop,
                             gfx::kBlack, title->orientation);
        // A title standing in a column may take the whole height.
        inner.top = static_cast<int32_t>(std::min<int64_t>(inner.bottom, inner.top + box.Height() + text / 2));
    }
    if (model.legendVisible) Legend(painter, model, *kind, inner, text, area);
    PlotFrame frame{inner, text, model.parts.valueLabels.visible, model.parts.categoryLabels.visible,
                    model.parts.valueLabels.orientation, model.parts.categoryLabels.orientation};
    const bool axes = UsesCategoryAxis(*kind) || *kind == ChartKind::kScatterPairs || *kind == ChartKind::kScatterSharedX ||
                      *kind == ChartKind::kScatter3D;
    int32_t labelStrip = 0;
    if (axes) {
        // Room for the value axis's numbers at the left and the labels below, and for the axis
        // titles and unit labels shown.
        frame.plot.left += text * 4;
        labelStrip = LabelStrip(model, *kind, text);
        frame.plot.bottom -= labelStrip;
        // Above the plot for the data labels over its highest points.
        if (std::any_of(model.series.begin(), model.series.end(),
                        [](const ChartSeries& series) { return series.visible && series.decorations.labelKinds != 0; })) {
            frame.plot.top += text;
        }
        // And at the right for the second value axis's numbers.
        if (TakesSecondValueAxis(*kind) && UsesSecondAxis(model)) frame.plot.right -= text * 4;
        AxisTexts(painter, model, inner, frame);
    }
    if (!frame.plot.IsEmpty()) {
        painter.Mark({ChartElementKind::kPlotArea});
        painter.MarkArea(frame.plot);
        DrawElementBox(painter, frame.plot, model.elementLooks[static_cast<size_t>(LookElement::kPlotArea)], std::nullopt, area);
        PlotMarks marks;
        PlotKind(painter, model, *kind, frame, marks);
        // The decorations mark their series' parts; high-low lines and up-down bars belong to
        // the plot area.
        painter.Mark({ChartElementKind::kPlotArea});
        DrawDecorations(painter, model, *kind, marks, text);
        if (axes) MarkAxes(painter, frame, labelStrip);
        if (kept != nullptr) *kept = std::move(marks);
    }
    AdditionalTexts(painter, model.parts.texts, area, text);
    painter.Mark({});
    DrawFigures(painter, model.figures, area);
    return painter.Ok();
}

std::optional<ChartModel> DrawnModel(const ChartModel& stored) {
    const std::vector<size_t> sequence = PlotSequence(stored);
    const bool reordered = !std::is_sorted(sequence.begin(), sequence.end());
    const bool filled = std::any_of(stored.series.begin(), stored.series.end(), [](const ChartSeries& series) {
        return series.look.interior.interiorType != kInteriorAutomatic;
    });
    if (!reordered && !filled) return std::nullopt;
    ChartModel model = reordered ? InPlotOrder(stored) : stored;
    for (ChartSeries& series : model.series) series.colour = SeriesFillColour(series.look, series.colour);
    return model;
}

bool DrawChart(const ChartModel& stored, gfx::Device& device, const gfx::Rect& bounds) {
    const std::optional<ChartModel> drawn = DrawnModel(stored);
    ChartPainter painter(device);
    return DrawChartWith(painter, drawn ? *drawn : stored, bounds);
}

}  // namespace plat::chart
