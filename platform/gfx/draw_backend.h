#pragma once
// What a device hands to the surface under it: shapes in device pixels with the paint they are
// drawn with. Backends: raster (RGB24 pixels), vector (recorded pictures), PDF pages, trace.

#include <cairo.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/geometry.h"

namespace plat::gfx {

class GlyphFace;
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

// Glyphs of one face drawn with one font matrix (size, stretch and turn, device pixels), at
// device positions. The text and its clusters tell a PDF which characters the glyphs show.
struct GlyphBatch {
    const GlyphFace* face = nullptr;
    cairo_matrix_t matrix{};
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;  // one a glyph
    // Every glyph is found again from its character through the face's character map, so a PDF
    // reads the text back from the glyphs without the text and clusters written with them.
    bool textFromGlyphs = false;
    Colour colour = kBlack;
    // Outline kind not 0: only the glyphs' outlines are drawn, one pixel wide.
    int32_t outlineKind = 0;
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    virtual void Draw(const Shape& shape, const Paint& paint) = 0;
    // The rectangles filled with the paint's solid fill, where they overlap as often as they
    // overlap: callers keep to modes whose result does not depend on what lies below. By
    // default the region of their union.
    virtual void FillRects(std::span<const Rect> rects, const Paint& paint);
    // Glyphs; the paint's rop and clip apply, its stroke and fill do not.
    virtual void Text(const GlyphBatch& batch, const Paint& paint) = 0;
    virtual void DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) = 0;
    // A state change of the device (selection, mode, bracket), for the trace device.
    virtual void Note(std::string_view event) {}
    // A comment record (bytes that draw nothing): a recording keeps it with its picture; the
    // trace device logs it; other surfaces drop it.
    virtual void Comment(std::string_view /*data*/) {}
    // The pixels under the device, for block transfers; null when it has none.
    virtual PixelSurface* Pixels() { return nullptr; }
    virtual Point PixelOffset() const { return {}; }
    // The surface pixels the device may write (within Pixels()); empty when it has none.
    virtual Rect WritableBounds() const { return {}; }
};

}  // namespace plat::gfx
