/*
 * Paints the box of a chart element from its look, interior first and border last so that the
 * outline stays on top, and picks the single colours a series is drawn in. DrawElementBox chooses
 * between the pattern, the gradation and the automatic fill, and file-local helpers paint the
 * first two straight through the ChartPainter. The series functions paint nothing and just return
 * colours.
 */
#include "platform/chart/element_drawing.h"

#include <algorithm>
#include <array>

#include "platform/chart/chart_figure_drawing.h"

namespace plat::chart {
namespace {

constexpr int32_t kGradationBands = 16;
constexpr int32_t kHatchLines = 12;
constexpr double kHairline = 0.25;  // millimetres

// The mask keeps the low 24 bits of a stored number, so -1 becomes 0xFFFFFF.
gfx::Colour ColourOf(int32_t value) { return static_cast<gfx::Colour>(value) & 0xFFFFFF; }

gfx::Colour Between(gfx::Colour from, gfx::Colour to, int32_t step, int32_t steps) {
    // The channels widen to int before the subtraction, so a falling channel works too: from 200
    // to 100 at step 1 of 4 gives 200 + (-100) * 1 / 4 = 175. `steps` must not be 0.
    const auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * step / steps); };
    return gfx::MakeColour(mix(gfx::RedOf(from), gfx::RedOf(to)), mix(gfx::GreenOf(from), gfx::GreenOf(to)),
                           mix(gfx::BlueOf(from), gfx::BlueOf(to)));
}

// Bands across the box from the border colour at the top and bottom edges to the centre colour
// at the centre's height (CENTERY per cent of the box, kept within it).
void Gradation(ChartPainter& painter, const gfx::Rect& box, const ElementLook& look) {
    const gfx::Colour edge = ColourOf(look.gradation.borderColor);
    const gfx::Colour centre = ColourOf(look.gradation.centerColor);
    const int64_t height = box.Height();
    // A centerY of 50 gives row 8; 100 gives row 16, just past the last band, so all bands then
    // lie above the centre.
    const int32_t centreRow = static_cast<int32_t>(std::clamp(look.gradation.centerY, 0, 100) * kGradationBands / 100);
    for (int32_t band = 0; band < kGradationBands; ++band) {
        // Both edges are computed from the full height, so each band ends where the next begins
        // and the last ends at box.bottom. A height of 20 puts the first tops at 0, 1, 2, 3 and 5.
        const int32_t top = static_cast<int32_t>(box.top + height * band / kGradationBands);
        const int32_t bottom = static_cast<int32_t>(box.top + height * (band + 1) / kGradationBands);
        const int32_t distance = band < centreRow ? centreRow - band : band - centreRow;
        // With the centre in row 8, the rows above it take 8 steps and those below 7, so rows 0
        // and 15 both get the full edge colour.
        const int32_t span = band < centreRow ? centreRow : kGradationBands - 1 - centreRow;
        // The span is 0 when the centre falls in the last row (centerY 94 to 99); the test keeps
        // Between from dividing by zero.
        const gfx::Colour colour = span == 0 ? centre : Between(centre, edge, distance, span);
        painter.FillRect({box.left, top, box.right, bottom}, colour, std::nullopt);
    }
}

// Diagonal hatching in the pattern's colour over its background (left out when transparent).
void Pattern(ChartPainter& painter, const gfx::Rect& box, const ElementLook& look) {
    const gfx::Colour colour = ColourOf(look.pattern.colour);
    if (look.pattern.patternStyle == 0) {
        painter.FillRect(box, colour, std::nullopt);
        return;
    }
    if (look.pattern.transparent == 0) painter.FillRect(box, ColourOf(look.pattern.background), std::nullopt);
    const int64_t width = box.Width();
    // Counting from 1 to 11 leaves the box's own sides to the border; in a box 120 wide the
    // upright lines stand 10 apart.
    for (int32_t i = 1; i < kHatchLines; ++i) {
        const int32_t x = static_cast<int32_t>(box.left + width * i / kHatchLines);
        const std::array<gfx::Point, 2> line{gfx::Point{x, box.top}, gfx::Point{x, box.bottom}};
        painter.Polyline(line, colour, 0);
    }
}

}  // namespace

void DrawElementBox(ChartPainter& painter, const gfx::Rect& box, const ElementLook& look,
                    std::optional<gfx::Colour> automatic, const gfx::Rect& chart) {
    if (box.IsEmpty()) return;
    const bool bordered = look.border.weight > 0.0;
    // A hairline border is one pixel wide whatever the chart's size.
    const int32_t width = look.border.weight <= kHairline ? 0 : FigureLineWidth(chart, look.border.weight);
    const gfx::Colour borderColour = ColourOf(look.border.colour);
    switch (look.interior.interiorType) {
        case kInteriorPattern: Pattern(painter, box, look); break;
        case kInteriorGradation: Gradation(painter, box, look); break;
        default:
            // No border or a hairline can go into the same FillRect call as the fill. A wider one,
            // such as 0.5, needs the Polyline below, after a plain fill. Pictures and unknown
            // interior kinds also land here.
            if (automatic && (!bordered || width == 0)) {
                painter.FillRect(box, *automatic, bordered ? std::optional<gfx::Colour>(borderColour) : std::nullopt);
                return;
            }
            if (automatic) painter.FillRect(box, *automatic, std::nullopt);
            break;
    }
    if (!bordered) return;
    // The first corner is repeated as the fifth point to close the outline.
    const std::array<gfx::Point, 5> outline{gfx::Point{box.left, box.top}, gfx::Point{box.right, box.top},
                                            gfx::Point{box.right, box.bottom}, gfx::Point{box.left, box.bottom},
                                            gfx::Point{box.left, box.top}};
    painter.Polyline(outline, borderColour, width);
}

std::optional<gfx::Colour> SeriesOutline(const ElementLook& look) {
    // Written as a negation so that a NaN weight also counts as no border.
    if (!(look.border.weight > 0.0)) return std::nullopt;
    return ColourOf(look.border.colour);
}

gfx::Colour SeriesLineColour(const ElementLook& look, gfx::Colour colour) { return SeriesOutline(look).value_or(colour); }

gfx::Colour SeriesFillColour(const ElementLook& look, gfx::Colour automatic) {
    switch (look.interior.interiorType) {
        case kInteriorPattern: return ColourOf(look.pattern.colour);
        case kInteriorGradation: return ColourOf(look.gradation.centerColor);
        default: return automatic;
    }
}

}  // namespace plat::chart
