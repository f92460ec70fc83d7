// Emphasis dots: one comma or full stop per character of the run, drawn as one string at the
// characters' recorded centres.

#include <string>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_text.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/decoration.h"

namespace vlk {

namespace {

// The alignment of the dots: centred on the point, their bottom at it.
constexpr uint32_t kDotAlignment = 104;

// The dot character of a kind; 0 for kinds that draw nothing.
constexpr char16_t DotOf(int32_t kind) {
    if (kind == 1) return u'\u3001';
    if (kind == 2) return u'\uFF0E';
    return 0;
}

}  // namespace

// Uses the item's own box and not BaseRect, so that spacing and overhang do not shift the centre
// of a dot.
plat::gfx::Rect CDecoDot::RunRect(const CDecoItem& item) const { return item.Rect(); }

void CDecoDot::AddRun(int32_t kind, plat::gfx::Colour colour, const CDecoItem* item) {
    // Has to be worked out before the base call, which replaces the pending run. The base call may
    // also store the previous run, whose offsets are counted at that moment, so this item's
    // offsets are pushed only after it.
    const bool opens = kind != PendingRun().kind || colour != PendingRun().colour;
    CDecoration::AddRun(kind, colour, item);
    if (kind == 0 || !item) return;
    if (opens) open_ = {xOffsets_.size(), -1, {PendingRun().rect.left, PendingRun().rect.top}};
    const plat::gfx::Rect box = RunRect(*item);
    const int64_t centre = box.left + (int64_t{box.right} - box.left) / 2;
    // Offsets are relative to the left and top of the run's first item. A run with items at
    // 1000-1200 and 1200-1500 has its centres at 1100 and 1350 and records 100 and 350.
    xOffsets_.push_back(ClampedSum(centre, -int64_t{open_.base.x}));
    yOffsets_.push_back(ClampedSum(box.top, -int64_t{open_.base.y}));
}

void CDecoDot::StoreRun() {
    CDecoration::StoreRun();
    // The run owns the offsets from its first index to the present end: with first at 2 and five
    // offsets recorded, the count is 3, and the next run begins at 5.
    open_.count = static_cast<int64_t>(xOffsets_.size() - open_.first);
    runPositions_.push_back(open_);
    open_ = {xOffsets_.size(), -1, {}};
}

void CDecoDot::SelectRun(size_t index) {
    CDecoration::SelectRun(index);
    // DrawRun is given no index, so it finds its slice of the offset arrays through open_, which
    // stands for the selected run while drawing.
    if (index < runPositions_.size()) open_ = runPositions_[index];
}

void CDecoDot::Flush(bool draw) {
    // The base flush draws from the offset arrays, so they are emptied only after it.
    CDecoration::Flush(draw);
    xOffsets_.clear();
    yOffsets_.clear();
    runPositions_.clear();
    open_ = {};
}

void CDecoDot::DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect&) {
    CRirCanvas* canvas = Context().canvas;
    const char16_t dot = DotOf(kind);
    if (!canvas || dot == 0 || open_.count <= 0) return;
    const size_t count = static_cast<size_t>(open_.count);
    if (open_.first + count > xOffsets_.size()) return;
    const int32_t size = Context().baseCharSize;
    // The start moves by a quarter of the character size in line coordinates; in a vertical line
    // the device x then goes back by three quarters. For a size of 1000 that is 250 and 750.
    plat::gfx::Point at = ToDevice(Context(), {ClampedSum(open_.base.x, size / 4), open_.base.y});
    if (Context().vertical) at.x = ClampedSum(at.x, -(int64_t{size} * 3 / 4));
    if (canvas->PushMode(kCopyTransparent, true) == 0) return;
    CRirText text;
    static_cast<void>(text.Init(0, size, 0));  // always 1
    text.SetAlignment(kDotAlignment);
    text.SetFontFlag(Context().vertical ? 1 : 0);
    text.SetTextColor(RunColour(colour));
    if (canvas->SelectFont(text, true) != 0) {
        // One dot for each recorded offset, so the string and both spans have the same length. The
        // spans point into the member arrays, which must not grow or be cleared until the text is
        // out.
        const std::u16string codes(count, dot);
        const std::span<const int32_t> xs(xOffsets_.data() + open_.first, count);
        const std::span<const int32_t> ys(yOffsets_.data() + open_.first, count);
        static_cast<void>(canvas->TextOut(at.x, at.y, kDecoTextOption, nullptr, codes, xs, ys, 0, true));
        static_cast<void>(canvas->PopFont(true));
    }
    static_cast<void>(canvas->PopMode(true));
}

}  // namespace vlk
