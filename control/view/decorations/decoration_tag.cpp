// Tags: filled shapes behind tag items (character types 0x3F and 0x40).

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/decoration.h"

namespace vlk {

// Turns tag items into runs of one shape and colour and fills each run as a polygon. An item goes
// on to the run code of CDecoration, or ends the run when it has no shape. StoreRun works out the
// corners of the pending run and keeps them in runPoints_, SelectRun copies one set back into
// points_, and DrawRun fills whatever points_ holds. The index given to SelectRun must therefore
// count the runs in the order in which they were stored.
void CDecoTag::AddItem(const CDecoItem& item) {
    if ((item.flags & deco_flag::kNoJoin) != 0) EndRun();
    const int32_t kind = TagKind(item);
    if (kind == 0) {
        EndRun();
        return;
    }
    AddRun(kind, TagColour(kind), &item);
}

int32_t CDecoTag::TagKind(const CDecoItem& item) const {
    if (item.charType == deco_type::kTagItem) return 4;
    if (item.charType != deco_type::kTagged || !Context().line) return 0;
    const CTagRecord* record = Context().line->TagAt(item.pos);
    if (!record || record->kind > 2) return 0;
    return record->kind + 1;
}

plat::gfx::Colour CDecoTag::TagColour(int32_t kind) {
    if (kind >= 1 && kind <= 3) return 0x808000;
    return kind == 4 ? 0xC0C0C0 : 0;
}

// The slants are cut from the height, by a third (d) or a sixth (e), so they do not grow with the
// width. For a box from (0, 0) to (90, 60), d is 20 and e is 10, and kind 1 gives (0, 0), (70, 0),
// (90, 60), (0, 60). The sums are made in 64 bits before they are brought back to int32_t.
void CDecoTag::TagShape(int32_t kind, const plat::gfx::Rect& rect, std::vector<plat::gfx::Point>& points) {
    const int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int64_t height = int64_t{b} - t;
    const int32_t d = static_cast<int32_t>(height / 3);
    const int32_t e = static_cast<int32_t>(height / 6);
    const auto at = [](int64_t x, int64_t y) { return plat::gfx::Point{ClampedSum(x, 0), ClampedSum(y, 0)}; };
    switch (kind) {
        case 1: points = {at(l, t), at(int64_t{r} - d, t), at(r, b), at(l, b)}; break;
        case 2: points = {at(l, t), at(int64_t{r} - e, t), at(int64_t{r} - e, b), at(int64_t{l} + d, b)}; break;
        case 4: points = {at(int64_t{l} + d, t), at(r, t), at(int64_t{r} - d, b), at(l, b)}; break;
        case 3:
            points = {at(int64_t{l} + e, t), at(int64_t{r} - e, t), at(r, int64_t{t} + d), at(r, int64_t{b} - d),
                      at(int64_t{r} - e, b), at(int64_t{l} + e, b), at(l, int64_t{b} - d), at(l, int64_t{t} + d)};
            break;
        default: points.clear(); break;
    }
}

int32_t CDecoTag::BrushKind() const { return plat::gfx::kBrushSolid; }

void CDecoTag::StoreRun() {
    CDecoration::StoreRun();
    TagShape(PendingRun().kind, PendingRun().rect, points_);
    runPoints_.push_back(points_);
}

void CDecoTag::SelectRun(size_t index) {
    CDecoration::SelectRun(index);
    if (index < runPoints_.size()) points_ = runPoints_[index];
}

// The corners are dropped only after the base Flush returns, because a run drawn from inside it
// still needs them.
void CDecoTag::Flush(bool draw) {
    CDecoration::Flush(draw);
    runPoints_.clear();
    points_.clear();
}

void CDecoTag::DrawRun(int32_t, plat::gfx::Colour, const plat::gfx::Rect&) {
    CRirCanvas* canvas = Context().canvas;
    if (!canvas || points_.empty()) return;
    std::vector<plat::gfx::Point> device;
    device.reserve(points_.size());
    for (const plat::gfx::Point& p : points_) device.push_back(ToDevice(Context(), p));
    if (!SelectBrush(*canvas)) return;
    if (canvas->BeginFill(0, false) != 0) {
        static_cast<void>(canvas->DrawPolygon(device, true));
        static_cast<void>(canvas->EndFill());
    }
    RestoreBrush(*canvas);
}

}  // namespace vlk
