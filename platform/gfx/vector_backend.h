#pragma once
// Draws on a vector surface (a picture recording): shapes become cairo paths. Vector
// surfaces cannot combine bits with what lies under them, so a raster operation is applied
// to the colour as if over white paper, and one that only reads the destination draws nothing.

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/draw_backend.h"
#include "platform/gfx/glyph_paint.h"
#include "platform/gfx/region.h"

namespace plat::gfx {

class VectorBackend final : public DrawBackend {
public:
    // Draws through cr (one reference taken), whose user space is device pixels.
    explicit VectorBackend(cairo_t* cr);
    ~VectorBackend() override;
    VectorBackend(const VectorBackend&) = delete;
    VectorBackend& operator=(const VectorBackend&) = delete;

    void Draw(const Shape& shape, const Paint& paint) override;
    void Text(const GlyphBatch& batch, const Paint& paint) override;
    void DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) override;
    void Comment(std::string_view data) override { comments_.emplace_back(data); }
    // The comments recorded so far, in order; the backend keeps none afterwards.
    std::vector<std::string> TakeComments() { return std::move(comments_); }

private:
    // Saves the state and clips to the rectangle and, when given, the region.
    void BeginClipped(const Rect& clip, const Region* region);
    // Puts back the state saved for the text runs' clip, if one is kept.
    void EndTextClip();
    cairo_t* cr_;
    BatchFontCache fonts_;
    // The clip rectangle the text runs draw in: its state stays saved while run after run has the
    // same one (the lines of a page mostly do), and is put back before any other drawing.
    std::optional<Rect> textClip_;
    std::vector<std::string> comments_;
};

}  // namespace plat::gfx
