/*
 * Each deleter is an empty type whose call operator names the matching cairo destroy function, so
 * a handle stays as small as a raw pointer and std::unique_ptr picks the right function by type.
 * Null handles never reach a deleter. Most of these destroy calls drop one reference, so a handle
 * must be given a reference of its own: a pointer that cairo merely lends has to be referenced
 * first.
 */
#pragma once
// Owning handles of cairo objects: destroyed however the scope that made them ends.

#include <cairo.h>

#include <memory>

namespace plat::gfx {

struct CairoContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
struct CairoScaledFontDeleter {
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};
struct CairoFontOptionsDeleter {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct CairoPathDeleter {
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};

using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoPath = std::unique_ptr<cairo_path_t, CairoPathDeleter>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;
using CairoScaledFont = std::unique_ptr<cairo_scaled_font_t, CairoScaledFontDeleter>;
using CairoFontOptions = std::unique_ptr<cairo_font_options_t, CairoFontOptionsDeleter>;

}  // namespace plat::gfx
