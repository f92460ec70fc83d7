/*
 * Works out how far a sheet scrolls and where a rectangle or point of a paper lies on the sheet.
 * The plain sheet has a fixed extent and takes paper coordinates as they are; the print-image
 * sheet shifts them by an offset that PaperOffset gets from the page arrangement.
 * ComputeScrollToShow returns a distance to scroll by, while ClampScroll limits an absolute
 * position, both in device units. Sums are formed in 64 bits and then clamped, so extreme
 * coordinates stop at the 32-bit limits instead of wrapping.
 */
#include "control/window/sheets/sheet_page_helpers.h"

#include <algorithm>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/page_arrangement.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// The extent of a sheet without pages (logical units).
constexpr int32_t kPlainDocumentWidth = 21000;
constexpr int32_t kPlainDocumentHeight = 29700;

// Whole steps of a distance plus one step.
int64_t StepsPlusOne(int64_t distance, int64_t step) { return (distance / step + 1) * step; }

}  // namespace

// An edge already at 0x7FFFFFFF stays there when it is moved outwards.
gfx::Rect WidenRect(const gfx::Rect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {SheetClamp32(int64_t{rect.left} - left), SheetClamp32(int64_t{rect.top} - top), SheetClamp32(int64_t{rect.right} + right),
            SheetClamp32(int64_t{rect.bottom} + bottom)};
}

// With a client of 0 to 100 and a step of 10, the range 120 to 150 gives 60 (overhang 50, plus one
// step), -25 to 20 gives -30, and 20 to 200, which cannot fit, gives 20.
int32_t ScrollToShowOnAxis(int32_t start, int32_t end, int32_t clientStart, int32_t clientEnd, int32_t step) {
    const int64_t unit = std::max(step, 1);
    // Tested first, because a range longer than the client may stick out at both ends; its start
    // is then brought to the client's start.
    if (int64_t{end} - start > int64_t{clientEnd} - clientStart) return SheetClamp32(int64_t{start} - clientStart);
    if (start < clientStart) return SheetClamp32(-StepsPlusOne(int64_t{clientStart} - start, unit));
    if (end > clientEnd) return SheetClamp32(StepsPlusOne(int64_t{end} - clientEnd, unit));
    return 0;
}

int32_t ClampScrollOnAxis(int32_t target, int64_t extent, int64_t client) {
    // An extent of 500 in a client of 200 allows 0 to 300, so 350 becomes 300. The limit is held
    // at 0 because std::clamp needs its upper bound not below its lower one.
    const int64_t limit = std::max<int64_t>(extent - client, 0);
    return SheetClamp32(std::clamp<int64_t>(target, 0, limit));
}

// ---- The plain sheet's page operations ----

gfx::Point CTileSheet::ClampScroll(int32_t x, int32_t y) {
    gfx::Size extent;
    gfx::Rect client;
    // Without a client area or a converted extent there are no limits to apply, and the target is
    // returned as it came.
    if (!ClientAreaDevice(client) || !LogicalToDeviceSize(GetDocumentExtent(), extent)) return {x, y};
    return {ClampScrollOnAxis(x, extent.width, client.Width()), ClampScrollOnAxis(y, extent.height, client.Height())};
}

gfx::Size CTileSheet::GetDocumentExtent() { return {kPlainDocumentWidth, kPlainDocumentHeight}; }

gfx::Size CTileSheet::GetScrollExtent() { return GetDocumentExtent(); }

// Expects `rect` in device units. Its edges are put in order first, since ScrollToShowOnAxis takes
// start as the smaller one; without a client area the distance is zero.
gfx::Point CTileSheet::ComputeScrollToShow(const gfx::Rect& rect, int32_t /*caretDriven*/) {
    gfx::Rect client;
    if (!ClientAreaDevice(client)) return {};
    const gfx::Size steps = GetScrollUnits();
    const gfx::Rect shown = rect.Normalised();
    return {ScrollToShowOnAxis(shown.left, shown.right, client.left, client.right, steps.width),
            ScrollToShowOnAxis(shown.top, shown.bottom, client.top, client.bottom, steps.height)};
}

void CTileSheet::PaperRectToClient(const DrawHint* /*hint*/, const gfx::Rect& rect, gfx::Rect& out) { out = rect; }

void CTileSheet::PaperPointToClient(const DrawHint* /*hint*/, gfx::Point point, gfx::Point& out) { out = point; }

void CTileSheet::ObjectDeviceRect(const DrawHint* hint, const gfx::Rect& rect, gfx::Rect& out) {
    gfx::Rect client;
    PaperRectToClient(hint, rect, client);
    // A failed conversion gives an empty rectangle, so `out` is set in either case.
    if (!LogicalToDeviceRect(client, out)) out = {};
}

// ---- The print-image sheet's paper conversions and lookups ----

bool CVireSheet::PaperOffset(const DrawHint* hint, gfx::Point& out) {
    // The offset is the paper's corner less the body point. With the paper at (3000, 5000) and the
    // body point at (1000, 1500) it is (2000, 3500), which carries that body point onto the
    // paper's corner. A null hint means the current page; `out` is not set when the result is
    // false.
    CPageArrangement* arrangement = GetPageArrangement();
    CALayoutRect paper;
    CALayoutPoint body;
    const int32_t page = hint != nullptr ? hint->page : GetCurrentPageIndex();
    if (arrangement == nullptr || !arrangement->GetPaperRect(page, paper, body)) return false;
    out = {SheetClamp32(int64_t{paper.Left} - body.X), SheetClamp32(int64_t{paper.Top} - body.Y)};
    return true;
}

void CVireSheet::PaperRectToClient(const DrawHint* hint, const gfx::Rect& rect, gfx::Rect& out) {
    gfx::Point offset;
    // Without an arrangement or a paper for the page, the coordinates pass through unshifted.
    out = PaperOffset(hint, offset) ? rect.Moved(offset.x, offset.y) : rect;
}

void CVireSheet::PaperPointToClient(const DrawHint* hint, gfx::Point point, gfx::Point& out) {
    gfx::Point offset;
    out = point;
    if (PaperOffset(hint, offset)) out = {SheetClamp32(int64_t{point.x} + offset.x), SheetClamp32(int64_t{point.y} + offset.y)};
}

// `n` counts from 0 through the pages visible at the time of the call; -1 is returned for an index
// outside them.
int32_t CVireSheet::PaperAtVisibleIndex(int32_t n) {
    std::vector<DrawHint> visible;
    CollectVisiblePages(visible);
    if (n < 0 || static_cast<size_t>(n) >= visible.size()) return -1;
    return visible[static_cast<size_t>(n)].page;
}

// Takes over the current page of the first print-image sheet among the window's children and stops
// there. Without such a child the current page stays as it is.
void CVireSheet::SyncCurrentPage(plat::win::WindowHandle window) {
    for (plat::win::WindowHandle child = plat::win::GetTopChild(window); child != 0;
         child = plat::win::GetNextSibling(child)) {
        auto* other = dynamic_cast<CVireSheet*>(plat::win::WindowObject::FromHandle(child));
        if (other == nullptr) continue;
        DrawHint hint;
        other->GetCurrentPage(hint);
        SetCurrentPage(hint);
        return;
    }
}

}  // namespace vlk
