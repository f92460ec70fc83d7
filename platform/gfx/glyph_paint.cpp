#include "platform/gfx/glyph_paint.h"

#include <cmath>

namespace plat::gfx {

namespace {

cairo_scaled_font_t* ScaledFont(const GlyphBatch& batch, cairo_antialias_t antialias) {
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, antialias);
    cairo_scaled_font_t* font = cairo_scaled_font_create(batch.face, &batch.matrix, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

}  // namespace

Rect GlyphBounds(const GlyphBatch& batch) {
    if (!batch.face || batch.glyphs.empty()) return {};
    cairo_scaled_font_t* font = ScaledFont(batch, CAIRO_ANTIALIAS_NONE);
    cairo_text_extents_t extents{};
    const bool ok = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS;
    if (ok) cairo_scaled_font_glyph_extents(font, batch.glyphs.data(), static_cast<int>(batch.glyphs.size()), &extents);
    cairo_scaled_font_destroy(font);
    if (!ok || extents.width <= 0 || extents.height <= 0) return {};
    // The extents are relative to the first glyph's origin.
    extents.x_bearing += batch.glyphs.front().x;
    extents.y_bearing += batch.glyphs.front().y;
    constexpr double kLimit = 1 << 30;
    const auto clamp = [](double v) { return static_cast<int32_t>(std::fmax(-kLimit, std::fmin(kLimit, v))); };
    return {clamp(std::floor(extents.x_bearing) - 2), clamp(std::floor(extents.y_bearing) - 2),
            clamp(std::ceil(extents.x_bearing + extents.width) + 2),
            clamp(std::ceil(extents.y_bearing + extents.height) + 2)};
}

void PaintGlyphs(cairo_t* cr, const GlyphBatch& batch) {
    if (!batch.face || batch.glyphs.empty()) return;
    cairo_scaled_font_t* font = ScaledFont(batch, CAIRO_ANTIALIAS_NONE);
    cairo_set_scaled_font(cr, font);
    cairo_scaled_font_destroy(font);
    const int count = static_cast<int>(batch.glyphs.size());
    if (batch.outlineKind != 0) {
        cairo_glyph_path(cr, batch.glyphs.data(), count);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        return;
    }
    cairo_show_text_glyphs(cr, batch.utf8.data(), static_cast<int>(batch.utf8.size()), batch.glyphs.data(), count,
                           batch.clusters.data(), static_cast<int>(batch.clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace plat::gfx
