#pragma once
// A recorded picture: the drawing of a picture device, replayed into any rectangle.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"

namespace plat::gfx {

class Picture {
public:
    // Takes over one reference of a recording surface whose drawing covers extent.
    Picture(cairo_surface_t* recording, const Rect& extent, int32_t kind);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    const Rect& Extent() const { return extent_; }
    int32_t Kind() const { return kind_; }
    // The comment records drawn into the picture, in order, each as its bytes.
    const std::vector<std::string>& Comments() const { return comments_; }
    void SetComments(std::vector<std::string> comments) { comments_ = std::move(comments); }

    // Replays the picture on cr, stretched from its extent into target (cr's coordinates).
    void PaintInto(cairo_t* cr, const Rect& target) const;

private:
    cairo_surface_t* recording_;
    Rect extent_;
    int32_t kind_;
    std::vector<std::string> comments_;
};

}  // namespace plat::gfx
