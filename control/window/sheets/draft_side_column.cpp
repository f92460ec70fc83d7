/*
 * Keeps a side column level with its text sheet and paints it. The shared class looks its partner
 * up through the parent window, copies the partner's scale at creation and again before each
 * drawing, and holds the horizontal position at zero. For each band it asks the concrete column
 * for a fresh drawer and passes it the mark row, the footnote side and the caret's page. The two
 * concrete columns differ only in their pane kind and in that drawer.
 */
#include "control/window/sheets/draft_side_column.h"

#include <cstdlib>
#include <limits>
#include <new>

#include "control/layout/pages/layout_keys.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_column_drawer.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kKindLinePitch = 3;
constexpr int32_t kKindLineNumber = 4;
constexpr int32_t kKindFootnoteLinePitch = 5;
constexpr int32_t kKindFootnoteLineNumber = 6;

int32_t LabelFontHeight() { return std::abs(plat::win::GetIconTitleFontHeight()); }

}  // namespace

int32_t CADraftSheetEx::Create(const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id) {
    if (CADSheetBase::Create(rect, parent, id) == 0) return 0;
    // A column follows its own partner only, never the sheets of other tiles.
    scrollFollow = 0;
    FollowPartnerScale();
    // The scale is taken before this scroll, so the column is already at the partner's scale when
    // it moves to the partner's height. A column without a partner is still created.
    if (CTileSheet* partner = Partner()) ScrollTo(0, partner->GetOrigin().y, 0);
    return 1;
}

// Looked up on every call and not kept, so no pointer can outlive the partner's window. A window
// of another class gives null through the cast.
CTileSheet* CADraftSheetEx::Partner() const {
    const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle());
    if (tile == 0) return nullptr;
    return dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(plat::win::GetDlgItem(tile, GetPartnerId())));
}

void CADraftSheetEx::FollowPartnerScale() {
    CTileSheet* partner = Partner();
    CRirCanvas* canvas = GetCanvas();
    int32_t x = 1000;
    int32_t y = 1000;
    // Without a partner, a canvas or a readable scale, the column keeps the scale it has.
    if (partner == nullptr || canvas == nullptr || partner->GetCanvasScale(x, y) == 0) return;
    static_cast<void>(canvas->SetScale(x, y));  // a scale the partner holds is one a canvas takes
}

void CADraftSheetEx::InvalidateLogical(const plat::gfx::Rect* /*rect*/, const DrawHint* /*hint*/, bool /*update*/) {}

int32_t CADraftSheetEx::OnSettingsChanged(const CTilePacket& /*old*/) { return 1; }

void CADraftSheetEx::InvalidateBand(const plat::gfx::Rect* rect, bool update) {
    if (rect == nullptr) {
        // Named with its class on purpose: this class's own InvalidateLogical is empty, and a
        // plain call would end there and repaint nothing.
        CTilePane::InvalidateLogical(nullptr, nullptr, update);
        return;
    }
    // Only top and bottom come from the partner, since its horizontal positions mean nothing in
    // the column.
    const plat::gfx::Rect band{0, rect->top, kColumnExtentWidth, rect->bottom};
    CTilePane::InvalidateLogical(&band, nullptr, update);
}

plat::gfx::Point CADraftSheetEx::ClampScroll(int32_t x, int32_t y) { return {0, CADSheetBase::ClampScroll(x, y).y}; }

plat::gfx::Size CADraftSheetEx::GetDocumentExtent() { return {kColumnExtentWidth, std::numeric_limits<int32_t>::max()}; }

int32_t CADraftSheetEx::DrawBand(const CDraftBlockCanvas& target, const plat::gfx::Rect& band) {
    CALayoutManager* layout = GetLayoutManager();
    if (layout == nullptr) return 0;
    // The partner's zoom may have changed since the last paint.
    FollowPartnerScale();
    std::unique_ptr<CDraftColumnDrawer> drawer = CreateDrawer(*layout, target);
    // The drawers are made with a non-throwing new, so running out of memory leaves the band
    // undrawn instead of raising an exception.
    if (drawer == nullptr) return 0;
    drawer->SetMarkRow(MarkRow());
    const CALayoutRect rect{band.left, band.top, band.right, band.bottom};
    static_cast<void>(drawer->Paint(rect, static_cast<int16_t>(IsFootnoteSide()), CaretPage()));
    return 0;
}

int32_t CADLineNo::GetPaneKind() const { return IsFootnoteSide() != 0 ? kKindFootnoteLineNumber : kKindLineNumber; }

std::unique_ptr<CDraftColumnDrawer> CADLineNo::CreateDrawer(CALayoutManager& layout, const CDraftBlockCanvas& target) const {
    return std::unique_ptr<CDraftColumnDrawer>(new (std::nothrow) CDraftLineNoDrawer(layout, target, LabelFontHeight()));
}

int32_t CADLinePitch::GetPaneKind() const { return IsFootnoteSide() != 0 ? kKindFootnoteLinePitch : kKindLinePitch; }

std::unique_ptr<CDraftColumnDrawer> CADLinePitch::CreateDrawer(CALayoutManager& layout, const CDraftBlockCanvas& target) const {
    return std::unique_ptr<CDraftColumnDrawer>(new (std::nothrow) CDraftPitchDrawer(layout, target, LabelFontHeight()));
}

}  // namespace vlk
