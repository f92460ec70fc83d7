#pragma once
// Glyph batches on cairo: the scaled font of a batch, the device pixels its glyphs can touch,
// and the glyphs added to a context as text (fill) or as outlines (stroke).

#include <cairo.h>

#include "platform/gfx/draw_backend.h"

namespace plat::gfx {

// The pixels the batch's glyphs can cover (grown by a pixel for outlines); empty when the batch
// has no glyphs or its font cannot be made.
Rect GlyphBounds(const GlyphBatch& batch);

// Draws the batch on cr in its current source: the glyphs with their text (a PDF keeps it), or
// their outlines for an outlined batch. Nothing when cairo cannot scale the face by the batch's
// matrix; cr is never left in an error state by the font.
void PaintGlyphs(cairo_t* cr, const GlyphBatch& batch);

}  // namespace plat::gfx
