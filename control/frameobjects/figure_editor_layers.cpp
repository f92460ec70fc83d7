// The figure editor's layers: the page and layer under the pointer, the switch of the drawing
// control to them, the view's origin and the paste point (see figure_editor.h).

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/figure_editor.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

constexpr int32_t kFigureMode = 10;
// The least distance of a paste from the layer's edge, in units.
constexpr int32_t kPasteMargin = 2000;
// The paste value of an axis whose visible range starts before the layer's edge without meeting
// the layer.
constexpr int32_t kPasteBefore = -8;

// One axis of the paste point: the visible range [low, high] against the layer's [first, last).
int32_t PasteValue(int32_t low, int32_t high, int32_t first, int32_t last) {
    const int64_t distance = static_cast<int64_t>(low) - first;
    if (last < low || first > high) {
        // The layer lies wholly beside the visible range: the distance in the same unit.
        return distance < 0 ? kPasteBefore : static_cast<int32_t>(std::min<int64_t>((distance + 99) / 100, INT32_MAX));
    }
    const int64_t inside = low >= first && low < last ? distance : kPasteMargin;
    return static_cast<int32_t>((std::max<int64_t>(inside, kPasteMargin) + 99) / 100);
}

}  // namespace

bool CFigureEditor::PanePointToDocument(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const {
    return controller_.View().ClientToPage(point, page, out);
}

bool CFigureEditor::FindLayerAt(plat::gfx::Point point, LayerHit& hit) const {
    int32_t page = -1;
    CALayoutPoint at;
    if (!PanePointToDocument(point, page, at) || page < 0 || at.X < 0 || at.Y < 0) return false;
    hit = LayerHit{page, at, 0, page};
    const CALayoutManager& layout = controller_.GetLayoutManager();
    if (const CALayoutObject* box = layout.FindFrameAtPoint(page, at.X, at.Y);
        box != nullptr && box->GetKey().Kind == layout_kind::kLayoutBoxFrame) {
        hit.kind = layout_kind::kLayoutBoxFrame;
        hit.index = box->GetKey().Number;
    } else if (const CALayoutObject* area = layout.HitTestPage(page, at.X, at.Y)) {
        hit.kind = area->GetKey().Kind == layout_kind::kFootnote ? layout_kind::kFootnote : layout_kind::kBody;
    }
    return true;
}

bool CFigureEditor::GetLayerRect(int32_t page, CALayoutRect& out) const {
    const CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    const CALayoutManager& layout = controller_.GetLayoutManager();
    if (figures != nullptr && figures->GetCurrentKind() == CFigureManager::kLayoutBox) {
        return layout.GetObjectInnerRectOnPage(page, layout_kind::kLayoutBoxFrame, figures->GetCurrentId(), out) != 0;
    }
    return layout.GetPage(page) != nullptr && layout.GetPageRect(page, controller_.GetLayoutManager().GetPageStyle(page), out);
}

bool CFigureEditor::SwitchLayer(int32_t page, int32_t kind, int32_t index, bool force) {
    CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    if (current_ == nullptr || figures == nullptr) return false;
    const int32_t kindBefore = figures->GetCurrentKind();
    const bool box = kind == layout_kind::kLayoutBoxFrame;
    const int32_t id = box ? index : page;
    if ((force ? figures->SetDestinationEx(kind, id) : figures->SetDestination(kind, id)) == 0) return false;
    SetTarget(box ? layout_kind::kLayoutBoxFrame : kOnPage, box ? index : 0);
    CALayoutRect rect;
    if (!GetLayerRect(page, rect)) rect = {};
    // Another page comes into the active tile's view first, so that the corner is where it shows.
    if (page != page_) controller_.View().ShowPageInActiveTile(page);
    plat::gfx::Point corner{};
    static_cast<void>(controller_.View().PageToClient(page, {rect.Left, rect.Top}, corner));
    page_ = page;
    // The memory and the zoom go along when the kind of layer changed and for every page; a
    // layout box of the same kind only shows its page.
    const bool full = figures->GetCurrentKind() != kindBefore || figures->GetCurrentKind() != CFigureManager::kLayoutBox;
    ShowCurrentLayer(full, full ? controller_.View().GetSheetScale() : -1, corner);
    return true;
}

void CFigureEditor::SwitchToPageAt(plat::gfx::Point point) {
    LayerHit hit;
    if (!FindLayerAt(point, hit)) return;
    if (hit.kind != layout_kind::kLayoutBoxFrame && hit.kind != layout_kind::kFootnote && hit.kind != layout_kind::kBody) {
        hit.kind = hit.page == page_ ? layout_kind::kPageRoot : layout_kind::kBody;
        hit.index = hit.page;
    }
    static_cast<void>(SwitchLayer(hit.page, hit.kind, hit.index, false));
}

void CFigureEditor::ShowPage() {
    LayerHit hit;
    if (!FindLayerAt({0, 0}, hit)) return;
    static_cast<void>(SwitchLayer(hit.page, layout_kind::kBody, hit.page, false));
}

bool CFigureEditor::ComputePastePoint(int32_t& x, int32_t& y) {
    if (current_ == nullptr || controller_.GetControl().GetFunctionMode() != kFigureMode) return false;
    const plat::gfx::Rect view = current_->GetViewRect();
    // The page under the visible corner, page 0 when none lies there.
    int32_t page = -1;
    CALayoutPoint first;
    if (!PanePointToDocument({std::max(view.left, 0), std::max(view.top, 0)}, page, first)) page = 0;
    CALayoutPoint low;
    CALayoutPoint high;
    if (!controller_.View().ClientToPageOf(page, {view.left, view.top}, low) ||
        !controller_.View().ClientToPageOf(page, {view.right, view.bottom}, high)) {
        return false;
    }
    if (low.X < 0 && high.X > 0) low.X = 0;
    if (low.Y < 0 && high.Y > 0) low.Y = 0;
    CALayoutRect layer;
    if (!GetLayerRect(page, layer)) return false;
    x = PasteValue(low.X, high.X, layer.Left, layer.Right);
    y = PasteValue(low.Y, high.Y, layer.Top, layer.Bottom);
    if (CFigureManager* figures = controller_.GetFrameTable().GetFigureManager()) figures->SetPastePosition({x, y});
    return true;
}

int CFigureEditor::SyncViewToPane() {
    CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    if (current_ == nullptr || figures == nullptr) return 0;
    CALayoutRect rect;
    plat::gfx::Point corner{};
    if (!GetLayerRect(page_, rect) || !controller_.View().PageToClient(page_, {rect.Left, rect.Top}, corner)) return 0;
    figures->SetViewOrigin({corner.x, corner.y});
    return current_->SetOrigin(corner.x, corner.y);
}

void CFigureEditor::SetPagePlane(int32_t page, int32_t kind, int16_t indexBase) {
    page_ = page;
    CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    if (figures == nullptr) return;
    // Already the current layer or none of that kind: the manager keeps what it has.
    static_cast<void>(figures->SetDestination(kind, page));
    figures->SetIndexBase(indexBase);
}

int16_t CFigureEditor::GetIndexBase() const {
    const CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    return figures != nullptr ? figures->GetIndexBase() : 0;
}

int CFigureEditor::GetFrameInnerRect(int32_t frame, CALayoutRect& out) const {
    const CALayoutObject* object = controller_.GetLayoutManager().FindFrameObject(frame);
    if (object == nullptr) return 0;
    out = object->GetInnerRect();
    return 1;
}

}  // namespace vlk
