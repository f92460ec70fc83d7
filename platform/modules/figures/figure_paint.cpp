#include "platform/modules/figures/figure_paint.h"

#include <algorithm>

#include "platform/gfx/gdi_objects.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/modules/figures/figure_pages.h"

namespace plat {

namespace {

// A library position as a document position, held to 32 bits.
int32_t ToDocument(int32_t library) {
    const int64_t document = (int64_t{library} + 16384) * 5 / 2;
    return static_cast<int32_t>(std::clamp<int64_t>(document, INT32_MIN, INT32_MAX - 1));
}

// Selects `handle` for the scope and deletes it afterwards.
class SelectedObject {
public:
    SelectedObject(gfx::Device& device, gfx::ObjectHandle handle)
        : device_(device), handle_(handle), previous_(handle != 0 ? device.SelectObject(handle) : 0) {}
    ~SelectedObject() {
        if (previous_ != 0) static_cast<void>(device_.SelectObject(previous_));
        if (handle_ != 0) static_cast<void>(device_.DeleteObject(handle_));
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    bool Ok() const { return previous_ != 0; }

private:
    gfx::Device& device_;
    gfx::ObjectHandle handle_;
    gfx::ObjectHandle previous_;
};

}  // namespace

bool PaintFigure(gfx::Device& device, std::span<const uint8_t> figure) {
    const FigureRegion region = ReadFigureRegion(figure);
    // The region is inclusive; the rectangle's right and bottom are not.
    const gfx::Rect box = gfx::Rect{ToDocument(region.left), ToDocument(region.top), ToDocument(region.right) + 1,
                                    ToDocument(region.bottom) + 1}
                              .Normalised();
    const SelectedObject pen(device, device.CreatePen(gfx::Pen{gfx::PenStyle::kSolid, kFigurePenWidth, kFigureInk}));
    const SelectedObject brush(device, device.CreateBrush(gfx::Brush{true, gfx::kWhite, gfx::kBrushSolid}));
    if (!pen.Ok() || !brush.Ok()) return false;
    switch (FigureType(figure)) {
    case kFigureTypeLine: return device.DrawLine({box.left, box.top}, {box.right - 1, box.bottom - 1});
    case kFigureTypeEllipse: return device.DrawEllipse(box);
    default: return device.DrawRectangle(box);
    }
}

}  // namespace plat
