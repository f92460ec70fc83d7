/*
 * Gathers neighbouring items of one line that share a kind and colour into run rectangles, then
 * draws the runs together when flushed. AddRun grows the pending run or closes it into the stored
 * list, and Flush replays that list through DrawRun. The pending run doubles as the run being
 * drawn: the pen helpers take its kind and colour, so they depend on SelectRun having loaded it.
 */
#include "control/view/decorations/decoration.h"

#include <algorithm>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/line_draw_context.h"

namespace vlk {

namespace {

bool KeepsOwnWidth(int16_t charType) {
    return charType == deco_type::kNoSpacing65 || charType == deco_type::kNoSpacing66 || charType == deco_type::kPlain;
}

}  // namespace

CDecoration::CDecoration(const CLineDrawContext& context, int32_t butt) : context_(context), butt_(butt) {}

CDecoration::~CDecoration() = default;

void CDecoration::Flush(bool draw) {
    // Storing comes before the loop because SelectRun overwrites the pending run. A last run with
    // an empty rectangle is dropped.
    if (HasPendingRun() && !pending_.rect.IsEmpty()) StoreRun();
    if (draw) {
        for (size_t i = 0; i < runs_.size(); ++i) {
            SelectRun(i);
            DrawRun(pending_.kind, pending_.colour, pending_.rect);
        }
    }
    pending_ = {};
    runs_.clear();
}

void CDecoration::Extend(const CDecoItem& item) {
    if (!HasPendingRun() || (item.flags & deco_flag::kNoJoin) != 0) return;
    // Negating in 64 bits keeps a spacing of INT32_MIN from overflowing before the sum is clamped.
    pending_.rect.left = ClampedSum(pending_.rect.left, -int64_t{item.leftSpacing});
    pending_.rect.right = ClampedSum(pending_.rect.right, item.rightSpacing);
}

// Kind 0 closes the pending run and starts none.
void CDecoration::AddRun(int32_t kind, plat::gfx::Colour colour, const CDecoItem* item) {
    const plat::gfx::Rect rect = kind != 0 && item ? RunRect(*item) : plat::gfx::Rect{};
    if (kind == pending_.kind && colour == pending_.colour) {
        if (kind != 0) pending_.rect = UnionRect(pending_.rect, rect);
        return;
    }
    if (HasPendingRun()) {
        // Butted runs meet exactly: an old run reaching 520 is cut to 500 when the next one starts
        // at 500.
        if (butt_ == 1 && kind != 0) pending_.rect.right = rect.left;
        StoreRun();
    }
    pending_ = {kind, rect, colour};
}

plat::gfx::Rect CDecoration::BaseRect(const CDecoItem& item) const {
    plat::gfx::Rect rect{item.x, item.y, ClampedSum(item.x, item.width), ClampedSum(item.y, item.height)};
    if (!KeepsOwnWidth(item.charType)) {
        rect.left = ClampedSum(rect.left, -int64_t{item.leftSpacing});
        rect.right = ClampedSum(rect.right, item.rightSpacing);
    }
    // Slanted glyphs lean past their box, so an item 400 high gains 120 on the right.
    if (overhang_) rect.right = ClampedSum(rect.right, int64_t{item.height} * 3 / 10);
    return rect;
}

plat::gfx::Rect CDecoration::Thicken(plat::gfx::Rect rect, int32_t amount, int32_t height) const {
    if (context_.baseCharSize < kThickenSize && height >= kThickenSize) return rect;
    // A cap of -1 means no limit; with amount 30 and cap 20, each edge moves 20.
    if (context_.thickenCap != -1) amount = std::min(amount, context_.thickenCap);
    rect.top = ClampedSum(rect.top, -int64_t{amount});
    rect.bottom = ClampedSum(rect.bottom, amount);
    return rect;
}

plat::gfx::Rect CDecoration::RunRect(const CDecoItem& item) const { return BaseRect(item); }

plat::gfx::Colour CDecoration::RunColour(plat::gfx::Colour colour) const {
    return colour != 0 ? colour : context_.defaultColour;
}

bool CDecoration::SelectPen(CRirCanvas& canvas) {
    return SelectLinePen(canvas, pending_.kind);
}

// On success the mode and pen stay pushed until RestorePen; on failure nothing is left pushed, so
// the caller must not restore.
bool CDecoration::SelectLinePen(CRirCanvas& canvas, int32_t penKind) {
    if (canvas.PushMode(kCopyTransparent, true) == 0) return false;
    const CRirExtPen pen(penKind, RunColour(pending_.colour), context_.baseCharSize);
    if (canvas.SelectExtPen(pen, true) == 0) {
        static_cast<void>(canvas.PopMode(true));  // undoing our own push
        return false;
    }
    return true;
}

void CDecoration::RestorePen(CRirCanvas& canvas) {
    static_cast<void>(canvas.PopExtPen(true));  // drawing reports no errors
    static_cast<void>(canvas.PopMode(true));
}

void CDecoration::StoreRun() { runs_.push_back(pending_); }

void CDecoration::SelectRun(size_t index) {
    if (index < runs_.size()) pending_ = runs_[index];
}

void CDecoration::DrawEdgeLine(const plat::gfx::Rect& rect, LineEdge edge) {
    CRirCanvas* canvas = context_.canvas;
    if (!canvas || !SelectPen(*canvas)) return;
    int32_t y = rect.top;
    // Halving the 64-bit height avoids overflow and rounds down: top 100 and bottom 201 give 150.
    if (edge == LineEdge::kMiddle) y = static_cast<int32_t>(rect.top + (int64_t{rect.bottom} - rect.top) / 2);
    if (edge == LineEdge::kBottom) y = rect.bottom;
    // The edge is chosen in line coordinates and both ends are converted afterwards, so it follows
    // the text when the line is turned.
    const plat::gfx::Point from = ToDevice(context_, {rect.left, y});
    const plat::gfx::Point to = ToDevice(context_, {rect.right, y});
    static_cast<void>(canvas->DrawExtPenLine(from.x, from.y, to.x, to.y, true));  // drawing reports no errors
    RestorePen(*canvas);
}

}  // namespace vlk
