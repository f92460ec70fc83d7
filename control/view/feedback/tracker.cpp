/*
 * Keeps a mark's primitives and page records in two parallel lists and draws them in exclusive-or,
 * so the same pass both shows and erases. Show, Hide, Redraw and PaintOnSheet all end in Draw,
 * which picks the pages, moves a primitive to its place, clips, draws and moves it back. Since a
 * second pass must match the first to erase it, geometry, style and scope may change only while
 * the mark is hidden or the range is erased. The Put and Insert methods edit the lists without
 * drawing; their callers erase before and draw after.
 */
#include "control/view/feedback/tracker.h"

#include <algorithm>
#include <new>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kDraftScreen = 0;

// A new attribute object, or null when memory runs out.
template <class Attribute>
Attribute* MakeOnce(std::unique_ptr<Attribute>& held, const Attribute& initial) {
    // When the allocation fails the holder stays null, so the next call tries again.
    if (!held) held.reset(new (std::nothrow) Attribute(initial));
    return held.get();
}

}  // namespace

bool FitsMoved(const gfx::Rect& r, int64_t dx, int64_t dy) {
    // The sums are made in 64 bits: a right edge of 2147483600 moved by 100 gives 2147483700,
    // above 2147483647, and the answer is false.
    const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    return fits(r.left + dx) && fits(r.right + dx) && fits(r.top + dy) && fits(r.bottom + dy);
}

CATracker::CATracker(CPaneManager* paneManager, int32_t windowId, int32_t kind)
    : paneManager_(paneManager), windowId_(windowId), kind_(kind) {}

// Destruction never draws: the owner hides a shown mark first.
CATracker::~CATracker() = default;

void CATracker::Show(const CTileSheet* sheet) {
    // A second pass would erase the mark, so a repeated Show must do nothing.
    if (shown_ != 0) return;
    DrawOn(sheet, 0, -1);
    shown_ = 1;
}

void CATracker::Hide(const CTileSheet* sheet) {
    if (shown_ == 0) return;
    DrawOn(sheet, 0, -1);
    shown_ = 0;
}

void CATracker::DrawOn(const CTileSheet* sheet, int32_t first, int32_t count) {
    if (sheet == nullptr) {
        Redraw(first, count);
        return;
    }
    if (suppressed_ != 0 || sheets_ == nullptr) return;
    sheets_->WithSheet(sheet, nullptr, [&](IMarkSheet& target) { static_cast<void>(Draw(target, first, count)); });
}

int32_t CATracker::PaintOnSheet(const CTileSheet* sheet, const DeviceContext* dc, const gfx::Rect& clip) {
    if (shown_ == 0 || suppressed_ != 0 || sheets_ == nullptr || sheet == nullptr) return 0;
    int32_t drawn = 0;
    sheets_->WithSheet(sheet, dc, [&](IMarkSheet& target) {
        // The clip is set just for this callback and emptied again, or later redraws would be cut
        // to an old paint area. Drawing outside it would erase the parts of the mark still on the
        // screen. The shown flag stays as it is, because a repaint does not toggle the mark.
        clipRect_ = clip;
        drawn = Draw(target, 0, -1);
        clipRect_ = {};
    });
    return drawn;
}

int32_t CATracker::HitTest(const CTrackPos& /*point*/, TrackHit& /*result*/) { return 0; }

int32_t CATracker::SetLineStyle(int32_t style) {
    if (style == lineStyle_) return 1;
    const bool wasShown = shown_ != 0;
    // Hide must run with the old style: a solid line drawn over a broken one would not cancel it.
    Hide();
    lineStyle_ = style;
    if (wasShown) Show();
    return 1;
}

int32_t CATracker::SetPageScope(int32_t scope) {
    if (scope == pageScope_) return 1;
    const bool wasShown = shown_ != 0;
    // The old scope is needed to erase. Going from 2 to 0 first would leave the mark standing on
    // the other pages.
    Hide();
    pageScope_ = scope;
    if (wasShown) Show();
    return 1;
}

CRirMode* CATracker::GetMode() {
    return MakeOnce(mode_, CRirMode{.rasterOp = kMarkRasterOp, .backgroundTransparent = 1, .thirdValue = 0,
                                    .background = 0xFFFFFF});
}

CRirPen* CATracker::GetPen() {
    // The line style counts here only at first use; later calls return the same pen with whatever
    // has been set on it since.
    return MakeOnce(pen_, CRirPen{.style = BrokenPenStyle(), .width = 1, .colour = kMarkPenColour});
}

CRirBrush* CATracker::GetBrush() { return MakeOnce(brush_, CRirBrush{.colour = kMarkBrushColour}); }

std::unique_ptr<CRirPrimitive> CATracker::CreatePrimitive() { return nullptr; }

gfx::Point CATracker::ClampPoint(int32_t x, int32_t y) const {
    if (limitRect_.IsEmpty()) return {x, y};
    x = std::max(std::min(x, limitRect_.right), limitRect_.left);
    y = std::max(std::min(y, limitRect_.bottom), limitRect_.top);
    return {x, y};
}

void CATracker::BeginClip(IMarkSheet& sheet, const gfx::Rect* clip) {
    CRirCanvas* canvas = sheet.Canvas();
    if (canvas == nullptr) return;
    // Both clips meet in device pixels, where the paint's clip already is.
    gfx::Rect shape;
    const bool paintClip = !clipRect_.IsEmpty();
    // The record's clip is in logical units and counts only if its conversion to device pixels
    // succeeds; otherwise the paint's clip applies alone, or no clip at all.
    const bool shapeClip = clip != nullptr && !clip->IsEmpty() && canvas->LogicalToDeviceRect(*clip, shape) != 0;
    if (!paintClip && !shapeClip) return;
    gfx::Rect area = paintClip ? clipRect_ : shape;
    if (paintClip && shapeClip) area = area.Intersect(shape);
    // An empty intersection clips everything away.
    if (area.IsEmpty()) area = {area.left, area.top, area.left, area.top};
    // The flag is set only after a successful push, so EndClip never pops a clip that BeginClip
    // did not set.
    if (canvas->PushClip(area, gfx::ClipMode::kIntersect, false, kClipBoth) != 0) clipActive_ = 1;
}

void CATracker::DrawPrimitive(IMarkSheet& sheet, int32_t index) {
    // The qualified name is needed because the member of the same name hides the free function.
    if (CRirPrimitive* primitive = Primitive(index)) vlk::DrawPrimitive(sheet, *primitive);
}

void CATracker::EndClip(IMarkSheet& sheet) {
    if (clipActive_ == 0) return;
    if (CRirCanvas* canvas = sheet.Canvas()) static_cast<void>(canvas->PopClip(kClipBoth));
    clipActive_ = 0;
}

int32_t CATracker::Draw(IMarkSheet& sheet, int32_t first, int32_t count) {
    if (suppressed_ != 0 || first < 0) return 0;
    if (onlyTile_ != nullptr && sheet.Tile() != onlyTile_) return 0;
    const CViewSettings* settings = sheet.Settings();
    if (settings != nullptr && (settings->Current().markFlags & kTrackerPaintSuspended) != 0) return 0;
    if (sheet.Canvas() == nullptr) return 0;
    PrepareAttributes(settings);
    // Without settings, as in the draft view, the scope falls back to the primitive's own page.
    const int32_t scope = settings != nullptr && settings->GetScreenType() != kDraftScreen ? pageScope_ : 0;
    std::vector<DrawHint> visible;
    sheet.VisiblePages(visible);
    // Added in 64 bits so that a large count cannot overflow. With 5 primitives, first 2 and count
    // 2 end at 4, while count -1 ends at 5. The end is also held to the number of records, which
    // the loop indexes directly.
    const int64_t wanted = count < 0 ? int64_t{PrimitiveCount()} : int64_t{first} + count;
    const int32_t end = static_cast<int32_t>(std::min<int64_t>({wanted, PrimitiveCount(), int64_t(records_.size())}));
    int32_t drawn = 0;
    std::vector<DrawHint> pages;
    for (int32_t i = first; i < end; ++i) {
        CRirPrimitive* primitive = Primitive(i);
        if (primitive == nullptr) continue;
        const CTrackShape record = records_[static_cast<size_t>(i)];
        SelectPages(visible, record.page, scope, pages);
        for (const DrawHint& page : pages) {
            const auto origin = sheet.PageOrigin(page);
            // A page without a place on the sheet is skipped, as is a move that would leave 32
            // bits, since the way back would then not restore the coordinates.
            if (!origin || !FitsMoved(primitive->GetBounds(), origin->x, origin->y)) continue;
            // The primitive is drawn in the page's place on the sheet and put back afterwards.
            primitive->Offset(origin->x, origin->y);
            // The clip moves with the primitive. Emptiness is judged on the record itself, where
            // it means no clipping.
            const gfx::Rect clip = record.clip.Moved(origin->x, origin->y);
            BeginClip(sheet, record.clip.IsEmpty() ? nullptr : &clip);
            DrawPrimitive(sheet, i);
            EndClip(sheet);
            // The next page starts from page coordinates again. A point at x 10 goes to 510 for an
            // origin of 500 and must be back at 10 before an origin of 800 makes it 810.
            primitive->Offset(-origin->x, -origin->y);
            // Counts draws, so a primitive shown on three pages adds 3.
            ++drawn;
        }
    }
    return drawn;
}

void CATracker::RemovePrimitives(int32_t first, int32_t count) {
    const int32_t size = PrimitiveCount();
    if (first < 0 || first >= size) return;
    // Only the lists change here; a caller whose mark is shown erases the range first, while the
    // primitives still exist. With 5 primitives, first 3 and count 4 the end is cut from 7 to 5.
    const int32_t end = count < 0 ? size : static_cast<int32_t>(std::min<int64_t>(int64_t{first} + count, size));
    shapes_.erase(shapes_.begin() + first, shapes_.begin() + end);
    const int32_t records = static_cast<int32_t>(records_.size());
    if (first < records) records_.erase(records_.begin() + first, records_.begin() + std::min(end, records));
}

void CATracker::PrepareAttributes(const CViewSettings* /*settings*/) {
    if (CRirPen* pen = GetPen()) pen->colour = kMarkPenColour;
}

void CATracker::SelectPages(std::span<const DrawHint> visible, const DrawHint& page, int32_t scope,
                            std::vector<DrawHint>& out) {
    out.clear();
    switch (scope) {
        case 0:
            for (const DrawHint& shown : visible) {
                if (shown.Equals(page)) {
                    // One match is enough: were the page listed twice, a second draw in the same
                    // place would erase the first.
                    out.push_back(shown);
                    break;
                }
            }
            break;
        case 1:
            for (const DrawHint& shown : visible) {
                // Compares the lowest bit: a primitive of page 3 is drawn on visible pages 1, 3
                // and 5 but not on 4.
                if ((shown.page & 1) == (page.page & 1)) out.push_back(shown);
            }
            break;
        case 2: out.assign(visible.begin(), visible.end()); break;
        default: break;
    }
}

void CATracker::Redraw(int32_t first, int32_t count) {
    // The shown flag is not looked at here; EraseRange and DrawRange test it before they call.
    if (suppressed_ != 0 || sheets_ == nullptr) return;
    sheets_->ForEachSheet(windowId_, [&](IMarkSheet& sheet) { static_cast<void>(Draw(sheet, first, count)); });
}

CRirPrimitive* CATracker::Primitive(int32_t index) const {
    // Draw and PutLine rely on null for an index outside the list. The list keeps ownership of
    // what is returned.
    if (index < 0 || index >= PrimitiveCount()) return nullptr;
    return shapes_[static_cast<size_t>(index)].get();
}

const CTrackShape* CATracker::Record(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= records_.size()) return nullptr;
    // Points into the vector, so inserting or removing primitives can invalidate it.
    return &records_[static_cast<size_t>(index)];
}

bool CATracker::SetPrimitive(int32_t index, std::unique_ptr<CRirPrimitive> primitive, const CTrackShape& record) {
    if (index < 0 || index > PrimitiveCount()) return false;
    if (index == PrimitiveCount()) return InsertPrimitive(index, std::move(primitive), record);
    // A null primitive at an occupied index leaves the present one in place and changes its record
    // alone.
    if (primitive != nullptr) shapes_[static_cast<size_t>(index)] = std::move(primitive);
    SetRecord(index, record);
    return true;
}

bool CATracker::InsertPrimitive(int32_t index, std::unique_ptr<CRirPrimitive> primitive, const CTrackShape& record) {
    if (index < 0 || index > PrimitiveCount()) return false;
    try {
        if (primitive == nullptr) primitive = CreatePrimitive();
        if (primitive == nullptr) return false;
        // The primitive is made before the lists are touched, and its slot stays null until the
        // record is in as well. That null tells the handler below that the first insertion
        // succeeded and the second did not.
        shapes_.insert(shapes_.begin() + index, nullptr);
        records_.insert(records_.begin() + index, record);
        shapes_[static_cast<size_t>(index)] = std::move(primitive);
    } catch (const std::bad_alloc&) {
        // A failed growth leaves the lists as they were (a null slot made just now goes again).
        if (static_cast<size_t>(index) < shapes_.size() && shapes_[static_cast<size_t>(index)] == nullptr) {
            shapes_.erase(shapes_.begin() + index);
        }
        records_.resize(shapes_.size());
        return false;
    }
    return true;
}

std::unique_ptr<CRirPrimitive> CATracker::MakeLine() {
    CRirMode* mode = GetMode();
    CRirPen* pen = GetPen();
    if (mode == nullptr || pen == nullptr) return nullptr;
    return std::unique_ptr<CRirPrimitive>(new (std::nothrow) CRirLine(mode, pen));
}

bool CATracker::PutLine(int32_t index, bool insert, gfx::Point a, gfx::Point b, const CTrackShape& record) {
    // Null when inserting, when the index is at the end and when another sort of primitive is
    // there; each of these needs a new line.
    auto* line = insert ? nullptr : dynamic_cast<CRirLine*>(Primitive(index));
    if (line == nullptr) {
        std::unique_ptr<CRirPrimitive> made = MakeLine();
        if (made == nullptr) return false;
        // The raw pointer stays valid after the move below, because the list takes over the same
        // object.
        line = static_cast<CRirLine*>(made.get());
        const bool put = insert ? InsertPrimitive(index, std::move(made), record)
                                : SetPrimitive(index, std::move(made), record);
        if (!put) return false;
    }
    line->SetPoints(a.x, a.y, b.x, b.y);
    // Needed for a reused line, whose record may still name another page or clip.
    SetRecord(index, record);
    return true;
}

bool CATracker::PutCross(int32_t index, bool insert, const CTrackPos& point) {
    constexpr int64_t kArm = 100;
    const auto at = [](int64_t v) { return plat::SaturateInt32(v); };
    const CTrackShape record{{}, point.page};
    // For point (300,500) the lines are (300,400)-(300,600) and (200,500)-(400,500). Near the
    // 32-bit limits an arm is cut short instead of wrapping. If the second line fails the first
    // remains in the list, and the caller must remove it.
    return PutLine(index, insert, {point.x, at(point.y - kArm)}, {point.x, at(point.y + kArm)}, record) &&
           PutLine(index + 1, insert, {at(point.x - kArm), point.y}, {at(point.x + kArm), point.y}, record);
}

void CATracker::SetRecord(int32_t index, const CTrackShape& record) {
    if (index < 0 || static_cast<size_t>(index) >= records_.size()) return;
    records_[static_cast<size_t>(index)].Assign(record);
}

}  // namespace vlk
