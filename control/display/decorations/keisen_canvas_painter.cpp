/*
 * Draws ruled lines and boxes through a canvas and its device. Pens and brushes are selected on
 * the canvas, and two stacks remember whether each selection worked, so pushes and pops must be
 * paired. Boxes bypass that selection and use four temporary device pens.
 */
#include "control/display/decorations/keisen_canvas_painter.h"

#include <array>

#include "control/display/decorations/keisen_cells.h"
#include "control/display/prn_canvas.h"
#include "control/display/rir_canvas.h"
#include "platform/gfx/device.h"

namespace vlk {

namespace {

// The reference colour a screen ruled line is mixed with, and how much.
constexpr uint32_t kScreenReference = 0xFFFFFF;
constexpr int32_t kScreenMix = 60;

plat::gfx::ExtPen ExtPenOf(const KeisenPen& pen) {
    plat::gfx::ExtPen made;
    made.kind = KeisenPenFactor(pen.kind) != 0 ? pen.kind : 0;
    // The factor counts sixteenths, so width 10 with factor 24 gives 240 / 16 = 15; the 64-bit
    // product cannot overflow, and the division drops fractions. A factor of 0 yields kind 0 and
    // width 0.
    made.width = static_cast<int32_t>(int64_t{pen.width} * KeisenPenFactor(pen.kind) / 16);
    made.colour = pen.colour;
    return made;
}

}  // namespace

// A failed selection is still recorded, as false, so that the matching PopPen does not take an
// outer pen off the canvas.
void CKeisenCanvasPainter::PushPen(const KeisenPen& pen) { pens_.push_back(canvas_.SelectExtPen(ExtPenOf(pen)) != 0); }

void CKeisenCanvasPainter::PopPen() {
    if (pens_.empty()) return;
    if (pens_.back()) static_cast<void>(canvas_.PopExtPen());
    pens_.pop_back();
}

void CKeisenCanvasPainter::Line(plat::gfx::Point from, plat::gfx::Point to) {
    plat::gfx::Device* device = canvas_.GetDevice();
    if (device != nullptr) static_cast<void>(device->DrawExtPenLine(from, to));
}

void CKeisenCanvasPainter::RuledRect(const plat::gfx::Rect& rect, const KeisenRectPens& pens, int32_t /*kind*/) {
    plat::gfx::Device* device = canvas_.GetDevice();
    if (device == nullptr) return;
    std::array<plat::gfx::ExtPen, 4> sides;
    for (size_t i = 0; i < 4; ++i) sides[i] = ExtPenOf(pens.sides[i]);
    // Corner k joins the end of side k with the start of side k + 1 when both draw.
    for (size_t k = 0; k < 4; ++k) {
        plat::gfx::ExtPen& a = sides[k];
        plat::gfx::ExtPen& b = sides[(k + 1) % 4];
        const int32_t join = a.kind != 0 && b.kind != 0 ? pens.joins[k] : 0;
        a.endJoin = join;
        b.startJoin = join;
    }
    std::array<plat::gfx::ObjectHandle, 4> handles{};
    bool made = true;
    for (size_t i = 0; i < 4; ++i) {
        handles[i] = device->CreateExtPen(sides[i]);
        made = made && handles[i] != 0;
    }
    // The box is drawn only with all four pens; if one could not be made, nothing is drawn, and
    // the loop below still deletes those that were.
    if (made) static_cast<void>(device->DrawRuledRect(rect, handles));
    for (plat::gfx::ObjectHandle handle : handles) {
        if (handle != 0) static_cast<void>(device->DeleteObject(handle));
    }
}

void CKeisenCanvasPainter::PushBrush(int32_t /*style*/, uint32_t colour) {
    brushes_.push_back(canvas_.SelectBrush(CRirBrush{colour, false}, true) != 0);
}

void CKeisenCanvasPainter::PopBrush() {
    if (brushes_.empty()) return;
    if (brushes_.back()) static_cast<void>(canvas_.PopBrush(true));
    brushes_.pop_back();
}

uint32_t CKeisenCanvasPainter::DeviceColour(uint32_t colour) {
    // Printer canvases keep the exact colour; every other canvas gets the mixed one.
    if (dynamic_cast<CPrnCanvas*>(&canvas_) != nullptr) return colour;
    return MixKeisenColour(colour, kScreenReference, kScreenMix);
}

}  // namespace vlk
