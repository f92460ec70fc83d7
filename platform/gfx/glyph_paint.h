#pragma once
// Glyph batches on cairo: the scaled font of a batch, the device pixels its glyphs can touch,
// and the glyphs added to a context as text (fill) or as outlines (stroke).

#include <cairo.h>

#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/draw_backend.h"

namespace plat::gfx {

// The scaled font of the batches drawn one after another: made again only when a batch's face or
// matrix differs from the last one's (the lines of a page mostly share one), since making it
// takes cairo's font map lock and hashes the face, matrix and options.
class BatchFontCache {
public:
    // The batch's font; null when the batch's matrix is too large or cannot be inverted, or cairo
    // cannot scale the face by it, so that no context or surface is put in cairo's error state.
    cairo_scaled_font_t* For(const GlyphBatch& batch);

private:
    cairo_font_face_t* face_ = nullptr;
    cairo_matrix_t matrix_{};
    CairoScaledFont font_;
};

// The pixels the batch's glyphs can cover (grown by a pixel for outlines); empty when the batch
// has no glyphs or its font cannot be made.
Rect GlyphBounds(const GlyphBatch& batch, BatchFontCache& fonts);

// Draws the batch on cr in its current source: the glyphs with their text (a PDF keeps it), or
// their outlines for an outlined batch. Nothing when cairo cannot scale the face by the batch's
// matrix; cr is never left in an error state by the font.
void PaintGlyphs(cairo_t* cr, const GlyphBatch& batch, BatchFontCache& fonts);

}  // namespace plat::gfx
