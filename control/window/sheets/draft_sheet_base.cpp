#include "control/window/sheets/draft_sheet_base.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/areas/text_area_context.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_area_context.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/objects/ruled_line_object.h"
#include "control/view/paint/paint_delay.h"
#include "control/view/paint/paint_settings.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_text_drawer.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/draft_side_column.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/sheet_paint_marks.h"
#include "control/window/sheets/sheet_paint_overlays.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/region.h"
#include "platform/util/saturate.h"
#include "platform/win/window_dc.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// What the draft column's width adds to the widest of its lines.
constexpr int32_t kDraftWidthMargin = 500;
// What an invalidated band is widened by above and below, and the bottom of a band that runs
// to the end of the text.
constexpr int32_t kHintMargin = 100;
constexpr int32_t kToTheEnd = 0x7FFFFFFF;

}  // namespace

int32_t CADSheetBase::Create(const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id) {
    if (CTileSheet::Create(rect, parent, id) == 0) return 0;
    (void)CreateDelayObject();
    CTileChild* tile = GetTile();
    if (tile != nullptr && GetPaneKind() == kKindMainText) tile->SetActiveSheet(id, this);
    if (IsTextSheet()) {
        static_cast<void>(ComputeScale());
        ApplyDraftZoom();
        RecomputeLineStep();
    }
    RestoreReadingPlace();
    if (GetPaneKind() == kKindFootnoteText) ShowCaretFootnoteLine();
    return 1;
}

int32_t CADSheetBase::CaretPageOrNone() const {
    const CVireViewPacket* packet = GetViewPacket();
    CEditPublic* root = packet != nullptr ? packet->GetEditRoot() : nullptr;
    if (root == nullptr) return kNoPage;
    CTextPos position;
    root->GetCaret().CopyPos(position);
    return position.Page >= 0 ? position.Page : kNoPage;
}

int32_t CADSheetBase::CaretPage() const { return std::max(CaretPageOrNone(), 0); }

int32_t CADSheetBase::GetDraftWidth(int32_t page) {
    int64_t width = CTileSheet::GetDocumentExtent().width;
    CALayoutManager* layout = GetLayoutManager();
    if (page == kNoPage) {
        // Without a page, the body's page layout: its paper less the two side margins.
        const AreaContextPtr body = layout != nullptr ? CreateAreaContextFor(*layout, CAAreaKey{CAAreaKey::kMain}) : nullptr;
        if (body == nullptr) return plat::SaturateInt32(width);
        const PageFrame frame = body->GetPageFrame();
        return plat::SaturateInt32(int64_t{frame.PaperWidth} - frame.Margins.Left - frame.Margins.Right);
    }
    CAAreaLayout* main = layout != nullptr ? layout->GetMainArea() : nullptr;
    if (main != nullptr) {
        const CALayoutObject* firstBox = layout->FindObjectForLine(main, 0);
        const bool vertical = firstBox != nullptr && firstBox->IsVerticalWriting() != 0;
        CALayoutRect body;
        if (layout->GetBodyRect(page, layout->GetPageStyle(page), body)) width = vertical ? body.Height() : body.Width();
    }
    return plat::SaturateInt32(std::max<int64_t>(width, widestExtent_) + kDraftWidthMargin);
}

plat::gfx::Size CADSheetBase::GetDocumentExtent() {
    const plat::gfx::Size plain = CTileSheet::GetDocumentExtent();
    CALayoutManager* layout = GetLayoutManager();
    if (layout == nullptr || layout->GetMainArea() == nullptr) return plain;
    CALayoutDraftInterface column(*layout, {{}, static_cast<int16_t>(IsFootnoteSide())});
    const int64_t height = int64_t{column.GetColumnHeight()} + plain.height;
    return {GetDraftWidth(CaretPageOrNone()), plat::SaturateInt32(height)};
}

int32_t CADSheetBase::Paint(const DeviceContext* dc, const plat::gfx::Rect* rect, int32_t grow, int32_t offscreen) {
    // A deferred update only collects the area.
    if (IsDeferredUpdate()) {
        if (GetDeferredAccumulator() == nullptr) (void)CreateDeferredAccumulator(grow, offscreen);
        if (GetDeferredAccumulator() != nullptr) AddDeferredArea(rect, grow);
        return 1;
    }
    CRirCanvas* canvas = GetCanvas();
    const CViewSettings* tileSettings = GetViewSettings();
    CALayoutManager* layout = GetLayoutManager();
    if (canvas == nullptr || tileSettings == nullptr || layout == nullptr) return 1;

    // What draws over the text sheets goes down first; the side columns leave the marks alone.
    HideSheetCaret();
    std::optional<CSheetPaintOverlays> overlays;
    if (IsTextSheet()) overlays.emplace(*this, true);
    // A text sheet's paint may hold classes of drawing back for its delayed pass, which draws
    // only those (DrawBand).
    CADelayObject* delay = IsTextSheet() ? GetDelayObject() : nullptr;
    const DelayRequest* request = delay != nullptr ? delay->Current() : nullptr;
    const bool draws = request == nullptr || PaintDraws(*tileSettings, delay->GetState(), request->mask);
    plat::gfx::Rect logical;
    plat::gfx::Rect device;
    // The area is worked out even when nothing is drawn: a held paint records it for its pass.
    const bool area = PaintRects(rect, grow, logical, device) && !logical.IsEmpty();
    if (!tileSettings->IsPaintSuspended() && draws && area) {
        PaintBand(dc, *tileSettings, logical, device, offscreen, overlays ? &*overlays : nullptr);
    }
    const DelayRequest* after = delay != nullptr ? delay->Current() : nullptr;
    if (after != nullptr && after->mask != 0 && area) (void)AfterPaintHold(logical);
    if (overlays) overlays->PutBack();
    ShowSheetCaret();
    return 1;
}

void CADSheetBase::PaintBand(const DeviceContext* dc, const CViewSettings& settings, const plat::gfx::Rect& logical,
                             const plat::gfx::Rect& device, int32_t offscreen, CSheetPaintOverlays* overlays) {
    // The kept paint context serves the active tile's main text when no context is given.
    const CActiveTileInfo* info = GetActiveTileInfo();
    const bool fresh = dc != nullptr || IsFootnoteSide() != 0 || info == nullptr || info->GetActiveTile() != GetTile();
    CSheetPaintContext* context = PaintContextFor(dc, offscreen, device, fresh);
    plat::gfx::Device* drawing = context != nullptr ? context->GetDrawingDC().device : nullptr;
    if (drawing != nullptr) {
        // The lines draw inside the area only, where the feedback marks are drawn again afterwards.
        plat::gfx::Region clip(device);
        drawing->SelectClipRegion(&clip);
        CATrackerList* marks = overlays != nullptr ? GetTrackerList(GetControl()) : nullptr;
        SuppressMarks(marks, true);
        CRirCanvas& canvas = *GetCanvas();
        (void)canvas.SetMapping(kMappingHundredthMm);
        CViewSettings copy = settings;
        const CDraftBlockCanvas target{GetControl(), &canvas, &copy, {0, 0}};
        widestExtent_ = std::max(widestExtent_, DrawBand(target, logical));
        if (overlays != nullptr) overlays->DrawOver(context->GetDrawingDC(), device, MarksDrawnAfterPaint());
        if (context->IsOffscreen()) (void)context->CopyToWindow(device);
        drawing->SelectClipRegion(nullptr);
    }
    if (context == nullptr || !context->OwnsTarget()) ReleasePaintContext();
}

bool CADSheetBase::MarksDrawnAfterPaint() const {
    // The delayed pass of a request that held no text back draws no marks over its picture.
    CADelayObject* delay = GetDelayObject();
    const DelayRequest* request = delay != nullptr ? delay->Current() : nullptr;
    return !(delay != nullptr && delay->GetState() == kDelayedPass && request != nullptr &&
             (request->mask & kDrawClassText) == 0);
}

CDraftMarkRow CADSheetBase::MarkRow() const {
    // The panes a mark band runs across, left to right.
    constexpr int32_t kRowPanes[] = {kPaneLineNumber, kPaneLinePitch, kPaneAuxColumn, kPaneDraftMain};
    CDraftMarkRow row;
    const CTileChild* tile = GetTile();
    if (tile == nullptr) return row;
    bool passed = false;
    for (const int32_t id : kRowPanes) {
        const CTilePane* pane = tile->GetPane(id);
        const std::optional<plat::gfx::Rect> client = pane != nullptr ? plat::win::GetClientRect(pane->GetHandle()) : std::nullopt;
        if (pane == this) passed = true;
        if (!client) continue;
        if (!passed) row.offset = plat::SaturateInt32(int64_t{row.offset} + client->Width());
        row.width = plat::SaturateInt32(int64_t{row.width} + client->Width());
    }
    // A pane outside the row (the footnote side) draws its band from its own left edge.
    if (!passed) row.offset = 0;
    return row;
}

int32_t CADSheetBase::DrawBand(const CDraftBlockCanvas& target, const plat::gfx::Rect& band) {
    CALayoutManager* layout = GetLayoutManager();
    if (layout == nullptr) return 0;
    CDraftTextDrawer drawer(*layout, target);
    drawer.SetMarkRow(MarkRow());
    // The classes the sheet's current delay request holds back: the normal paint leaves them to
    // the delayed pass, which draws them alone (with the text only when it was held too).
    CADelayObject* delay = IsTextSheet() ? GetDelayObject() : nullptr;
    if (const DelayRequest* request = delay != nullptr ? delay->Current() : nullptr; request != nullptr && target.settings != nullptr) {
        drawer.SetTextPassed(AdjustDraftPaintSettings(*target.settings, delay->GetState(), request->mask));
    }
    const CALayoutRect rect{band.left, band.top, band.right, band.bottom};
    return drawer.Paint(rect, static_cast<int16_t>(IsFootnoteSide()), CaretPage()).widestRight;
}

void CADSheetBase::DrawObjectsColoured(int32_t withLine, int32_t withKnobs) {
    RedrawObjectMarks({1, 0, 1, withLine, withKnobs});
}

void CADSheetBase::DrawObjectsUncoloured(int32_t withLine, int32_t withKnobs) {
    RedrawObjectMarks({1, 0, 0, withLine, withKnobs});
}

void CADSheetBase::RedrawObjectMarks(const CRuledObjectRequest& request) {
    CRirCanvas* canvas = GetCanvas();
    const CViewSettings* tileSettings = GetViewSettings();
    CALayoutManager* layout = GetLayoutManager();
    if (!IsTextSheet() || canvas == nullptr || tileSettings == nullptr || layout == nullptr) return;
    if (tileSettings->IsPaintSuspended()) return;
    plat::gfx::Rect client;
    const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(GetHandle());
    if (dc == nullptr || !ClientAreaLogical(client)) return;
    ReleasePaintContext();
    if (canvas->AttachDC(DeviceContext{&dc->GetDevice(), dc->GetSurface()}) == 0) return;
    (void)canvas->SetMapping(kMappingHundredthMm);
    CViewSettings copy = *tileSettings;
    const CDraftBlockCanvas target{GetControl(), canvas, &copy, {0, 0}};
    CDraftTextDrawer drawer(*layout, target);
    static_cast<void>(drawer.RedrawObjects({client.left, client.top, client.right, client.bottom},
                                           static_cast<int16_t>(IsFootnoteSide()), CaretPage(), request));
    canvas->DetachDC();
}

std::vector<CADraftSheetEx*> CADSheetBase::SideColumns() const {
    std::vector<CADraftSheetEx*> columns;
    const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle());
    if (tile == 0) return columns;
    for (const plat::win::WindowHandle child : plat::win::GetChildren(tile)) {
        auto* column = dynamic_cast<CADraftSheetEx*>(plat::win::WindowObject::FromHandle(child));
        if (column != nullptr && column != this && column->GetPartnerId() == GetId()) columns.push_back(column);
    }
    return columns;
}

void CADSheetBase::InvalidateLogical(const plat::gfx::Rect* rect, const DrawHint* hint, bool update) {
    if (rect == nullptr || hint == nullptr) {
        CTileSheet::InvalidateLogical(nullptr, nullptr, update);
        for (CADraftSheetEx* column : SideColumns()) column->InvalidateBand(nullptr, update);
        return;
    }
    // A hint names the pane kind it is for.
    if (hint->area != GetPaneKind()) return;
    // A change may reach into the lines beside the band: it is widened by a margin, downward
    // only when the band does not run to the end.
    plat::gfx::Rect widened = *rect;
    widened.top = plat::SaturateInt32(int64_t{rect->top} - kHintMargin);
    if (rect->bottom != kToTheEnd) widened.bottom = plat::SaturateInt32(int64_t{rect->bottom} + kHintMargin);
    CTileSheet::InvalidateLogical(&widened, hint, update);
    for (CADraftSheetEx* column : SideColumns()) column->InvalidateBand(&widened, update);
}

intptr_t CADSheetBase::WindowProc(const plat::win::Message& message) {
    if (message.message == plat::win::WM_DESTROY) {
        RememberReadingPlace();
        if (GetPaneKind() == kKindFootnoteText) LeaveFootnotes();
    }
    if (message.message != plat::win::WM_PAINT) return CTileSheet::WindowProc(message);
    const plat::win::PaintInfo paint = plat::win::BeginPaint(GetHandle());
    auto dc = plat::win::WindowDC::Get(GetHandle());
    if (dc == nullptr) return 0;
    const DeviceContext context{&dc->GetDevice(), dc->GetSurface()};
    plat::gfx::Rect rect = paint.rect;
    (void)Paint(&context, &rect, 1, 0);
    return 0;
}

}  // namespace vlk
