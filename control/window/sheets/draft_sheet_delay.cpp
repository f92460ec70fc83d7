// The draft text sheets' reactions to a settings change and their delayed redraws, which reach
// every draft pane of the tile.

#include <optional>

#include "control/view/panes/draw_hint.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/draft_side_column.h"
#include "platform/util/saturate.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// What a queued band is widened by above and below (logical units).
constexpr int32_t kQueuedMargin = 100;
// The zoom code of the fit that follows the window's width.
constexpr int32_t kZoomFitsWindow = 2;

const CViewSettings* SettingsOf(const CTilePacket& packet) {
    const auto* view = dynamic_cast<const CVireViewPacket*>(&packet);
    return view != nullptr ? view->GetViewSettings() : nullptr;
}

}  // namespace

template <class Pass>
void CADSheetBase::PassToOtherPanes(const plat::gfx::Rect* rect, const DrawHint* hint, Pass pass) const {
    const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle());
    if (tile == 0) return;
    for (const plat::win::WindowHandle child : plat::win::GetChildren(tile)) {
        auto* pane = dynamic_cast<CADSheetBase*>(plat::win::WindowObject::FromHandle(child));
        if (pane == nullptr || pane == this) continue;
        const DrawHint paneHint{pane->GetPaneKind(), hint != nullptr ? hint->page : 0};
        std::optional<plat::gfx::Rect> band;
        plat::gfx::Rect client;
        if (rect != nullptr) {
            if (!pane->ClientAreaLogical(client)) continue;
            band = plat::gfx::Rect{0, rect->top, client.right, rect->bottom};
        }
        pass(*pane, band ? &*band : nullptr, &paneHint);
    }
}

int32_t CADSheetBase::OnSettingsChanged(const CTilePacket& old) {
    const CViewSettings* now = GetViewSettings();
    const CViewSettings* before = SettingsOf(old);
    const bool newZoom = now == nullptr || before == nullptr || now->Draft().zoomSpecial == kZoomFitsWindow ||
                         now->Draft().zoom != before->Draft().zoom ||
                         now->Draft().zoomSpecial != before->Draft().zoomSpecial;
    if (!IsTextSheet()) return CTileSheet::OnSettingsChanged(old);
    if (!newZoom) {
        InvalidateLogical(nullptr, nullptr, false);
        return 1;
    }
    const int32_t result = CTileSheet::OnSettingsChanged(old);
    // The scale follows a zoom of its own or a fit to the document's width (the fit that follows
    // the window is the window's business); the side columns follow a scale that changed.
    if (now == nullptr || now->Draft().zoomSpecial == kZoomFitsWindow) return result;
    const int32_t scaleBefore = GetScale().first;
    RedrawAfterChange(0);
    if (GetScale().first != scaleBefore) {
        for (CADraftSheetEx* column : SideColumns()) column->InvalidateBand(nullptr, false);
    }
    return result;
}

int32_t CADSheetBase::RepaintWithDelay(const plat::gfx::Rect* rect, const DrawHint* hint, int32_t flag) {
    const int32_t result = CTileSheet::RepaintWithDelay(rect, hint, flag);
    if (IsTextSheet()) {
        PassToOtherPanes(rect, hint, [flag](CADSheetBase& pane, const plat::gfx::Rect* band, const DrawHint* paneHint) {
            static_cast<void>(pane.CTileSheet::RepaintWithDelay(band, paneHint, flag));  // a pane without delay takes none
        });
    }
    return result;
}

int32_t CADSheetBase::QueueDelayedRedraw(const plat::gfx::Rect* rect, const DrawHint* hint) {
    if (!IsTextSheet()) return CTileSheet::QueueDelayedRedraw(rect, hint);
    std::optional<plat::gfx::Rect> widened;
    if (rect != nullptr) {
        widened = *rect;
        widened->top = plat::SaturateInt32(int64_t{rect->top} - kQueuedMargin);
        widened->bottom = plat::SaturateInt32(int64_t{rect->bottom} + kQueuedMargin);
    }
    const plat::gfx::Rect* band = widened ? &*widened : nullptr;
    const int32_t result = CTileSheet::QueueDelayedRedraw(band, hint);
    PassToOtherPanes(band, hint, [](CADSheetBase& pane, const plat::gfx::Rect* paneBand, const DrawHint* paneHint) {
        static_cast<void>(pane.CTileSheet::QueueDelayedRedraw(paneBand, paneHint));  // a pane without delay takes none
    });
    return result;
}

uint32_t CADSheetBase::RepaintHeldArea(const plat::gfx::Rect& rect, uint32_t mask) {
    return CTileSheet::RepaintHeldArea(rect, IsTextSheet() ? HoldAllClassesForFigures(mask) : mask);
}

}  // namespace vlk
