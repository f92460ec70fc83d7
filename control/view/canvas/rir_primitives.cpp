/*
 * Draws retained shapes by setting up their attributes on a canvas, issuing the shape and undoing
 * the set-up. DrawPrimitive drives one shape and DrawPrimitiveRange a run of them. Selection
 * builds up through the class levels: mode first, then pen, then brush, then an optional fill
 * bracket, and deselection unwinds from the other end. The direct flag of the shape description
 * reaches the canvas inverted, as its forced argument. Canvas results are dropped, so a shape that
 * cannot be drawn is passed over silently.
 */
#include "control/view/canvas/rir_primitives.h"

#include <algorithm>

#include "control/view/canvas/rir_canvas.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// The most rectangles one region primitive holds.
constexpr int32_t kMaxRegionRects = 65536;

// Drawing reports no errors: a failed selection leaves the canvas as it was.
void Push(CRirCanvas& canvas, const CRirMode& mode, bool forced) { (void)canvas.PushMode(mode, forced); }
void Push(CRirCanvas& canvas, const CRirPen& pen, bool forced) { (void)canvas.SelectPen(pen, forced); }
void Push(CRirCanvas& canvas, const CRirBrush& brush, bool forced) { (void)canvas.SelectBrush(brush, forced); }
// The attribute argument is unnamed because only its type counts: it picks which canvas call
// undoes the selection.
void Pop(CRirCanvas& canvas, const CRirMode&, bool forced) { (void)canvas.PopMode(forced); }
void Pop(CRirCanvas& canvas, const CRirPen&, bool forced) { (void)canvas.PopPen(forced); }
void Pop(CRirCanvas& canvas, const CRirBrush&, bool forced) { (void)canvas.PopBrush(forced); }

}  // namespace

template <class Attribute>
void CRirAttrRef<Attribute>::Apply(CRirCanvas& canvas) const {
    // A null object is skipped here and in Restore alike, so the two calls stay paired. Both pass
    // the same inverted direct_.
    if (object_) Push(canvas, *object_, !direct_);
}

template <class Attribute>
void CRirAttrRef<Attribute>::Restore(CRirCanvas& canvas) const {
    if (object_) Pop(canvas, *object_, !direct_);
}

// The template bodies live in this source file, so other files can link only to these three
// instances. A further attribute type needs its own line here and its own Push and Pop overloads.
template class CRirAttrRef<CRirMode>;
template class CRirAttrRef<CRirPen>;
template class CRirAttrRef<CRirBrush>;

CRirPrimitive::CRirPrimitive(const CRirShapeDesc& desc)
    : mode_(desc.mode, desc.modeOwned, desc.direct), direct_(desc.direct) {}

CRirPrimitive::~CRirPrimitive() = default;

void CRirPrimitive::MoveTo(int32_t x, int32_t y) {
    const gfx::Rect bounds = GetBounds();
    // With bounds at (10, 20), MoveTo(15, 18) becomes Offset(5, -2). CRirRectsRgn overrides Offset
    // to do nothing, so it stays where it is.
    Offset(x - bounds.left, y - bounds.top);
}

void CRirPrimitive::Select(CRirCanvas& canvas) { mode_.Apply(canvas); }

void CRirPrimitive::Deselect(CRirCanvas& canvas) { mode_.Restore(canvas); }

CRirPath::CRirPath(const CRirShapeDesc& desc) : CRirPrimitive(desc), pen_(desc.pen, desc.penOwned, desc.direct) {}

void CRirPath::Select(CRirCanvas& canvas) {
    CRirPrimitive::Select(canvas);
    pen_.Apply(canvas);
}

void CRirPath::Deselect(CRirCanvas& canvas) {
    pen_.Restore(canvas);
    CRirPrimitive::Deselect(canvas);
}

// The ownership flags keep their false defaults, so the caller must keep mode and pen alive for as
// long as the line is drawn.
CRirLine::CRirLine(CRirMode* mode, CRirPen* pen) : CRirPath(CRirShapeDesc{.mode = mode, .pen = pen}) {}

gfx::Rect CRirLine::GetBounds() const { return gfx::Rect{from_.x, from_.y, to_.x, to_.y}.Normalised(); }

void CRirLine::Offset(int32_t dx, int32_t dy) {
    from_ = {from_.x + dx, from_.y + dy};
    to_ = {to_.x + dx, to_.y + dy};
}

void CRirLine::Draw(IDrawTarget& target) {
    if (CRirCanvas* canvas = target.Canvas()) (void)canvas->DrawLine(from_.x, from_.y, to_.x, to_.y, Forced());
}

void CRirLine::SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    from_ = {x1, y1};
    to_ = {x2, y2};
}

CRirPolygon::CRirPolygon(const CRirShapeDesc& desc)
    : CRirPath(desc), brush_(desc.brush, desc.brushOwned, desc.direct), bracketArg_(desc.bracketArg),
      useBracket_(desc.useBracket) {}

void CRirPolygon::SelectWithoutBracket(CRirCanvas& canvas) {
    // The qualified call avoids virtual dispatch; a plain Select would come back to this method
    // without end.
    CRirPath::Select(canvas);
    brush_.Apply(canvas);
}

void CRirPolygon::DeselectWithoutBracket(CRirCanvas& canvas) {
    brush_.Restore(canvas);
    CRirPath::Deselect(canvas);
}

void CRirPolygon::Select(CRirCanvas& canvas) {
    SelectWithoutBracket(canvas);
    if (useBracket_) (void)canvas.BeginFill(0, bracketArg_ == 1);
}

void CRirPolygon::Deselect(CRirCanvas& canvas) {
    // Mirrors Select, where the bracket opens last: it has to close while brush, pen and mode are
    // still selected.
    if (useBracket_) (void)canvas.EndFill();
    DeselectWithoutBracket(canvas);
}

void CRirRectangle::Offset(int32_t dx, int32_t dy) {
    rect_ = {rect_.left + dx, rect_.top + dy, rect_.right + dx, rect_.bottom + dy};
}

void CRirRectangle::Draw(IDrawTarget& target) {
    CRirCanvas* canvas = target.Canvas();
    if (canvas && !rect_.IsEmpty()) (void)canvas->DrawRectangle(rect_, Forced());
}

void CRirRectsRgn::SetRects(std::span<const gfx::Rect> rects) {
    if (!rects.empty()) rects_.assign(rects.begin(), rects.end());
}

bool CRirRectsRgn::SetRectAt(int32_t index, const gfx::Rect& rect) {
    if (index < 0 || index >= kMaxRegionRects) return false;
    // Setting index 5 in a list of 2 grows it to 6, with default rectangles at 2 to 4.
    if (static_cast<size_t>(index) >= rects_.size()) rects_.resize(static_cast<size_t>(index) + 1);
    rects_[static_cast<size_t>(index)] = rect;
    return true;
}

void CRirRectsRgn::Draw(IDrawTarget& target) {
    CRirCanvas* canvas = target.Canvas();
    if (!canvas) return;
    // A lent region is painted as it is, without the client cut, and is not deleted, since it
    // belongs to its owner.
    if (region_) {
        (void)canvas->PaintRegion(region_, Forced());
        return;
    }
    const auto client = target.ClientRect();
    gfx::Rect clientLogical;
    if (!client || !canvas->DeviceToLogicalRect(*client, clientLogical)) return;
    gfx::ObjectHandle region = 0;
    if (!canvas->MakeRegionFromRects(rects_, region, &clientLogical, Forced())) return;
    (void)canvas->PaintRegion(region, Forced());
    (void)canvas->DeleteObjectHandle(region, Forced());
}

void DrawPrimitive(IDrawTarget& target, CRirPrimitive& primitive) {
    CRirCanvas* canvas = target.Canvas();
    if (!canvas) return;
    primitive.Select(*canvas);
    primitive.Draw(target);
    primitive.Deselect(*canvas);
}

void DrawPrimitiveRange(IDrawTarget* target, std::span<CRirPrimitive* const> list, int32_t first, int32_t count) {
    if (!target || first < 0 || static_cast<size_t>(first) >= list.size()) return;
    // For a list of 5 and first 3, available is 2: count 10 is cut to 2, and a negative count also
    // gives 2.
    const size_t available = list.size() - static_cast<size_t>(first);
    const size_t wanted = count < 0 ? available : std::min(available, static_cast<size_t>(count));
    for (CRirPrimitive* primitive : list.subspan(static_cast<size_t>(first), wanted))
        if (primitive) DrawPrimitive(*target, *primitive);
}

}  // namespace vlk
