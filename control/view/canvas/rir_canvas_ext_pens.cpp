// The canvas's extended-pen operations: selections on their own stack, lines, curve lists and
// four-pen rectangles, all on the library path and, with a device context attached, only when
// forced.
#include "control/view/canvas/rir_canvas.h"

namespace vlk {

namespace gfx = plat::gfx;

int32_t CRirCanvas::SelectExtPen(const CRirExtPen& pen, bool forced) {
    if (!device_ || ToContext(forced)) return Report(false);
    return SelectMade(*device_, device_->CreateExtPen(pen.ToGfx()), extPens_);
}

int32_t CRirCanvas::PopExtPen(bool forced) {
    if (!device_ || ToContext(forced)) return Report(false);
    return PopSelection(*device_, extPens_);
}

int32_t CRirCanvas::DrawExtPenLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool forced) {
    if (!device_ || ToContext(forced)) return Report(false);
    return Report(device_->DrawExtPenLine({x0, y0}, {x1, y1}));
}

int32_t CRirCanvas::DrawExtPenCurveList(std::span<const gfx::Point> points, int32_t mode, bool forced) {
    if (!device_ || ToContext(forced)) return Report(false);
    return Report(device_->DrawExtPenCurveList(points, mode));
}

int32_t CRirCanvas::DrawRuledRect(const gfx::Rect& rect, const CRirExtPen& a, const CRirExtPen& b,
                                  const CRirExtPen& c, const CRirExtPen& d, int32_t kind, bool forced) {
    if (!device_ || ToContext(forced)) return Report(false);
    std::array<gfx::ObjectHandle, 4> handles{};
    const CRirExtPen* sides[4] = {&a, &b, &c, &d};
    bool ok = true;
    for (size_t i = 0; i < handles.size() && ok; ++i) {
        handles[i] = device_->CreateExtPen(sides[i]->ToGfx());
        ok = handles[i] != 0;
    }
    ok = ok && device_->DrawRuledRect(rect, handles, kind);
    for (const gfx::ObjectHandle handle : handles)
        if (handle) (void)device_->DeleteObject(handle);  // never selected: always deletable
    return Report(ok);
}

}  // namespace vlk
