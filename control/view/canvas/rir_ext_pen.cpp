/*
 * Turns a pen kind, colour and nominal width into the graphics device's extended-pen description.
 * The width is scaled by kind once, at construction; joining then records corner joins and link
 * colours on neighbouring pens, and ToGfx copies the result out for the canvas to create a pen
 * from. Joins must therefore be set before ToGfx is called.
 */
#include "control/view/canvas/rir_ext_pen.h"

#include "control/view/canvas/prn_canvas.h"
#include "control/view/canvas/rir_canvas.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr std::array<int32_t, 17> kWidthFactors = {0, 1, 2, 3, 1, 2, 3, 4, 1, 2, 1, 2, 4, 4, 6, 4, 16};
constexpr std::array<int32_t, 16> kPlainKinds = {0, 1, 2, 3, 1, 2, 3, 7, 1, 2, 1, 2, 1, 2, 7, 3};
constexpr int32_t kLastHalfWidthKind = 15;
constexpr int32_t kDeviceColourMix = 60;

// Factors are sixteenths, multiplied in 64 bits before dividing: width 100 of kind 14 gives 100 *
// 6 / 16 = 37.
int32_t ScaledWidth(int32_t width, int32_t kind) {
    return static_cast<int32_t>(int64_t{width} * ExtPenWidthFactor(kind) / 16);
}

}  // namespace

int32_t ExtPenWidthFactor(int32_t kind) {
    return kind >= 0 && kind < static_cast<int32_t>(kWidthFactors.size()) ? kWidthFactors[kind] : 0;
}

int32_t ExtPenPlainKind(int32_t code) {
    return code >= 0 && code < static_cast<int32_t>(kPlainKinds.size()) ? kPlainKinds[static_cast<size_t>(code)] : 0;
}

// Kind 16 has the full-width factor but yields 0 here.
int32_t CRirPenTriple::HalfWidth() const { return kind <= kLastHalfWidthKind ? ScaledWidth(width, kind) / 2 : 0; }

CRirExtPen::CRirExtPen(int32_t kind, gfx::Colour colour, int32_t givenWidth)
    : colour_(colour), width_(ScaledWidth(givenWidth, kind)), kind_(kind) {}

void CRirExtPen::Join(CRirExtPen& a, CRirExtPen& b, int32_t join) {
    // A side of kind 0 cancels the join for both pens, yet the links are still set.
    const int32_t j = a.kind_ != 0 && b.kind_ != 0 ? join : 0;
    a.endJoin_ = j;
    b.startJoin_ = j;
    a.hasEndLink_ = b.hasStartLink_ = true;
    a.endLink_ = a.colour_;
    b.startLink_ = b.colour_;
}

void CRirExtPen::JoinInColourOf(CRirExtPen& a, CRirExtPen& b, int32_t join) {
    Join(a, b, join);
    a.endLink_ = b.colour_;
}

gfx::ExtPen CRirExtPen::ToGfx() const {
    gfx::ExtPen pen{kind_, width_, colour_ & 0xFFFFFF, startJoin_, endJoin_, std::nullopt, std::nullopt};
    if (hasStartLink_) pen.startLink = startLink_ & 0xFFFFFF;
    if (hasEndLink_) pen.endLink = endLink_ & 0xFFFFFF;
    return pen;
}

void JoinRing(std::array<CRirExtPen, 4>& sides, const std::array<int32_t, 4>& joinsDaAbBcCd) {
    // Each call writes only the first pen's end and the second's start, so no corner overwrites
    // another.
    CRirExtPen::Join(sides[3], sides[0], joinsDaAbBcCd[0]);
    CRirExtPen::Join(sides[0], sides[1], joinsDaAbBcCd[1]);
    CRirExtPen::Join(sides[1], sides[2], joinsDaAbBcCd[2]);
    CRirExtPen::Join(sides[2], sides[3], joinsDaAbBcCd[3]);
}

gfx::Colour RuledLineDeviceColour(const CRirCanvas& canvas, gfx::Colour colour) {
    // Print canvases keep the unmixed colour.
    if (dynamic_cast<const CPrnCanvas*>(&canvas) != nullptr) return colour;
    const gfx::Device* device = canvas.GetDevice();
    if (!device) return colour;
    return gfx::MixColours(colour, device->Mode().background, kDeviceColourMix);
}

}  // namespace vlk
