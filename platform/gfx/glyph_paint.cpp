#include "platform/gfx/glyph_paint.h"

#include <cmath>

#include "platform/gfx/glyph_face.h"

namespace plat::gfx {

namespace {

// The largest em a glyph is drawn at, in device pixels along either axis of the font matrix:
// far beyond any page, and well inside cairo's fixed-point range (a PDF whose font was scaled
// past it loses the whole page when it is finished).
constexpr double kMaxEmPixels = 1 << 16;

CairoScaledFont BatchScaledFont(const GlyphBatch& batch) {
    const cairo_matrix_t& m = batch.matrix;
    if (!(std::hypot(m.xx, m.yx) <= kMaxEmPixels && std::hypot(m.xy, m.yy) <= kMaxEmPixels)) return nullptr;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    const CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
    CairoScaledFont font(cairo_scaled_font_create(batch.face->CairoFace(), &batch.matrix, &identity, options.get()));
    if (cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return font;
}

bool SameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

}  // namespace

cairo_scaled_font_t* BatchFontCache::For(const GlyphBatch& batch) {
    // A font that a glyph put in an error state is made again (or refused), never handed on.
    const bool failed = font_ && cairo_scaled_font_status(font_.get()) != CAIRO_STATUS_SUCCESS;
    if (failed || face_ != batch.face->CairoFace() || !SameMatrix(matrix_, batch.matrix)) {
        font_ = BatchScaledFont(batch);
        face_ = batch.face->CairoFace();
        matrix_ = batch.matrix;
    }
    return font_.get();
}

Rect GlyphBounds(const GlyphBatch& batch, BatchFontCache& fonts) {
    if (!batch.face || batch.glyphs.empty()) return {};
    cairo_scaled_font_t* font = fonts.For(batch);
    if (!font) return {};
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(font, batch.glyphs.data(), static_cast<int>(batch.glyphs.size()), &extents);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS || extents.width <= 0 || extents.height <= 0) return {};
    // The extents are relative to the first glyph's origin.
    extents.x_bearing += batch.glyphs.front().x;
    extents.y_bearing += batch.glyphs.front().y;
    constexpr double kLimit = 1 << 30;
    const auto clamp = [](double v) { return static_cast<int32_t>(std::fmax(-kLimit, std::fmin(kLimit, v))); };
    return {clamp(std::floor(extents.x_bearing) - 2), clamp(std::floor(extents.y_bearing) - 2),
            clamp(std::ceil(extents.x_bearing + extents.width) + 2),
            clamp(std::ceil(extents.y_bearing + extents.height) + 2)};
}

void PaintGlyphs(cairo_t* cr, const GlyphBatch& batch, BatchFontCache& fonts) {
    if (!batch.face || batch.glyphs.empty()) return;
    cairo_scaled_font_t* font = fonts.For(batch);
    if (!font) return;
    cairo_set_scaled_font(cr, font);
    const int count = static_cast<int>(batch.glyphs.size());
    if (batch.outlineKind != 0) {
        cairo_glyph_path(cr, batch.glyphs.data(), count);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        return;
    }
    // The text and clusters cost cairo a check and a copy of each, kept for the glyphs whose
    // characters it could not find again by itself.
    if (batch.textFromGlyphs) {
        cairo_show_glyphs(cr, batch.glyphs.data(), count);
        return;
    }
    cairo_show_text_glyphs(cr, batch.utf8.data(), static_cast<int>(batch.utf8.size()), batch.glyphs.data(), count,
                           batch.clusters.data(), static_cast<int>(batch.clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace plat::gfx
