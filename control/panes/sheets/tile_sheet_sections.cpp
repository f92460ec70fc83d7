// Bodies of the operations declared in the marked sections of the sheet headers, kept here
// until the files of their sections hold them: each section's owner replaces its part.

#include <algorithm>

#include "control/panes/sheets/tile_sheet.h"
#include "control/panes/sheets/vire_sheet.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

// ---- delayed updates and helpers (C2) ----
Point CTileSheet::ClampScroll(int32_t x, int32_t y) {
    const auto client = plat::win::GetClientRect(GetHandle());
    Size extent;
    if (!client || LogicalToDeviceSize(GetDocumentExtent(), extent) == 0) return {x, y};
    const int64_t maxX = std::max<int64_t>(0, int64_t{extent.width} - client->Width());
    const int64_t maxY = std::max<int64_t>(0, int64_t{extent.height} - client->Height());
    return {static_cast<int32_t>(std::clamp<int64_t>(x, 0, maxX)), static_cast<int32_t>(std::clamp<int64_t>(y, 0, maxY))};
}
Size CTileSheet::GetDocumentExtent() { return {21000, 29700}; }
Size CTileSheet::GetScrollExtent() { return GetDocumentExtent(); }
void CTileSheet::PaperRectToClient(const DrawHint*, const Rect& rect, Rect& out) { out = rect; }
void CTileSheet::PaperPointToClient(const DrawHint*, Point point, Point& out) { out = point; }
void CTileSheet::ObjectDeviceRect(int32_t, Rect& out) { out = Rect{}; }
int32_t CTileSheet::RepaintUpdateRegion() {
    const auto update = plat::win::GetUpdateRect(GetHandle());
    Rect logical;
    if (!update || DeviceToLogicalRect(*update, logical) == 0) return 0;
    return AddDelayRequestNow(1, &logical, 0);
}
void CTileSheet::ShowObjectKnobs() {}
void CTileSheet::HideObjectKnobs() {}
void CTileSheet::DrawObjectsColoured(int32_t, int32_t) {}
void CTileSheet::DrawObjectsUncoloured(int32_t, int32_t) {}
void CTileSheet::MarkRuledLineCells(int32_t, int32_t, int32_t) {}
void CTileSheet::UnmarkRuledLineCells(int32_t, int32_t, int32_t) {}
int32_t CTileSheet::RepaintWithDelay(const Rect*, const DrawHint*, int32_t) { return 0; }
int32_t CTileSheet::QueueDelayedRedraw(const Rect*, const DrawHint*) { return 0; }
void CTileSheet::DelayedRequestTimer() {}
void CTileSheet::FoldSelectionRequest() {}
uint32_t CTileSheet::RepaintHeldArea(const Rect&, uint32_t mask) { return mask; }
uint32_t CTileSheet::UpdateRulerParts(int32_t, uint32_t mask) { return mask & ~0x2380u; }
uint32_t CTileSheet::UpdateFootnoteSheet(uint32_t mask) { return mask & ~0x2u; }
uint32_t CTileSheet::ReportEditState(CVireonControl*, int32_t, uint32_t mask) { return mask & ~0xC00u; }
int32_t CTileSheet::AfterPaintHold(const Rect&) { return 0; }
int32_t CTileSheet::CancelDelayedRequest(int32_t) { return 0; }
CDeferredArea* CTileSheet::GetDeferredAccumulator() { return deferredArea_; }
int32_t CTileSheet::CreateDeferredAccumulator(int32_t, int32_t) { return 0; }
void CTileSheet::DeleteDeferredAccumulator() {}
void CTileSheet::AddDeferredArea(const Rect*, int32_t) {}
void CTileSheet::PaintDeferredArea() {}
int32_t CTileSheet::ApplyPacketChange(const CTilePacket&) { return 0; }
void CTileSheet::ScrollFrameArea(const DrawHint*, const Rect&, Size, const Rect*, int32_t) {}
Point CTileSheet::ComputeScrollToShow(const Rect&, int32_t) { return {}; }
// ---- end of delayed updates and helpers ----

// ---- painting (D1) ----
// The painting's bodies are in control/display/paint/sheet_paint.cpp.
// ---- end of painting ----

}  // namespace vlk
