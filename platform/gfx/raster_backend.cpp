/*
 * Draws shapes, text, rectangles and pictures on the part of a pixel surface that view_ names.
 * Outlines, patterns and text first become a Coverage mask, which Combine merges into the pixels;
 * plain regions and rectangles skip the mask and go through CombineRect; pictures are replayed by
 * cairo. Rectangles stay in device pixels, cut by DrawableArea, and view_.offset is added only
 * where the surface is addressed. A raster operation with one colour is reduced to two words, the
 * result for set and for clear destination bits.
 */
#include "platform/gfx/raster_backend.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/cairo_shapes.h"
#include "platform/gfx/glyph_paint.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/region.h"
#include "platform/gfx/raster_op.h"
#include "platform/util/word_packing.h"

namespace plat::gfx {

namespace {

// Widens a rectangle on all sides, stopping at the ends of the int32 range instead of wrapping.
// The guards themselves hold only for a by of 0 or more.
Rect Grown(const Rect& r, int32_t by) {
    return {r.left > INT32_MIN + by ? r.left - by : INT32_MIN, r.top > INT32_MIN + by ? r.top - by : INT32_MIN,
            r.right < INT32_MAX - by ? r.right + by : INT32_MAX, r.bottom < INT32_MAX - by ? r.bottom + by : INT32_MAX};
}

}  // namespace

// Cuts a device rectangle to the clip and to the visible part of the surface. With offset (10,
// 20), surface bounds from (10, 20) to (110, 70) are (0, 0) to (100, 50) in the device. Without a
// surface the result is empty, which is what makes Draw, Text and DrawPicture stop before they use
// it. The offset is widened before it is negated, so INT32_MIN does not overflow.
Rect RasterBackend::DrawableArea(const Rect& wanted, const Rect& clip) const {
    if (!view_.surface) return {};
    const Rect visible = view_.bounds.Intersect(view_.surface->Bounds());
    const Rect inDevice = visible.Moved(-int64_t{view_.offset.x}, -int64_t{view_.offset.y});
    return wanted.Intersect(clip).Intersect(inDevice);
}

// Applies the operation to the covered pixels inside the clip region. With a cell, only pixels
// whose pattern bit equals patternBit change, so two calls can paint the pattern and its gaps. The
// coverage must lie within the drawable area, as the surface's edges are not checked here.
void RasterBackend::Combine(const Coverage& coverage, Colour colour, uint8_t rop, const Region* clipRegion,
                            const BrushPatternRows* cell, bool patternBit) {
    const uint32_t pattern = PixelOf(colour);
    // Pattern and source are one word, so each result bit follows from the destination bit
    // alone: these are the results where it is set and where it is clear.
    const uint32_t whereSet = CombineRasterOp(rop, pattern, pattern, 0xFFFFFFFF);
    const uint32_t whereClear = CombineRasterOp(rop, pattern, pattern, 0);
    const auto run = [&](int32_t y, int32_t left, int32_t right) {
        uint32_t* pixels = view_.surface->Row(y + view_.offset.y) + (left + view_.offset.x);
        const uint8_t* covered = coverage.Row(y) + (left - coverage.area.left);
        const int32_t count = right - left;
        // Without branches, so that the loop runs on vectors: an uncovered pixel gets its own value.
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t old = pixels[i];
            // An operation that inverts the destination has whereSet 0 and whereClear all ones, so
            // an old 0x00FF00 becomes 0xFF00FF. For one that simply copies the colour both words
            // are that colour and old drops out.
            const uint32_t combined = ((old & whereSet) | (~old & whereClear)) & 0xFFFFFF;
            const bool inPattern = !cell || PatternCovers(*cell, left + i, y) == patternBit;
            // Coverage is all or nothing: from 128 of 255 a pixel is taken whole, below that it is
            // left, and no colours are blended.
            const uint32_t take = covered[i] >= 128 && inPattern ? 0xFFFFFFFF : 0;
            // With take all ones the two xors leave combined, with 0 they leave old.
            pixels[i] = old ^ ((old ^ combined) & take);
        }
    };
    // The region's rectangles come in bands from the top and spans row by row, so each span's
    // band is looked for from the first rectangle not above the previous span.
    std::vector<Rect> allowed;
    if (clipRegion) {
        Region cut(*clipRegion);
        // Cutting the region first keeps the list to rectangles that can meet the coverage.
        cut.IntersectWith(coverage.area);
        allowed = cut.Rectangles();
    }
    size_t first = 0;
    int32_t previousY = INT32_MIN;
    view_.surface->Flush();
    for (const CoverageSpan& span : coverage.spans) {
        if (!clipRegion) {
            run(span.y, span.left, span.right);
            continue;
        }
        // A span above the previous one starts the search again, as rectangles already passed may
        // apply to it.
        if (span.y < previousY) first = 0;
        previousY = span.y;
        while (first < allowed.size() && allowed[first].bottom <= span.y) ++first;
        // Walks on with its own index and leaves first where it is, since a later span in the same
        // row may need the same rectangles.
        for (size_t i = first; i < allowed.size() && allowed[i].top <= span.y; ++i) {
            const int32_t left = std::max(allowed[i].left, span.left), right = std::min(allowed[i].right, span.right);
            if (left < right) run(span.y, left, right);
        }
    }
    view_.surface->MarkDirty();
}

namespace {

// The words of a raster operation with a colour as pattern and source: the result where a
// destination bit is set, and where it is clear.
std::pair<uint32_t, uint32_t> RopWords(uint8_t rop, Colour colour) {
    const uint32_t pattern = PixelOf(colour);
    return {CombineRasterOp(rop, pattern, pattern, 0xFFFFFFFF), CombineRasterOp(rop, pattern, pattern, 0)};
}

// More pieces of a clip region than this are not walked rectangle by rectangle.
constexpr size_t kMaxClipPieces = 16;

}  // namespace

// Fetches the pixel address and stride once, so that CombineRect need not ask cairo for each row.
// The caller flushes first.
RasterBackend::Rows RasterBackend::SurfaceRows() const {
    cairo_surface_t* surface = view_.surface->Cairo();
    return {cairo_image_surface_get_data(surface), static_cast<size_t>(cairo_image_surface_get_stride(surface))};
}

// Applies the two words to each pixel of a device rectangle. It does not clip: the rectangle must
// already be cut to the drawable area, and the caller flushes before and marks dirty after.
void RasterBackend::CombineRect(const Rows& rows, const Rect& rect, uint32_t whereSet, uint32_t whereClear) {
    const int32_t x = rect.left + view_.offset.x;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        uint32_t* pixels =
            reinterpret_cast<uint32_t*>(rows.data + static_cast<size_t>(y + view_.offset.y) * rows.stride) + x;
        for (int32_t i = 0; i < rect.right - rect.left; ++i) {
            pixels[i] = ((pixels[i] & whereSet) | (~pixels[i] & whereClear)) & 0xFFFFFF;
        }
    }
}

void RasterBackend::FillRegion(const Region& region, const Rect& area, Colour colour, uint8_t rop,
                               const Region* clipRegion) {
    Region cut(region);
    cut.IntersectWith(area);
    if (clipRegion) {
        Region inside;
        // Both regions are intersected into a new one, so the rectangles below lie inside the
        // shape, the area and the clip together. A false result ends the fill before a pixel is
        // touched.
        if (!CombineRegions(cut, *clipRegion, RegionCombine::kAnd, inside)) return;
        cut = std::move(inside);
    }
    const auto [whereSet, whereClear] = RopWords(rop, colour);
    view_.surface->Flush();
    const Rows rows = SurfaceRows();
    for (const Rect& r : cut.Rectangles()) CombineRect(rows, r, whereSet, whereClear);
    view_.surface->MarkDirty();
}

void RasterBackend::FillRects(std::span<const Rect> rects, const Paint& paint) {
    if (!paint.fill || !view_.surface) return;
    std::vector<Rect> pieces;
    if (paint.clipRegion) {
        Region cut(*paint.clipRegion);
        // The surface's bounds moved into device pixels serve as the widest rectangle that could
        // be wanted, leaving the visible area inside the clip.
        cut.IntersectWith(DrawableArea(view_.surface->Bounds().Moved(-int64_t{view_.offset.x}, -int64_t{view_.offset.y}),
                                       paint.clip));
        pieces = cut.Rectangles();
        // Must return here: further down an empty list stands for no clip region, and the
        // rectangles would be filled unclipped.
        if (pieces.empty()) return;
        if (pieces.size() > kMaxClipPieces) {
            // The base class takes over for a finely cut clip region. Nothing has been drawn yet,
            // so no pixel is combined twice.
            DrawBackend::FillRects(rects, paint);
            return;
        }
    }
    const auto [whereSet, whereClear] = RopWords(paint.rop, *paint.fill);
    view_.surface->Flush();
    const Rows rows = SurfaceRows();
    for (const Rect& rect : rects) {
        // The rectangles are combined one after another and not merged, so where two overlap the
        // operation runs twice; an inverting one brings back the old pixels there.
        const Rect area = DrawableArea(rect.Normalised(), paint.clip);
        if (area.IsEmpty()) continue;
        if (pieces.empty()) {
            CombineRect(rows, area, whereSet, whereClear);
            continue;
        }
        for (const Rect& piece : pieces) {
            const Rect part = area.Intersect(piece);
            if (!part.IsEmpty()) CombineRect(rows, part, whereSet, whereClear);
        }
    }
    view_.surface->MarkDirty();
}

void RasterBackend::Draw(const Shape& shape, const Paint& paint) {
    const int32_t strokeWidth = paint.stroke ? paint.stroke->width : 0;
    // A stroke reaches beyond the shape's own bounds, so the area grows by its full width before
    // it is clipped.
    const Rect area = DrawableArea(Grown(shape.Bounds(), strokeWidth), paint.clip);
    if (area.IsEmpty()) return;
    if (paint.fill && shape.kind == Shape::Kind::kRegion && shape.region && paint.fillPattern == kBrushSolid) {
        // A region fills its rectangles' pixels exactly: no mask to render.
        FillRegion(*shape.region, area, *paint.fill, paint.rop, paint.clipRegion);
    } else if (paint.fill) {
        const Coverage fill = RenderCoverage(shape, nullptr, area);
        const auto pattern = BrushPatternOf(paint.fillPattern);
        Combine(fill, *paint.fill, paint.rop, paint.clipRegion, pattern ? &*pattern : nullptr, true);
        // Uses the same coverage again with the opposite pattern bit, so each covered pixel takes
        // one of the two colours. Without a gap colour the gaps keep what was there.
        if (pattern && paint.patternGap) Combine(fill, *paint.patternGap, paint.rop, paint.clipRegion, &*pattern, false);
    }
    // The stroke comes after the fill and so acts on the filled pixels where they overlap.
    if (paint.stroke)
        Combine(RenderCoverage(shape, &*paint.stroke, area), paint.stroke->colour, paint.rop, paint.clipRegion);
}

void RasterBackend::Text(const GlyphBatch& batch, const Paint& paint) {
    const Rect area = DrawableArea(GlyphBounds(batch, fonts_), paint.clip);
    if (area.IsEmpty() || int64_t{area.Width()} * area.Height() > kMaxSurfacePixels) return;
    const int width = static_cast<int>(area.Width()), height = static_cast<int>(area.Height());
    Coverage coverage;
    coverage.area = area;
    coverage.stride = static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_A8, width));
    // The parentheses zero the mask, so pixels no glyph touches count as uncovered. A mask that
    // cannot be allocated drops the text instead of throwing.
    coverage.mask.reset(new (std::nothrow) uint8_t[coverage.stride * static_cast<size_t>(height)]());
    if (!coverage.mask) return;
    const auto draw = [&](cairo_surface_t* surface, double level) {
        const CairoContext context(cairo_create(surface));
        // Moves the area's top-left corner to the mask's pixel (0, 0).
        cairo_translate(context.get(), -static_cast<double>(area.left), -static_cast<double>(area.top));
        cairo_set_source_rgb(context.get(), level, level, level);
        PaintGlyphs(context.get(), batch, fonts_);
        cairo_surface_flush(surface);
    };
    if (batch.outlineKind != 0) {
        const CairoSurface mask(cairo_image_surface_create_for_data(coverage.mask.get(), CAIRO_FORMAT_A8, width, height,
                                                                    static_cast<int>(coverage.stride)));
        // An A8 surface keeps only alpha, so the level does not matter. Cairo writes straight into
        // coverage.mask, and draw flushes it before Combine reads it.
        draw(mask.get(), 0);
    } else {
        // Whole-or-nothing glyphs are drawn white on black pixels, which pixman does directly
        // (into an alpha mask it goes its general way, glyph by glyph); the blue of each pixel is
        // then its coverage.
        const CairoSurface pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return;
        draw(pixels.get(), 1);
        const uint8_t* data = cairo_image_surface_get_data(pixels.get());
        const auto pixelStride = static_cast<size_t>(cairo_image_surface_get_stride(pixels.get()));
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * pixelStride);
            uint8_t* out = coverage.mask.get() + static_cast<size_t>(y) * coverage.stride;
            for (int x = 0; x < width; ++x) out[x] = ByteOf(row[x], 0);
        }
    }
    // The glyphs' own spans are not known, so each row is given whole and the mask alone decides
    // which pixels change.
    coverage.spans = WholeRowSpans(area);
    Combine(coverage, batch.colour, paint.rop, paint.clipRegion);
}

void RasterBackend::DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) {
    const Rect area = DrawableArea(target.Normalised(), clip);
    if (area.IsEmpty()) return;
    const CairoContext context(cairo_create(view_.surface->Cairo()));
    cairo_t* cr = context.get();
    const Rect onSurface = area.Moved(view_.offset.x, view_.offset.y);
    cairo_rectangle(cr, onSurface.left, onSurface.top, static_cast<double>(onSurface.Width()),
                    static_cast<double>(onSurface.Height()));
    cairo_clip(cr);
    // The clip is the visible part, but the picture gets the whole target: passing the cut area
    // would squeeze the full picture into it.
    picture.PaintInto(cr, target.Normalised().Moved(view_.offset.x, view_.offset.y));
}

}  // namespace plat::gfx
