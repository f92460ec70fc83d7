#pragma once
// Draws into RGB24 pixels: every shape is rendered to a coverage mask and combined with the
// destination by the raster operation, pixel word by pixel word, over the mask's spans only.

#include "platform/gfx/cairo_shapes.h"
#include "platform/gfx/draw_backend.h"
#include "platform/gfx/ext_pen_styles.h"
#include "platform/gfx/glyph_paint.h"
#include "platform/gfx/pixel_surface.h"

namespace plat::gfx {

class RasterBackend final : public DrawBackend {
public:
    explicit RasterBackend(SurfaceView view) : view_(view) {}

    void Draw(const Shape& shape, const Paint& paint) override;
    // Each rectangle's pixels combined straight away, cut to the clip and the clip region.
    void FillRects(std::span<const Rect> rects, const Paint& paint) override;
    void Text(const GlyphBatch& batch, const Paint& paint) override;
    void DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) override;
    PixelSurface* Pixels() override { return view_.surface; }
    Point PixelOffset() const override { return view_.offset; }
    Rect WritableBounds() const override {
        return view_.surface ? view_.bounds.Intersect(view_.surface->Bounds()) : Rect{};
    }

private:
    // The device pixels that a drawing cut to clip may touch on the view.
    Rect DrawableArea(const Rect& wanted, const Rect& clip) const;
    // Combines the covered pixels; with a clip region only those inside it; with a brush
    // cell only those whose cell bit equals patternBit.
    void Combine(const Coverage& coverage, Colour colour, uint8_t rop, const Region* clipRegion,
                 const BrushPatternRows* cell = nullptr, bool patternBit = true);
    // Combines every pixel of the region within area (and the clip region) with the colour.
    void FillRegion(const Region& region, const Rect& area, Colour colour, uint8_t rop, const Region* clipRegion);
    // The surface's pixel rows, found once for many rectangles (after a Flush).
    struct Rows {
        uint8_t* data;
        size_t stride;
    };
    Rows SurfaceRows() const;
    // Combines every pixel of the rectangle (device pixels on the view) by the two words of a
    // raster operation: the result where a destination bit is set and where it is clear.
    void CombineRect(const Rows& rows, const Rect& rect, uint32_t whereSet, uint32_t whereClear);

    SurfaceView view_;
    BatchFontCache fonts_;
};

}  // namespace plat::gfx
