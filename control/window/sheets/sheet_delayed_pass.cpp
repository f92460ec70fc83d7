// The delayed second pass of a sheet's painting, its reactions to edit results, the delayed
// repaint of an area, and the deferred-update accumulator.

#include <algorithm>
#include <new>
#include <vector>

#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/sheets/deferred_area.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/sheet_page_helpers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

// Request mask bits of the reactions.
constexpr uint32_t kMaskOffscreen = 0x0001;
constexpr uint32_t kMaskFootnoteSheet = 0x0002;
constexpr uint32_t kMaskFigures = 0x0010;
constexpr uint32_t kMaskRuledLines = 0x0040;
constexpr uint32_t kMaskRulerCaret = 0x0080;
constexpr uint32_t kMaskInputStyle = 0x0400;
constexpr uint32_t kMaskCaretRefresh = 0x0800;
constexpr uint32_t kMaskRulerCaretNoRect = 0x2000;
// 0x2380 is 0x2000, 0x0300 and 0x0080 together, so both ruler caret bits lie inside it and are
// cleared with the rest.
constexpr uint32_t kMaskRulerParts = 0x2380;
// A request is repainted only for a bit outside these.
constexpr uint32_t kMaskNotRepainted = 0x2F82;
// What the delayed pass keeps of a mask after painting: the low bits that are no painting
// class, and the high half.
constexpr uint32_t kMaskKeptAfterPass = 0xFFFF0000u | 0xEF82;
// The margins a held area is repainted with (logical units) and the bottom that stays open.
constexpr int32_t kHeldLeft = 500, kHeldTop = 400, kHeldRight = 400, kHeldBottom = 500;
constexpr int32_t kOpenBottom = 0x7FFFFFFF;
// The footnote sheet of a tile.
constexpr int32_t kFootnoteSheetId = 406;


}  // namespace

// On failure `out` is left untouched, so callers must test the result before using it.
bool CTileSheet::ClientAreaDevice(gfx::Rect& out) const {
    const auto client = win::GetClientRect(GetHandle());
    if (!client) return false;
    out = *client;
    return true;
}

bool CTileSheet::ClientAreaLogical(gfx::Rect& out) {
    gfx::Rect device;
    return ClientAreaDevice(device) && DeviceToLogicalRect(device, out) != 0;
}

// Walks the queued requests once. Each request's mask goes through the reactions in turn, each
// clears the bits it has served, and what is left decides whether the timer runs again or the pass
// is over.
void CTileSheet::DelayedRequestTimer() {
    CADelayObject* delay = GetDelayObject();
    if (delay == nullptr || delay->Requests().empty()) return;
    CVireonControl* control = GetControl();
    const CImeHelper* ime = GetImeHelper(control);
    if (IsPanning() || (ime != nullptr && ime->ShowsCompositionOn(this))) {
        // While the sheet is panned or shows an IME composition, the requests stay as they are and
        // wait for another timer run.
        delay->StopTimer(false);
        (void)delay->StartTimer();
        return;
    }
    // Folded before the loop, so that the two requests are painted as one area instead of two.
    FoldSelectionRequest();

    bool workLeft = false;
    std::vector<DelayRequest>& requests = delay->Requests();
    for (size_t i = 0; i < requests.size(); ++i) {
        // Paint and AfterPaintHold find their request through Current(), so the index must follow
        // the loop.
        delay->SetCurrentIndex(static_cast<int32_t>(i));
        // A copy, because a reaction may grow the array and leave a reference into it dangling.
        const DelayRequest before = requests[i];
        // Type 2 requests, the kind RepaintWithDelay queues, are passed over and do not count as
        // work left.
        if (before.type == 2 || before.mask == 0) continue;
        // In this state AfterPaintHold takes the painted classes off the request; in the idle
        // state it would extend the request and start the timer again.
        delay->SetState(kDelayedPass);
        uint32_t mask = RepaintHeldArea(before.accumulated, before.mask);
        mask = UpdateRulerParts(before.value, mask);
        mask = UpdateFootnoteSheet(mask);
        mask = ReportEditState(control, before.value, mask);
        // The reactions may have changed the array (a paint records on the current request).
        if (i >= requests.size()) break;
        // A request none of whose classes could be served ends instead of coming back forever.
        if (mask == before.mask) mask = 0;
        // For example, mask 0x0882 needs no painting; the ruler step leaves 0x0802, the footnote
        // step 0x0800 and the edit report 0, so the request is finished.
        requests[i].mask = mask;
        workLeft = workLeft || mask != 0;
    }

    if (workLeft) {
        delay->StopTimer(false);
        (void)delay->StartTimer();
    } else {
        delay->StopTimer(true);
        Deactivate();
        // The view is repainted: the pane under the pointer chooses its cursor again.
        if (control != nullptr) control->ResendMouseMove();
        if (control != nullptr && control->GetFrameUIHelper() != nullptr) control->GetFrameUIHelper()->UpdateInPlaceObjects();
    }
    ResetScrollRepeat();
}

// Merges the type 3 request into the type 1 request when both are queued: masks 0x11 and 0x40
// become 0x51 over the united area. The emptied request stays in the array, which keeps the
// indices valid, and the timer pass skips it for its zero mask.
void CTileSheet::FoldSelectionRequest() {
    CADelayObject* delay = GetDelayObject();
    if (delay == nullptr) return;
    const int32_t selection = delay->Find(3);
    const int32_t plain = delay->Find(1);
    if (selection < 0 || plain < 0) return;
    std::vector<DelayRequest>& requests = delay->Requests();
    DelayRequest& from = requests[static_cast<size_t>(selection)];
    DelayRequest& into = requests[static_cast<size_t>(plain)];
    into.mask |= from.mask;
    into.accumulated = UniteRects(into.accumulated, from.accumulated);
    from.mask = 0;
}

// Paints the held area, widened by the margins and cut to the client area, and returns the bits
// still to be served. A mask with bits of 0x2F82 only, such as 0x0880, comes back unchanged
// without a paint.
uint32_t CTileSheet::RepaintHeldArea(const gfx::Rect& rect, uint32_t mask) {
    const gfx::Rect area = rect.Normalised();
    CADelayObject* delay = GetDelayObject();
    if ((mask & ~kMaskNotRepainted) == 0) return mask;
    if (area.IsEmpty()) {
        // Nothing to draw: the painting classes are served.
        if (DelayRequest* current = delay ? delay->Current() : nullptr) current->mask &= kMaskKeptAfterPass;
        return mask & kMaskKeptAfterPass;
    }
    // From here on the function runs through to ShowSheetCaret, even when a conversion fails, so
    // the caret is not left hidden.
    HideSheetCaret();
    // An area of (1000, 1000, 3000, 2000) becomes (500, 600, 3400, 2500).
    const gfx::Rect widened =
        WidenRect(area, kHeldLeft, kHeldTop, kHeldRight, area.bottom == kOpenBottom ? 0 : kHeldBottom);
    gfx::Rect client;
    gfx::Rect clientLogical;
    // The client is widened by one pixel before the conversion, which leaves room for rounding at
    // its edges.
    if (ClientAreaDevice(client) &&
        DeviceToLogicalRect(WidenRect(client, 1), clientLogical)) {
        gfx::Rect device;
        if (LogicalToDeviceRect(widened.Intersect(clientLogical), device))
            (void)Paint(nullptr, &device, 1, (mask & kMaskOffscreen) != 0 ? 1 : 0);
    }
    ShowSheetCaret();
    // Looked up again after painting: AfterPaintHold has changed the mask in the request, not the
    // local one, and the array may have moved.
    const DelayRequest* current = delay ? delay->Current() : nullptr;
    return current != nullptr ? current->mask : mask & kMaskKeptAfterPass;
}

// A request with the figures bit gets every class of kDelayPaintClasses. Both copies of the mask
// need them: RepaintHeldArea tests the one passed in, but after painting returns the one in the
// request.
uint32_t CTileSheet::HoldAllClassesForFigures(uint32_t mask) {
    if ((mask & kMaskFigures) == 0) return mask;
    if (DelayRequest* current = GetDelayObject() ? GetDelayObject()->Current() : nullptr) current->mask |= kDelayPaintClasses;
    return mask | kDelayPaintClasses;
}

uint32_t CVireSheet::RepaintHeldArea(const gfx::Rect& rect, uint32_t mask) {
    return CTileSheet::RepaintHeldArea(rect, HoldAllClassesForFigures(mask));
}

// Redraws the tile's ruler gauges for either caret bit; the other ruler bits are only cleared. The
// bits go even without a tile, so that they cannot keep the timer running.
uint32_t CTileSheet::UpdateRulerParts(int32_t /*value*/, uint32_t mask) {
    if ((mask & kMaskRulerParts) == 0) return mask;
    const CTileChild* tile = GetTile();
    if (tile != nullptr && (mask & (kMaskRulerCaret | kMaskRulerCaretNoRect)) != 0) {
        DrawHint hint;
        GetCurrentPage(hint);
        for (win::WindowHandle child = win::GetTopChild(tile->GetHandle()); child != 0; child = win::GetNextSibling(child)) {
            // The tile has other children too; the cast yields null for them and for a handle
            // without a window object.
            if (auto* gauge = dynamic_cast<CVireRulerGauge*>(win::WindowObject::FromHandle(child)))
                gauge->InvalidateLogical(nullptr, &hint, true);
        }
    }
    return mask & ~kMaskRulerParts;
}

// Invalidates the whole footnote sheet of the tile. The bit is cleared whether or not that sheet
// exists.
uint32_t CTileSheet::UpdateFootnoteSheet(uint32_t mask) {
    if ((mask & kMaskFootnoteSheet) == 0) return mask;
    if (const CTileChild* tile = GetTile()) {
        if (auto* footnotes = dynamic_cast<CTilePane*>(win::WindowObject::FromHandle(win::GetDlgItem(tile->GetHandle(), kFootnoteSheetId))))
            footnotes->InvalidateLogical(nullptr, nullptr, false);
    }
    return mask & ~kMaskFootnoteSheet;
}

// Reports a changed input style and restores the caret after an edit, then clears both bits even
// when there was no control or edit root to serve them. Only the low five bits of the value are
// reported, so 0x25 is sent as 5; a value of 0 is not sent.
uint32_t CTileSheet::ReportEditState(CVireonControl* control, int32_t value, uint32_t mask) {
    if ((mask & kMaskInputStyle) != 0 && value != 0 && control != nullptr)
        control->FireInputStyleChanged(static_cast<uint32_t>(value) & 0x1Fu);
    const CVireViewPacket* packet = GetViewPacket();
    CEditPublic* root = packet != nullptr ? packet->GetEditRoot() : nullptr;
    if ((mask & kMaskCaretRefresh) != 0 && root != nullptr) {
        // The pending update rectangle is validated while the caret is restored and invalidated
        // again afterwards; without the second step the paint it stands for would be lost.
        const auto saved = win::GetUpdateRect(GetHandle());
        if (saved) (void)win::ValidateRect(GetHandle(), &*saved);
        root->GetCaret().RestoreAfterEdit();
        if (saved) (void)win::InvalidateRect(GetHandle(), &*saved);
    }
    return mask & ~(kMaskInputStyle | kMaskCaretRefresh);
}

// Paint calls this with the logical area it covered. The result is 0 when no request is current,
// when its mask is empty or when the timer cannot be started.
int32_t CTileSheet::AfterPaintHold(const gfx::Rect& rect) {
    CADelayObject* delay = GetDelayObject();
    DelayRequest* current = delay != nullptr ? delay->Current() : nullptr;
    if (current == nullptr || current->mask == 0) return 0;
    switch (delay->GetState()) {
        case kDelayedPass:
            // For example, 0x0451 becomes 0x0400: the painting bits are done, and the input style
            // bit stays for ReportEditState.
            current->mask &= kMaskKeptAfterPass;
            return 1;
        case kDelayIdle:
            (void)delay->ExtendCurrent(rect);
            // A paint outside the delayed pass adds its area to the request and leaves the second
            // pass to the timer.
            return delay->StartTimer() ? 1 : 0;
        default:
            return 1;
    }
}

// Withdraws a request by emptying its mask; the entry stays in the array and becomes the current
// one. Once the timer runs nothing is withdrawn and the result is 0.
int32_t CTileSheet::CancelDelayedRequest(int32_t type) {
    CADelayObject* delay = GetDelayObject();
    if (delay == nullptr || delay->IsTimerRunning()) return 0;
    const int32_t index = delay->Find(type);
    if (index < 0) return 0;
    delay->SetCurrentIndex(index);
    delay->Requests()[static_cast<size_t>(index)].mask = 0;
    return 1;
}

// Paints the area at once and queues a type 2 request for it. A null `rect` means the whole client
// area; the result is 0 when there is nothing to paint or the request is not accepted.
int32_t CTileSheet::RepaintWithDelay(const gfx::Rect* rect, const DrawHint* hint, int32_t flag) {
    CADelayObject* delay = GetDelayObject();
    gfx::Rect client;
    if (delay == nullptr || !ClientAreaLogical(client)) return 0;
    gfx::Rect area = client;
    if (rect != nullptr) PaperRectToClient(hint, *rect, area);
    if (area.IsEmpty()) return 0;
    // The pending update is painted and validated before the new request is added, so that this
    // paint is not booked on that request.
    if (const auto pending = win::GetUpdateRect(GetHandle()); pending && !pending->IsEmpty()) {
        (void)Paint(nullptr, &*pending, 1, 1);
        (void)win::ValidateRect(GetHandle(), &*pending);
    }
    if (AddDelayRequestNow(2, &area, 0) != 1) return 0;
    if (flag != 0) {
        if (DelayRequest* current = delay->Current()) current->mask |= kMaskRuledLines;
    }
    HideSheetCaret();
    // The area stays logical: a paint without grow converts it itself.
    const gfx::Rect visible = area.Intersect(client);
    if (!visible.IsEmpty()) (void)Paint(nullptr, &visible, 0, 1);
    ShowSheetCaret();
    // The paint above may already have started the timer through AfterPaintHold.
    if (!delay->IsTimerRunning()) (void)delay->StartTimer();
    return 1;
}

CDeferredArea* CTileSheet::GetDeferredAccumulator() { return deferredArea_.get(); }

// The old accumulator goes first, so after a failed allocation the sheet has none, and 0 is
// returned.
int32_t CTileSheet::CreateDeferredAccumulator(int32_t a, int32_t b) {
    deferredArea_.reset();
    try {
        deferredArea_.reset(new CDeferredArea(this, a, b));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void CTileSheet::DeleteDeferredAccumulator() { deferredArea_.reset(); }

// Adds a rectangle to the deferred area, converted to the accumulator's units when they differ.
// `a` is 1 for device units and 0 for logical ones; a null rectangle stands for the whole window.
void CTileSheet::AddDeferredArea(const gfx::Rect* rect, int32_t a) {
    CDeferredArea* accumulator = deferredArea_.get();
    if (accumulator == nullptr) return;
    if (rect == nullptr) {
        accumulator->SetWholeWindow();
        return;
    }
    // The whole window already covers any rectangle, so there is nothing to add.
    if (accumulator->IsWholeWindow()) return;
    gfx::Rect area = rect->Normalised();
    if (a != accumulator->GetUnitFlag()) {
        gfx::Rect converted;
        if (a == 1) {
            // The pixel of widening is added on the device side in both directions: before the
            // conversion here, after it in the other branch.
            if (!DeviceToLogicalRect(WidenRect(area, 1), converted)) return;
        } else {
            if (!LogicalToDeviceRect(area, converted)) return;
            converted = WidenRect(converted, 1);
        }
        area = converted;
    }
    accumulator->Unite(area);
}

// Paints what was collected as one area. The deferral must have ended before the call, since
// CVireSheet::Paint would otherwise only collect the area again. The accumulator is kept;
// DeleteDeferredAccumulator drops it.
void CTileSheet::PaintDeferredArea() {
    const CDeferredArea* accumulator = deferredArea_.get();
    if (accumulator == nullptr) return;
    if (accumulator->IsWholeWindow()) {
        (void)Paint(nullptr, nullptr, accumulator->GetUnitFlag(), accumulator->GetOffscreen());
        return;
    }
    gfx::Rect area = accumulator->GetArea();
    if (area.IsEmpty()) return;
    if (accumulator->GetUnitFlag() == 0 && !LogicalToDeviceRect(accumulator->GetArea(), area)) return;
    (void)Paint(nullptr, &area, accumulator->GetUnitFlag(), accumulator->GetOffscreen());
}

}  // namespace vlk
