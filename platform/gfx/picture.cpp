/*
 * Replays a recorded cairo surface into a rectangle: clips to the target, moves the origin to its
 * corner and scales the extent's size to the target's.
 */
#include "platform/gfx/picture.h"

namespace plat::gfx {

Picture::Picture(cairo_surface_t* recording, const Rect& extent, int32_t kind)
    : recording_(recording), extent_(extent), kind_(kind) {}

Picture::~Picture() { cairo_surface_destroy(recording_); }

void Picture::PaintInto(cairo_t* cr, const Rect& target) const {
    const Rect t = target.Normalised();
    if (t.IsEmpty() || extent_.IsEmpty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, t.left, t.top, static_cast<double>(t.Width()), static_cast<double>(t.Height()));
    cairo_clip(cr);
    cairo_translate(cr, t.left, t.top);
    cairo_scale(cr, static_cast<double>(t.Width()) / static_cast<double>(extent_.Width()),
                static_cast<double>(t.Height()) / static_cast<double>(extent_.Height()));
    // The scale is already set, so these offsets count in extent units. Multiplying by -1.0
    // negates as a double, which cannot overflow at INT32_MIN.
    cairo_set_source_surface(cr, recording_, -double{1.0} * extent_.left, -double{1.0} * extent_.top);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace plat::gfx
