#pragma once
// Glyph batches as PDF text objects: the batch's matrix as the text matrix (font size 1), glyph
// ids as two-byte codes, and a position adjustment only where a glyph does not stand where the
// previous glyph's advance leaves it; a glyph off the line starts a new one. Synthetic bold
// fills and strokes the glyphs, synthetic italic slants the matrix, outlined batches stroke
// one pixel wide.

#include <optional>
#include <string>

#include "platform/gfx/draw_backend.h"
#include "platform/gfx/pdf/pdf_fonts.h"

namespace plat::gfx::pdf {

// The font and fill colour that the graphics state holds for text, so that a batch sets only
// what differs from the batch before; forgotten (reset) whenever the state is saved or restored.
struct TextState {
    int32_t font = 0;  // the font's number; 0: not known
    std::optional<Colour> fill;
};

// Appends the batch (its face's font, embeddable) in the colour; nothing when its matrix cannot
// be inverted or is beyond the largest em drawn.
void AppendGlyphText(std::string& out, const GlyphBatch& batch, PdfFont& font, Colour colour, TextState& state);

}  // namespace plat::gfx::pdf
