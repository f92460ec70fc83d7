// Borders: a box of four extended pens around each run, open on the side where the border
// runs on past the run (cut by the line's start or end).

#include <array>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/decoration.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

// Draws each run as a box of four pens and leaves a side out where the border carries on beyond
// the run. AddBorder turns the start and end of an item's border into two flags, StoreRun saves
// them beside the run, and at flush time SelectRun loads them back for DrawRun. The same member
// therefore describes the pending run while items are fed and the selected run while drawing. The
// enumerators are the indices of the pen array, clockwise from the top, so that a side and its
// successor share a corner.
enum Side : size_t { kSideTop, kSideRight, kSideBottom, kSideLeft };

}  // namespace

void CDecoBoundLine::AddBorder(int32_t kind, plat::gfx::Colour colour, const CDecoItem& item) {
    closed_ = false;
    if (kind == 0) {
        EndRun();
        return;
    }
    if (item.BorderStarts()) {
        EndRun();
        // Set only after EndRun, because storing a run saves the flags and clears them: set
        // earlier, the start would go to the previous run and be lost to this one.
        sides_.start = true;
    }
    AddRun(kind, colour, &item);
    if (item.BorderEnds()) {
        // Set before EndRun, so that the run is stored with it. An item that both starts and ends
        // a border is stored with both flags, a closed box.
        sides_.end = true;
        EndRun();
        closed_ = true;
    }
}

void CDecoBoundLine::Extend(const CDecoItem& item) {
    // After an end there is no pending run to widen, so the spacing goes to the right edge of the
    // run stored last. The emptiness test guards back().
    if (closed_ && !StoredRuns().empty()) {
        plat::gfx::Rect& last = Runs().back().rect;
        last.right = ClampedSum(last.right, item.rightSpacing);
        return;
    }
    CDecoration::Extend(item);
}

void CDecoBoundLine::StoreRun() {
    CDecoration::StoreRun();
    runSides_.push_back(sides_);
    sides_ = {};
}

void CDecoBoundLine::SelectRun(size_t index) {
    CDecoration::SelectRun(index);
    if (index < runSides_.size()) sides_ = runSides_[index];
}

void CDecoBoundLine::Flush(bool draw) {
    // The base flush draws the stored runs and needs their flags, so runSides_ may be cleared only
    // afterwards.
    CDecoration::Flush(draw);
    runSides_.clear();
    sides_ = {};
}

std::array<CRirExtPen, 4> CDecoBoundLine::SidePens(int32_t kind, plat::gfx::Colour colour, bool starts,
                                                   bool ends) const {
    const CRirExtPen pen(kind, RunColour(colour), Context().baseCharSize);
    std::array<CRirExtPen, 4> pens{pen, pen, pen, pen};
    const bool vertical = Context().vertical;
    if (!starts) pens[vertical ? kSideTop : kSideLeft].SetKind(0);
    if (!ends) pens[vertical ? kSideBottom : kSideRight].SetKind(0);
    for (size_t side = 0; side < pens.size(); ++side) {
        CRirExtPen& first = pens[side];
        // The modulo wraps the left side (3) round to the top (0). A side with kind 0 is skipped
        // with both its corners: in a horizontal line cut at its end, only bottom-left and
        // left-top are joined.
        CRirExtPen& second = pens[(side + 1) % pens.size()];
        if (first.Kind() != 0 && second.Kind() != 0) CRirExtPen::JoinInColourOf(first, second, plat::gfx::kJoinSingle);
    }
    return pens;
}

void CDecoBoundLine::DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) {
    CRirCanvas* canvas = Context().canvas;
    const Sides sides = sides_;
    sides_ = {};
    if (!canvas) return;
    const plat::gfx::Point a = ToDevice(Context(), {rect.left, rect.top});
    const plat::gfx::Point b = ToDevice(Context(), {rect.right, rect.bottom});
    plat::gfx::Rect box = plat::gfx::Rect{a.x, a.y, b.x, b.y}.Normalised();
    const std::array<CRirExtPen, 4> pens = SidePens(kind, colour, sides.start, sides.end);
    if (Context().settings && Context().settings->GetScreenType() == kScreenDraft) {
        // Half the top pen's width, rounded up: a width of 5 gives 3, a width of 4 gives 2. Only
        // the left and right edges move in.
        const int32_t inset = ClampedSum(pens[kSideTop].Width(), 1) / 2;
        box.left = ClampedSum(box.left, inset);
        box.right = ClampedSum(box.right, -int64_t{inset});
    }
    if (canvas->PushMode(kCopyTransparent, true) == 0) return;
    static_cast<void>(canvas->DrawRuledRect(box, pens[kSideTop], pens[kSideRight], pens[kSideBottom], pens[kSideLeft], 0,
                                            true));  // drawing reports no errors
    static_cast<void>(canvas->PopMode(true));
}

}  // namespace vlk
