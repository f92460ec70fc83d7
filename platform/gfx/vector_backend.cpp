/*
 * Paints shapes, glyph runs and pictures into a cairo context, each inside a saved state that is
 * clipped first and restored afterwards. Text is the exception: it leaves its clip in force after
 * a run so that the next run with the same rectangle can reuse it. Draw, DrawPicture and the
 * destructor therefore drop that clip before anything else, which keeps cairo's saves and restores
 * in pairs. Colours pass through ColourOnPaper with the paint's raster operation, and one that
 * comes back empty is skipped.
 */
#include "platform/gfx/vector_backend.h"

#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/cairo_shapes.h"
#include "platform/gfx/ext_pen_styles.h"
#include "platform/gfx/glyph_paint.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/raster_op.h"

namespace plat::gfx {

namespace {

void SetColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

// The brush cell as a repeating mask fixed to device pixel (0, 0); null when it cannot be made.
CairoPattern PatternMask(const BrushPatternRows& rows) {
    const CairoSurface cell(cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8));
    // Cairo reports a failed creation through an error object instead of null, so the status has
    // to be asked.
    if (cairo_surface_status(cell.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(cell.get());
    unsigned char* data = cairo_image_surface_get_data(cell.get());
    // Cairo chooses the row length, which may exceed the 8 bytes in use, so rows are reached
    // through the stride.
    const int stride = cairo_image_surface_get_stride(cell.get());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) data[y * stride + x] = PatternCovers(rows, x, y) ? 255 : 0;
    cairo_surface_mark_dirty(cell.get());
    // The pattern takes its own reference to the surface, so the mask outlives the local handle.
    CairoPattern mask(cairo_pattern_create_for_surface(cell.get()));
    if (cairo_pattern_status(mask.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_pattern_set_extend(mask.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(mask.get(), CAIRO_FILTER_NEAREST);
    return mask;
}

// Fills the shape with a hatch or dot screen: the gap colour first where there is one.
void FillPatterned(cairo_t* cr, const Shape& shape, const BrushPatternRows& rows, std::optional<Colour> colour,
                   std::optional<Colour> gap) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    AddFillPath(cr, shape);
    // The shape becomes the clip, so the paint and mask below need no path of their own; the
    // restore at the end widens the clip again.
    cairo_clip(cr);
    if (gap) {
        SetColour(cr, *gap);
        cairo_paint(cr);
    }
    if (colour) {
        if (const CairoPattern mask = PatternMask(rows)) {
            SetColour(cr, *colour);
            cairo_mask(cr, mask.get());
        }
    }
    cairo_restore(cr);
}

}  // namespace

VectorBackend::VectorBackend(cairo_t* cr) : cr_(cairo_reference(cr)) {}

VectorBackend::~VectorBackend() {
    EndTextClip();
    cairo_destroy(cr_);
}

void VectorBackend::EndTextClip() {
    if (!textClip_) return;
    cairo_restore(cr_);
    textClip_.reset();
}

void VectorBackend::BeginClipped(const Rect& clip, const Region* region) {
    cairo_save(cr_);
    cairo_rectangle(cr_, clip.left, clip.top, static_cast<double>(clip.Width()), static_cast<double>(clip.Height()));
    cairo_clip(cr_);
    if (!region) return;
    // cairo_clip has emptied the path, so these rectangles form a new one and the second clip
    // intersects the first. A region without rectangles leaves nothing to draw in.
    for (const Rect& r : region->Rectangles())
        cairo_rectangle(cr_, r.left, r.top, static_cast<double>(r.Width()), static_cast<double>(r.Height()));
    cairo_clip(cr_);
}

void VectorBackend::Draw(const Shape& shape, const Paint& paint) {
    EndTextClip();
    if (paint.clip.IsEmpty()) return;
    BeginClipped(paint.clip, paint.clipRegion);
    const auto pattern = paint.fill ? BrushPatternOf(paint.fillPattern) : std::nullopt;
    if (pattern) {
        const auto gap = paint.patternGap ? ColourOnPaper(*paint.patternGap, paint.rop) : std::nullopt;
        FillPatterned(cr_, shape, *pattern, ColourOnPaper(*paint.fill, paint.rop), gap);
    } else if (paint.fill) {
        if (const auto colour = ColourOnPaper(*paint.fill, paint.rop)) {
            SetColour(cr_, *colour);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
            AddFillPath(cr_, shape);
            cairo_fill(cr_);
        }
    }
    if (paint.stroke) {
        if (const auto colour = ColourOnPaper(paint.stroke->colour, paint.rop)) {
            SetColour(cr_, *colour);
            AddStrokePath(cr_, shape, *paint.stroke);
            cairo_stroke(cr_);
        }
    }
    cairo_restore(cr_);
}

void VectorBackend::Text(const GlyphBatch& batch, const Paint& paint) {
    if (paint.clip.IsEmpty()) return;
    const auto colour = ColourOnPaper(batch.colour, paint.rop);
    if (!colour) return;
    // A kept clip is reused when the rectangle is equal; an empty textClip_ differs from any
    // rectangle. A region is not remembered, so a run with one gets its own state and restores it
    // at once.
    if (paint.clipRegion || textClip_ != paint.clip) {
        EndTextClip();
        BeginClipped(paint.clip, paint.clipRegion);
    }
    SetColour(cr_, *colour);
    PaintGlyphs(cr_, batch, fonts_);
    if (paint.clipRegion) {
        cairo_restore(cr_);
    } else {
        textClip_ = paint.clip;
    }
}

void VectorBackend::DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) {
    EndTextClip();
    if (clip.IsEmpty()) return;
    BeginClipped(clip, nullptr);
    picture.PaintInto(cr_, target);
    cairo_restore(cr_);
}

}  // namespace plat::gfx
