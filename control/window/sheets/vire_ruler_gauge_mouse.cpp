// The ruler gauge's mouse (see vire_ruler_gauge.h): the marker under the pointer and its
// cursor, a marker dragged along the ruler (snapped to whole character pitches in the
// character unit, else to the minor tick) with its picture inverted on the ruler and a dotted
// line across the sheet, and the drop: a dropped indent marker writes the paragraph's indents
// (the selected paragraphs' when there is a selection) in one undo step; a dropped margin
// marker writes the page's margin (ruler_margin_drop.h) and lays the pages out again; a tab
// image changes nothing. The right button cancels a drag, or asks the host for the ruler's menu.

#include <algorithm>
#include <memory>
#include <tuple>

#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mode_object.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_attr_caret_place.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/panes/page_arrangement.h"
#include "control/window/sheets/ruler_margin_drop.h"
#include "control/window/sheets/ruler_pixels.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/sheet_redraw.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/util/saturate.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;

namespace {

// The cursors of the markers: horizontal ruler, vertical ruler.
constexpr uint32_t kCursorLowerIndent[2] = {110, 111};
constexpr uint32_t kCursorUpperIndent[2] = {112, 113};
constexpr uint32_t kCursorLinkedIndent[2] = {114, 115};
constexpr uint32_t kCursorTab[2] = {118, 119};
constexpr uint32_t kCursorMargin[2] = {104, 106};
// The status flags under which no marker is dragged, and the one that refuses all but columns.
constexpr int32_t kRefusingFlags[] = {1, 3, 23, 24, 26, 129};
constexpr int32_t kRefusingNonColumnFlag = 12;
// The ruler's lower band, where a click places a new tab image, starts this far in.
constexpr int32_t kTabBandInset = 13;
// The status flags that let every margin be dragged, shown by the sheet or not.
constexpr int32_t kAllMarginsFlag = 5;
constexpr int32_t kAllMarginsFlag2 = 33;
// The question asked when the page layout refuses a dropped margin.
constexpr uint32_t kMarginRefusedMessage = 0x10117A3;
constexpr int32_t kMarginRefusedButtons = 1;
// The shortcut menus of the ruler: the caret text along it, across it.
constexpr int32_t kMenuAlong = 20;
constexpr int32_t kMenuAcross = 21;

void ShowCursor(uint32_t id) {
    static const bool registered = [] {
        for (uint32_t n = 104; n <= 119; ++n) win::AddCursorResource(n);
        return true;
    }();
    static_cast<void>(registered);
    const win::CursorHandle cursor = win::LoadCursor(id);
    static_cast<void>(win::SetCursor(cursor != 0 ? cursor : win::LoadCursor(win::IDC_ARROW)));
}

// A frame operation waits: the frame unit of caret mode 3 or 5 stands at its first state.
bool IsFrameOperationPending(const CEditCaret& caret) {
    const int32_t mode = caret.GetFunctionMode();
    const IEditModeObject* object = caret.GetModeObject();
    return (mode == caret_mode::kFrameUnit1 || mode == caret_mode::kFrameUnit2) && object != nullptr && object->State() == 1;
}

int32_t Along(plat::gfx::Point point, bool vertical) { return vertical ? point.y : point.x; }

}  // namespace

bool CVireRulerGauge::DragRefused(int32_t kind) const {
    const CVireonControl* control = GetControl();
    if (control == nullptr) return true;
    for (const int32_t flag : kRefusingFlags) {
        if (control->TestStatusFlag(flag)) return true;
    }
    if (kind != ruler_marker::kColumn && control->TestStatusFlag(kRefusingNonColumnFlag)) return true;
    // Dropping a table column is not built: its markers are not grabbed.
    if (kind == ruler_marker::kColumn) return true;
    if ((kind == ruler_marker::kAreaStart || kind == ruler_marker::kAreaEnd) && !IsDraggableMargin(kind)) return true;
    // A frame operation waiting for its point takes the mouse.
    if (const CEditPublic* edit = EditRoot(); edit != nullptr && IsFrameOperationPending(edit->GetCaret())) return true;
    const CActiveTileInfo* info = GetActiveTileInfo();
    return info == nullptr || info->GetActiveTile() != GetTile();
}

bool CVireRulerGauge::IsDraggableMargin(int32_t kind) const {
    if (IsDraftView() || !frame_ || !hasCaret_) return false;
    if (place_.key.Kind != layout_kind::kBody && place_.key.Kind != layout_kind::kFootnote) return false;
    const bool start = kind == ruler_marker::kAreaStart;
    // Along the caret text's lines the marker stands on the area's edge: no margin where that
    // edge faces another column (a column gap).
    CEditPublic* edit = EditRoot();
    if (DirectionMatches() &&
        (edit == nullptr ||
         HasColumnBeyond(edit->GetLayoutManager(), place_.page, place_.key.Kind, place_.area, vertical_, start))) {
        return false;
    }
    // The print-image sheet must show the margin of that edge, unless the control lets every
    // margin be dragged.
    const CVireonControl* control = GetControl();
    if (control != nullptr && (control->TestStatusFlag(kAllMarginsFlag) || control->TestStatusFlag(kAllMarginsFlag2))) {
        return true;
    }
    const auto* sheet = dynamic_cast<const CVireSheet*>(FollowedSheet());
    const CPageArrangement* arrangement = sheet != nullptr ? sheet->GetPageArrangement() : nullptr;
    if (arrangement == nullptr) return false;
    const uint32_t side = vertical_ ? (start ? kKeepTop : kKeepBottom) : (start ? kKeepLeft : kKeepRight);
    return (arrangement->GetParams().keptSides & side) != 0;
}

std::pair<int32_t, int32_t> CVireRulerGauge::DragLimits(int32_t kind) const {
    const int32_t areaOrigin = vertical_ ? place_.area.Top : place_.area.Left;
    if ((kind == ruler_marker::kAreaStart || kind == ruler_marker::kAreaEnd) && frame_) {
        const auto [low, high] = MarginLimits(*frame_, vertical_, kind == ruler_marker::kAreaStart);
        return {plat::SaturateInt32(int64_t{low} - areaOrigin), plat::SaturateInt32(int64_t{high} - areaOrigin)};
    }
    return {0, vertical_ ? place_.area.Height() : place_.area.Width()};
}

RulerHit CVireRulerGauge::HoverAt(plat::gfx::Point point) const {
    if (IsMacroRecording() || point.x < 0 || point.y < 0) return {};
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (!client || Along(point, vertical_) >= ClientLength() ||
        (vertical_ ? point.x >= client->right : point.y >= client->bottom)) {
        return {};
    }
    const RulerHit hit = HitMarker(markers_, point);
    if (hit.kind != ruler_marker::kNone && CountMarkers(hit.kind) > 0) return hit;
    // The lower band of the area: a new tab stop, while the paragraph has room for one.
    const int32_t across = vertical_ ? point.x : point.y;
    const int32_t along = Along(point, vertical_);
    if (DirectionMatches() && across >= kTabBandInset && along >= bands_.areaStart && along < bands_.areaEnd &&
        paragraph_.tabs.size() < static_cast<size_t>(CParaFormatRequest::kMostTabs)) {
        return {ruler_marker::kTab, -1};
    }
    return {};
}

void CVireRulerGauge::ShowCursorFor(const RulerHit& hit, plat::gfx::Point point) const {
    const size_t side = vertical_ ? 1 : 0;
    if (hit.kind == ruler_marker::kNone || DragRefused(hit.kind)) {
        ShowCursor(win::IDC_ARROW);
        return;
    }
    switch (hit.kind) {
        case ruler_marker::kLowerStart:
        case ruler_marker::kLowerEnd: {
            const CRulerMarker& marker = markers_.indents[static_cast<size_t>(hit.kind - 1)];
            ShowCursor(GrabsLinkedPartner(marker, point, vertical_) ? kCursorLinkedIndent[side] : kCursorLowerIndent[side]);
            return;
        }
        case ruler_marker::kUpperStart:
        case ruler_marker::kUpperEnd: ShowCursor(kCursorUpperIndent[side]); return;
        case ruler_marker::kTab: ShowCursor(kCursorTab[side]); return;
        default: ShowCursor(kCursorMargin[side]); return;
    }
}

void CVireRulerGauge::OnMouseMove(plat::gfx::Point point, uintptr_t /*keys*/) {
    if (IsDragging()) {
        MoveDrag(point);
        return;
    }
    ShowCursorFor(HoverAt(point), point);
}

void CVireRulerGauge::StartDrag(const RulerHit& hit, plat::gfx::Point point) {
    DragState drag;
    drag.kind = hit.kind;
    drag.index = hit.index;
    if (hit.kind == ruler_marker::kTab && hit.index < 0) {
        drag.marker = MakeMarker(ruler_marker::kTab, vertical_, IsDraftView());
        drag.marker.positionKind = ruler_position::kAbsolute;
        drag.marker.position = PixelToOffset(Along(point, vertical_)).value_or(0);
    } else {
        drag.marker = *markers_.OfKind(hit.kind)[static_cast<size_t>(hit.index)];
    }
    if ((hit.kind == ruler_marker::kLowerStart || hit.kind == ruler_marker::kLowerEnd) &&
        GrabsLinkedPartner(drag.marker, point, vertical_)) {
        drag.linkedKind = hit.kind + 1;
        drag.linked = markers_.indents[static_cast<size_t>(hit.kind)];
    }
    const std::optional<int32_t> markerPixel = OffsetToPixel(MarkerOffset(drag.marker, paragraph_.pitch));
    const int32_t grab = markerPixel ? *markerPixel - Along(point, vertical_) : 0;
    drag.grabOffset = vertical_ ? plat::gfx::Point{0, grab} : plat::gfx::Point{grab, 0};
    std::tie(drag.limitStart, drag.limitEnd) = DragLimits(hit.kind);
    drag_ = drag;
    if (hit.index < 0) SnapDrag(point);
    InvertDragImages();
    static_cast<void>(win::SetCapture(GetHandle()));
    ShowCursor(win::IDC_ARROW);
}

void CVireRulerGauge::OnLButtonDown(plat::gfx::Point point, uintptr_t /*keys*/) {
    if (!IsDragging()) {
        const RulerHit hit = HoverAt(point);
        if (hit.kind != ruler_marker::kNone && !DragRefused(hit.kind)) StartDrag(hit, point);
    }
    if (const CVireonControl* control = GetControl(); control != nullptr && control->GetWindow() != 0) {
        static_cast<void>(win::SetFocus(control->GetWindow()));
    }
}

void CVireRulerGauge::SnapDrag(plat::gfx::Point point) {
    const std::optional<int32_t> offset = PixelToOffset(Along(point, vertical_) + Along(drag_.grabOffset, vertical_));
    if (!offset) return;
    const int32_t pitch = paragraph_.pitch;
    const int32_t before = MarkerOffset(drag_.marker, pitch);
    // The grabbed marker and its partner both stay inside the limits.
    const int64_t partner = drag_.linked ? int64_t{MarkerOffset(*drag_.linked, pitch)} - before : 0;
    const int64_t low = int64_t{drag_.limitStart} + std::max<int64_t>(-partner, 0);
    const int64_t high = std::max<int64_t>(int64_t{drag_.limitEnd} - std::max<int64_t>(partner, 0), low);
    const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(*offset, low, high));
    CRulerMarker moved = drag_.marker;
    if (drag_.kind == ruler_marker::kAreaStart || drag_.kind == ruler_marker::kAreaEnd) {
        // A margin goes where it is let go, to the layout unit.
        moved.positionKind = ruler_position::kAbsolute;
        moved.position = clamped;
    } else {
        SnapMarker(moved, clamped, scale_, pitch);
    }
    if (drag_.linked) {
        CRulerMarker& linked = *drag_.linked;
        const int32_t linkedOffset = MarkerOffset(linked, pitch);
        if (moved.positionKind == ruler_position::kPitches && pitch > 0) {
            linked.position = linkedOffset / pitch + (moved.position - before / pitch);
        } else {
            linked.position = plat::SaturateInt32(int64_t{linkedOffset} + MarkerOffset(moved, pitch) - before);
        }
        linked.positionKind = moved.positionKind;
        PlaceMarker(linked);
    }
    PlaceMarker(moved);
    drag_.marker = moved;
}

void CVireRulerGauge::MoveDrag(plat::gfx::Point point) {
    const bool shown = drag_.imagesShown;
    if (shown) InvertDragImages();
    SnapDrag(point);
    if (shown) InvertDragImages();
    ShowCursor(win::IDC_ARROW);
}

void CVireRulerGauge::InvertDragImages() {
    std::vector<plat::gfx::Rect> pixels = MarkerPixels(drag_.kind, drag_.marker.rect, vertical_);
    if (drag_.linked) {
        const std::vector<plat::gfx::Rect> linked = MarkerPixels(drag_.linkedKind, drag_.linked->rect, vertical_);
        pixels.insert(pixels.end(), linked.begin(), linked.end());
    }
    InvertWindowPixels(GetHandle(), pixels);
    // The dotted line across the sheet at the marker's point.
    CTileSheet* sheet = FollowedSheet();
    const std::optional<int32_t> pixel = OffsetToPixel(MarkerOffset(drag_.marker, paragraph_.pitch));
    const std::optional<plat::gfx::Rect> sheetClient = sheet != nullptr ? win::GetClientRect(sheet->GetHandle()) : std::nullopt;
    if (pixel && sheetClient) {
        const std::optional<plat::gfx::Point> screen =
            win::ClientToScreen(GetHandle(), vertical_ ? plat::gfx::Point{0, *pixel} : plat::gfx::Point{*pixel, 0});
        const std::optional<plat::gfx::Point> onSheet = screen ? win::ScreenToClient(sheet->GetHandle(), *screen) : std::nullopt;
        if (onSheet) {
            std::vector<plat::gfx::Rect> dots;
            const int32_t length = static_cast<int32_t>(vertical_ ? sheetClient->Width() : sheetClient->Height());
            for (int32_t at = 0; at < length; at += 2) {
                dots.push_back(vertical_ ? plat::gfx::Rect{at, onSheet->y, at + 1, onSheet->y + 1}
                                         : plat::gfx::Rect{onSheet->x, at, onSheet->x + 1, at + 1});
            }
            InvertWindowPixels(sheet->GetHandle(), dots);
        }
    }
    drag_.imagesShown = !drag_.imagesShown;
}

void CVireRulerGauge::HideDragImages() {
    if (IsDragging() && drag_.imagesShown) InvertDragImages();
}

void CVireRulerGauge::RedrawDragImages() {
    if (IsDragging() && !drag_.imagesShown) InvertDragImages();
}

void CVireRulerGauge::ApplyIndents() {
    CEditPublic* edit = EditRoot();
    CVireonControl* control = GetControl();
    if (edit == nullptr || control == nullptr || !hasCaret_ || !paragraph_.indentsShown) return;
    const CIndentRecord record =
        IndentRecordOfDrop(paragraph_, drag_.kind, drag_.marker, drag_.linked ? &*drag_.linked : nullptr);
    CEditCaret& caret = edit->GetCaret();
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    const CRangeUnit* range = caret.HasRange() ? caret.GetCurrentRange() : nullptr;
    CParaSpan span;
    if (range != nullptr ? !cursor.RangeParaSpan(*range, span) : !cursor.CaretParaSpan(caret, span)) return;
    if (CUndoJournal* journal = control->GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    // The record is written as it stands: every value in the dropped marker's unit.
    CParaCaretPlace place(cursor, caret);
    static_cast<void>(cursor.SetParaIndent(record, span.first, span.last));
    if (range == nullptr) place.Restore(cursor);
}

void CVireRulerGauge::ApplyMargin() {
    CEditPublic* edit = EditRoot();
    CVireonControl* control = GetControl();
    const CDocumentModel* model = control != nullptr ? GetDocumentModel(*control) : nullptr;
    CLayoutStyleSheet* styles = model != nullptr ? model->GetStyleSheet() : nullptr;
    if (edit == nullptr || styles == nullptr || !frame_ || !hasCaret_) return;
    // A marker let go where it was grabbed changes nothing.
    const CRulerMarker& grabbed = markers_.margins[static_cast<size_t>(drag_.kind - ruler_marker::kAreaStart)];
    if (drag_.marker.position == grabbed.position) return;
    CEditCaret& caret = edit->GetCaret();
    static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));  // nothing to drop is no failure
    const int32_t areaOrigin = vertical_ ? place_.area.Top : place_.area.Left;
    const int32_t point = plat::SaturateInt32(int64_t{areaOrigin} + drag_.marker.position);
    const PageMarginEdit margin = MarginOfDrop(*frame_, vertical_, drag_.kind == ruler_marker::kAreaStart, point);
    if (!WritePageMargin(*styles, frame_->style, margin)) {
        static_cast<void>(control->FireInquireInstruction(kMarginRefusedMessage, kMarginRefusedButtons));
        return;
    }
    static_cast<void>(edit->GetLayoutManager().ResetLayout(place_.page));
    edit->OnLayoutReset();
    edit->SyncViewState();
    RedrawAllSheets(*control, kNoPaperLimit);
    // A caret that cannot be placed again stays where the layout left it.
    static_cast<void>(caret.RefreshCaret());
}

void CVireRulerGauge::OnLButtonUp(plat::gfx::Point /*point*/) {
    if (!IsDragging()) {
        if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
        return;
    }
    if (drag_.imagesShown) InvertDragImages();
    if (drag_.kind >= ruler_marker::kLowerStart && drag_.kind <= ruler_marker::kUpperEnd) ApplyIndents();
    if (drag_.kind == ruler_marker::kAreaStart || drag_.kind == ruler_marker::kAreaEnd) ApplyMargin();
    drag_ = DragState{};
    static_cast<void>(UpdateModel());
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
    if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

void CVireRulerGauge::CancelDrag() {
    if (!IsDragging()) return;
    if (drag_.imagesShown) InvertDragImages();
    drag_ = DragState{};
    if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

void CVireRulerGauge::OnRButtonDown(plat::gfx::Point point) {
    if (IsDragging()) {
        CancelDrag();
        return;
    }
    CVireonControl* control = GetControl();
    const std::optional<plat::gfx::Point> screen = win::ClientToScreen(GetHandle(), point);
    if (control == nullptr || !screen) return;
    const int32_t kind = !hasCaret_ || DirectionMatches() ? kMenuAlong : kMenuAcross;
    control->FireEventValues(event_id::kShortcutMenuRequired, {kind, screen->x, screen->y});
}

int32_t CVireRulerGauge::HitCode(plat::gfx::Point point) const {
    if (!vertical_ && Along(point, false) >= ClientLength() && GetUnitButton() != nullptr) return kHitUnitButton;
    const RulerHit hit = HitMarker(markers_, point);
    if (hit.kind != ruler_marker::kNone && CountMarkers(hit.kind) > 0) {
        if (hit.kind <= ruler_marker::kUpperEnd) return kHitIndent;
        if (hit.kind == ruler_marker::kColumn) return kHitColumn;
        if (hit.kind == ruler_marker::kTab) return kHitTab;
    }
    if (!vertical_) return kHitHorizontal;
    return IsDraftView() ? kHitDraftVertical : kHitVertical;
}

}  // namespace vlk
