#pragma once
// What a device hands to the surface under it: shapes in device pixels with the paint they are
// drawn with. Backends: raster (RGB24 pixels), vector (PDF pages, recorded pictures), trace.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/geometry.h"

namespace plat::gfx {

class Picture;
class PixelSurface;

struct Shape {
    enum class Kind {
        kPoint,      // points[0], one pixel
        kLine,       // points[0] to points[1]
        kPolygon,    // points, closed
        kPolyline,   // points, open (outlines only)
        kRectangle,  // box
        kEllipse,    // inside box
        kRegion,     // region
    };
    Kind kind = Kind::kPoint;
    std::vector<Point> points;
    Rect box;
    const Region* region = nullptr;

    // The pixels the shape can touch, before any outline width.
    Rect Bounds() const;
};

struct Stroke {
    PenStyle style = PenStyle::kSolid;
    int32_t width = 1;  // pixels, at least 1
    Colour colour = kBlack;
};

struct Paint {
    std::optional<Stroke> stroke;
    std::optional<Colour> fill;
    // The brush kind of the fill: solid, or a hatch or dot screen (BrushPatternRows) whose set
    // pixels take the fill colour and whose clear ones the gap colour (left alone without one).
    int32_t fillPattern = kBrushSolid;
    std::optional<Colour> patternGap;
    uint8_t rop = 0xCC;
    Rect clip;  // device pixels
    const Region* clipRegion = nullptr;  // device pixels; null: clip alone limits drawing
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    virtual void Draw(const Shape& shape, const Paint& paint) = 0;
    // Text at a device point; backends without glyphs draw only the opaque background box.
    virtual void Text(Point at, std::u16string_view text, const Font& font, const Paint& paint) = 0;
    virtual void DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) = 0;
    // A state change of the device (selection, mode, bracket), for the trace device.
    virtual void Note(std::string_view event) {}
    // The pixels under the device, for block transfers; null when it has none.
    virtual PixelSurface* Pixels() { return nullptr; }
    virtual Point PixelOffset() const { return {}; }
    // The surface pixels the device may write (within Pixels()); empty when it has none.
    virtual Rect WritableBounds() const { return {}; }
};

}  // namespace plat::gfx
