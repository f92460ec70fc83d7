/*
 * Turns a drag across a list of areas into one outline rectangle for each area and keeps these as
 * the mark's primitives. SetBand erases the old pieces, reshapes or adds them in area order
 * through SetBandPiece, and leaves redrawing and trimming to FinishBand. The counting, setting and
 * finishing steps are virtual, so a derived mark can keep its pieces elsewhere and still use
 * SetBand. The wide band shares all of this and differs in drawing, where a primitive's geometry
 * is changed for one draw call and then put back.
 */
#include "control/view/feedback/band_tracker.h"

#include <algorithm>

#include "control/view/canvas/rir_canvas.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// How far a piece runs past the edges of an area that the band continues from or into.
constexpr int64_t kOverhang = 1000;

// Adds in 64 bits and clamps, so an overhang near the int32_t limits cannot wrap to the other
// side.
int32_t At(int64_t base, int64_t offset) { return plat::SaturateInt32(base + offset); }

}  // namespace

// Needs at least one area and an index below their number; SetBand turns away an empty list first,
// as last would wrap around here.
BandCorners BandPieceCorners(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas,
                             size_t index, bool vertical) {
    const gfx::Point from{start.x, start.y};
    const gfx::Point to{end.x, end.y};
    const size_t last = areas.size() - 1;
    if (areas.size() == 1) return {from, to};
    const gfx::Rect& first = areas.front().clip;
    const gfx::Rect& final = areas.back().clip;
    const gfx::Rect& area = areas[index].clip;
    // The areas follow one another downwards, and c and b carry the start and end distances from
    // the left edge into each area. With lefts 0, 100 and 200, start.x 10 and end.x 250, the
    // middle piece runs from x 110 to 150.
    if (!vertical) {
        const int64_t c = int64_t{start.x} - first.left;
        const int64_t b = int64_t{end.x} - final.left;
        if (index == 0) return {from, {At(first.left, b), At(first.bottom, kOverhang)}};
        const gfx::Point top{At(area.left, c), At(area.top, -kOverhang)};
        if (index == last) return {top, to};
        return {top, {At(area.left, b), At(area.bottom, kOverhang)}};
    }
    // In vertical writing the areas continue leftwards: a piece leaves past the left edge and the
    // next one enters from beyond the right edge, with the distances taken from the top. The
    // corners are therefore not in left-to-right order, and SetBandPiece normalises them.
    const int64_t c = int64_t{start.y} - first.top;
    const int64_t b = int64_t{end.y} - final.top;
    if (index == 0) return {from, {At(first.left, -kOverhang), At(first.top, b)}};
    const gfx::Point right{At(area.right, kOverhang), At(area.top, c)};
    if (index == last) return {right, to};
    return {right, {At(area.left, -kOverhang), At(area.top, b)}};
}

CRirBrush* CABandTracker::GetBrush() {
    CRirBrush* brush = CATracker::GetBrush();
    if (brush != nullptr) brush->hollow = true;
    return brush;
}

std::unique_ptr<CRirPrimitive> CABandTracker::CreatePrimitive() {
    CRirMode* mode = GetMode();
    CRirPen* pen = GetPen();
    CRirBrush* brush = GetBrush();
    if (mode == nullptr || pen == nullptr || brush == nullptr) return nullptr;
    return std::unique_ptr<CRirPrimitive>(new (std::nothrow) CRirRectangle(CRirShapeDesc{.mode = mode, .pen = pen, .brush = brush}));
}

void CABandTracker::PrepareAttributes(const CViewSettings* /*settings*/) {
    if (CRirPen* pen = GetPen()) {
        pen->colour = kMarkPenColour;
        pen->style = BrokenPenStyle();
    }
}

int32_t CABandTracker::SetBand(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas) {
    if (areas.empty()) return 0;
    // The old count is read before anything changes, as it decides which pieces are reused: with 2
    // old pieces and 3 areas, pieces 0 and 1 are reshaped and piece 2 is appended.
    const int32_t oldCount = GetBandCount();
    EraseRange(BandFirst(), oldCount);
    int32_t done = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        const BandCorners corners = BandPieceCorners(start, end, areas, i, IsVertical());
        if (!SetBandPiece(static_cast<int32_t>(i), oldCount, corners.first, corners.second, areas[i])) break;
        ++done;
    }
    return FinishBand(done, static_cast<int32_t>(areas.size()), oldCount);
}

int32_t CABandTracker::FinishBand(int32_t done, int32_t newCount, int32_t oldCount) {
    // On failure the larger count is drawn: if 1 of 3 old pieces was changed, the other two were
    // erased as well and must come back.
    if (done != newCount) {
        // The pieces changed so far are drawn again, so that the screen shows what the mark holds.
        DrawRange(BandFirst(), std::max(done, oldCount));
        return 0;
    }
    DrawRange(BandFirst(), newCount);
    if (oldCount > newCount) RemovePrimitives(BandFirst() + newCount, oldCount - newCount);
    return 1;
}

bool CABandTracker::SetBandPiece(int32_t index, int32_t oldCount, gfx::Point corner1, gfx::Point corner2,
                                 const CTrackShape& area) {
    const gfx::Rect rect = gfx::Rect{corner1.x, corner1.y, corner2.x, corner2.y}.Normalised();
    // Appending gives the new piece the right index because SetBand passes the indices in rising
    // order.
    if (index >= oldCount && !SetPrimitive(PrimitiveCount(), nullptr, area)) return false;
    auto* piece = dynamic_cast<CRirRectangle*>(Primitive(index));
    if (piece == nullptr) return false;
    piece->SetRect(rect);
    SetRecord(index, area);
    return true;
}

int32_t CABandTracker::GetBandCount() const { return PrimitiveCount(); }

void DrawShiftedInPixels(IMarkSheet& sheet, CRirPrimitive& primitive, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
    CRirCanvas* canvas = sheet.Canvas();
    if (canvas == nullptr) return;
    const gfx::Rect bounds = primitive.GetBounds();
    gfx::Rect device;
    gfx::Rect moved;
    // The shift is made in device pixels, so it looks the same at any scale. If a conversion or
    // the move fails, the primitive is drawn where it is.
    if (canvas->LogicalToDeviceRect(bounds, device) == 0 || !FitsMoved(device, left, top) || !FitsMoved(device, right, bottom) ||
        canvas->DeviceToLogicalRect(gfx::Rect{device.left + left, device.top + top, device.right + right,
                                              device.bottom + bottom},
                                    moved) == 0) {
        DrawPrimitive(sheet, primitive);
        return;
    }
    // Growing needs edges that move by different amounts, which only a rectangle can take; -2, -2,
    // 2, 2 turns device edges 10 and 50 into 8 and 52.
    if (auto* rectangle = dynamic_cast<CRirRectangle*>(&primitive); rectangle != nullptr && (left != right || top != bottom)) {
        const gfx::Rect saved = rectangle->GetRect();
        rectangle->SetRect(moved);
        DrawPrimitive(sheet, *rectangle);
        rectangle->SetRect(saved);
        return;
    }
    // Other shapes, and plain moves, follow the top-left corner; the opposite offset afterwards
    // restores them.
    const int64_t dx = int64_t{moved.left} - bounds.left;
    const int64_t dy = int64_t{moved.top} - bounds.top;
    if (!FitsMoved(bounds, dx, dy)) return;
    primitive.Offset(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    DrawPrimitive(sheet, primitive);
    primitive.Offset(static_cast<int32_t>(-dx), static_cast<int32_t>(-dy));
}

void CAWideBandTracker::DrawPrimitive(IMarkSheet& sheet, int32_t index) {
    if (CRirPrimitive* primitive = Primitive(index)) DrawShiftedInPixels(sheet, *primitive, -2, -2, 2, 2);
}

}  // namespace vlk
