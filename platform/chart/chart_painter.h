#pragma once
// What the chart's drawing draws with: filled shapes, lines and text on a device, each colour's
// brush, pen and font made once and kept while the painter lives. The device's selected objects
// are put back and the painter's own deleted when it ends. A painter may also trace a point:
// what it draws is then marked with the chart's parts, and the part drawn last over the point is
// the one hit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/chart/chart_elements.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/device.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

// The box a line of text takes, from its height and length (the width of a wide character a
// unit), placed by the text_align bits as the painter places the text.
gfx::Rect TextBox(gfx::Point at, size_t units, int32_t height, uint32_t alignment);
// The box a text takes in an orientation (text_orientation.h): horizontal text as TextBox places
// it; text lying up a row of one em a character, placed as TextBox places a row; text stacked,
// falling or rising a column one em wide and one em a character long, with its left edge, middle
// or right edge at the point by the alignment's bits along the line, and its top, bottom or middle
// by the bits across it.
gfx::Rect OrientedTextBox(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, int32_t orientation);

class ChartPainter {
public:
    explicit ChartPainter(gfx::Device& device);
    ~ChartPainter();
    ChartPainter(const ChartPainter&) = delete;
    ChartPainter& operator=(const ChartPainter&) = delete;

    // A rectangle or polygon filled with `fill`, outlined with `outline` when given.
    void FillRect(const gfx::Rect& rect, gfx::Colour fill, std::optional<gfx::Colour> outline);
    void FillPolygon(std::span<const gfx::Point> points, gfx::Colour fill, std::optional<gfx::Colour> outline);
    void FillEllipse(const gfx::Rect& rect, gfx::Colour fill, std::optional<gfx::Colour> outline);
    // A line through the points, drawn as one path (width in logical units, 0 one pixel).
    void Polyline(std::span<const gfx::Point> points, gfx::Colour colour, int32_t width);
    // Text at a point, placed by the text_align bits, `height` logical units high.
    void Text(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, gfx::Colour colour);
    // Text in an orientation, within the box OrientedTextBox gives it (an orientation not known
    // draws it horizontal).
    void OrientedText(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, gfx::Colour colour,
                      int32_t orientation);

    // False once a primitive failed.
    bool Ok() const { return ok_; }

    // Traces the point from now on: each primitive drawn over it makes the part marked last the
    // one hit (a line within a few units of it, a text only through MarkArea).
    void Probe(gfx::Point point) { probe_ = point; }
    void Mark(const ChartElement& element) { mark_ = element; }
    // An area of the marked part that nothing fills (the plot area, a text's box).
    void MarkArea(const gfx::Rect& rect);
    const ChartElement& Hit() const { return hit_; }
    // Gathers from now on the box of what is drawn, or marked as an area, as `element` (a
    // series: as any of its points; another part: whatever point it is marked with).
    void Gather(const ChartElement& element) { gather_ = element; }
    // The box gathered; empty for none.
    const gfx::Rect& Gathered() const { return gathered_; }
    // The area last marked as the plot area's.
    const gfx::Rect& PlotArea() const { return plotArea_; }

private:
    struct Made {
        gfx::ObjectHandle handle = 0;
        gfx::Colour colour = 0;
        int32_t size = 0;
        uint32_t alignment = 0;
        int32_t escapement = 0;
    };
    void UsePen(std::optional<gfx::Colour> colour, int32_t width);
    void UseBrush(gfx::Colour colour);
    void UseLinePen(gfx::Colour colour, int32_t width);
    void UseFont(int32_t height, uint32_t alignment, gfx::Colour colour, int32_t escapement);
    // The text drawn in the font of that turn (tenths of a degree counter-clockwise), uncovered.
    void Run(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, gfx::Colour colour,
             int32_t escapement);
    void Select(gfx::ObjectHandle handle, gfx::ObjectHandle& selected, gfx::ObjectHandle& original);
    void Note(bool drawn) { ok_ = ok_ && drawn; }
    void NoteHit(bool over) {
        if (over) hit_ = mark_;
    }
    // What a primitive or an area of the marked part covers.
    void Cover(const gfx::Rect& box);

    gfx::Device& device_;
    std::vector<Made> pens_, brushes_, fonts_, linePens_;
    gfx::ObjectHandle nullPen_ = 0;
    gfx::ObjectHandle pen_ = 0, brush_ = 0, font_ = 0, linePen_ = 0;  // selected now
    // Selected before the painter.
    gfx::ObjectHandle originalPen_ = 0, originalBrush_ = 0, originalFont_ = 0, originalLinePen_ = 0;
    bool ok_ = true;
    std::optional<gfx::Point> probe_;
    ChartElement mark_, hit_;
    std::optional<ChartElement> gather_;
    gfx::Rect gathered_;
    gfx::Rect plotArea_;
};

}  // namespace plat::chart
