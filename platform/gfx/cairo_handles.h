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
struct CairoPathDeleter {
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};

using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoPath = std::unique_ptr<cairo_path_t, CairoPathDeleter>;

}  // namespace plat::gfx
