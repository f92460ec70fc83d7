#pragma once
// Draws a PDF page: shapes, glyphs and pictures become the page's content stream, in device
// pixels (the page's matrix maps them to points). As on any vector surface, a raster operation
// is applied to the colour as if over white paper, and one that only reads the paper draws nothing.

#include <optional>
#include <string>

#include "platform/gfx/draw_backend.h"
#include "platform/gfx/glyph_paint.h"
#include "platform/gfx/pdf/pdf_resources.h"
#include "platform/gfx/pdf/pdf_text.h"

namespace plat::gfx::pdf {

class PdfBackend final : public DrawBackend {
public:
    // Appends to content (the page's stream) for a page of the given size in dots; the resources
    // gather the fonts, patterns and images the page uses.
    PdfBackend(std::string& content, PdfResources& resources, double pointsPerDot, Size page);
    ~PdfBackend() override;
    PdfBackend(const PdfBackend&) = delete;
    PdfBackend& operator=(const PdfBackend&) = delete;

    void Draw(const Shape& shape, const Paint& paint) override;
    void Text(const GlyphBatch& batch, const Paint& paint) override;
    void DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) override;

private:
    // Saves the state and clips to the rectangle and, when given, the region (not empty).
    void BeginClipped(const Rect& clip, const Region* region);
    // Puts back the state saved for the text runs' clip, if one is kept.
    void EndTextClip();
    // Puts back the state last saved.
    void Restore();
    void FillPatterned(const Shape& shape, const BrushPatternRows& rows, std::optional<Colour> colour,
                       std::optional<Colour> gap);
    // The glyphs of a face that cannot be embedded, as filled (or stroked) paths.
    void GlyphOutlines(const GlyphBatch& batch);

    std::string& out_;
    PdfResources& resources_;
    double pointsPerDot_;
    Size page_;
    BatchFontCache fonts_;  // for glyphs drawn as paths
    // The clip rectangle the text runs draw in: its state stays saved while run after run has the
    // same one (the lines of a page mostly do), and is put back before any other drawing.
    std::optional<Rect> textClip_;
    TextState text_;  // what the current state holds for text
};

}  // namespace plat::gfx::pdf
