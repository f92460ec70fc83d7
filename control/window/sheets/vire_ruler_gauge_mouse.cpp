// The ruler gauge's mouse (see vire_ruler_gauge.h): the marker under the pointer and its
// cursor, a marker dragged along the ruler (snapped to whole character pitches in the
// character unit, else to the minor tick; a column marker to a column edge or a row edge) with
// its picture inverted on the ruler and a dotted line across the sheet, the followed sheet
// scrolled while the drag runs against the ruler's ends, and the drop: a dropped indent marker
// writes the paragraph's indents (the selected paragraphs' when there is a selection) in one
// undo step; a dropped column marker moves the table's edge (ruler_columns.h); a dropped margin
// marker writes the page's margin (ruler_margin_drop.h) and lays the pages out again; a tab
// image changes nothing. The right button cancels a drag, or asks the host for the ruler's menu.

#include <algorithm>
#include <cstdlib>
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
#include "control/editing/edit_status_slots.h"
#include "control/editing/para_attr_caret_place.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/panes/page_arrangement.h"
#include "control/window/sheets/ruler_margin_drop.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/ruler_pixels.h"
#include "control/window/sheets/sheet_cursor.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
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
constexpr uint32_t kCursorColumn[2] = {116, 117};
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
// The ruled-line mode (function mode 2) with the modify tool (the caret's ruled-line cursor kind
// 3) refuses column drags: the tool moves the table's lines itself.
constexpr int32_t kRuledLineMode = 2;
constexpr int32_t kModifyToolKind = 3;
// The guidance a column drag along a row shows while it runs.
constexpr int32_t kColumnDragGuidance = 31;
// The position tip's kinds: rows, columns.
constexpr int32_t kPositionTipRows = 1;
constexpr int32_t kPositionTipColumns = 2;
// The draft view's vertical ruler selects lines right of this x, unless a status flag refuses.
constexpr int32_t kSelectionBarLeft = 20;
constexpr int32_t kSelectionBarRefusingFlags[] = {3, 12, 24, 129};
// Range selection, and its report to the host.
constexpr int32_t kRangeSelectionMode = 4;
constexpr int32_t kRangeSelectionStatus = 2;
// Where across the ruler a column drag started from the sheet grabs the column marker: the
// pictures' place on the horizontal and the print-image vertical ruler, on the draft view's line
// column.
constexpr int32_t kColumnMarkerAcross = 1;
constexpr int32_t kDraftColumnMarkerAcross = 21;
// Within this many pixels of the ruler's ends along it, a drag scrolls the followed sheet.
constexpr int32_t kDragScrollInset = 5;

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
    if (kind == ruler_marker::kColumn && control->GetFunctionMode() == kRuledLineMode) {
        const CEditPublic* edit = EditRoot();
        if (edit != nullptr && edit->GetCaret().GetKeisenCursorKind() == kModifyToolKind) return true;
    }
    if ((kind == ruler_marker::kAreaStart || kind == ruler_marker::kAreaEnd) && !IsDraggableMargin(kind)) return true;
    // A frame operation waiting for its point takes the mouse.
    if (const CEditPublic* edit = EditRoot(); edit != nullptr && IsFrameOperationPending(edit->GetCaret())) return true;
    const CActiveTileInfo* info = GetActiveTileInfo();
    return info == nullptr || info->GetActiveTile() != GetTile();
}

bool CVireRulerGauge::IsDraggableMargin(int32_t kind) const {
    if (IsDraftView() || !hasCaret_) return false;
    const bool bodyText = place_.key.Kind == layout_kind::kBody || place_.key.Kind == layout_kind::kFootnote;
    if (!(bodyText && frame_) && !box_) return false;
    const bool start = kind == ruler_marker::kAreaStart;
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
    const bool margin = kind == ruler_marker::kAreaStart || kind == ruler_marker::kAreaEnd;
    if (margin && box_) {
        const auto [low, high] = BoxMarginLimits(*box_, place_.area, vertical_, kind == ruler_marker::kAreaStart);
        return {plat::SaturateInt32(int64_t{low} - areaOrigin), plat::SaturateInt32(int64_t{high} - areaOrigin)};
    }
    if (margin && frame_) {
        const auto [low, high] = MarginLimits(*frame_, vertical_, kind == ruler_marker::kAreaStart, DirectionMatches());
        return {plat::SaturateInt32(int64_t{low} - areaOrigin), plat::SaturateInt32(int64_t{high} - areaOrigin)};
    }
    return {0, AreaExtent()};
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
        case ruler_marker::kColumn: ShowCursor(kCursorColumn[side]); return;
        case ruler_marker::kTab: ShowCursor(kCursorTab[side]); return;
        default: ShowCursor(kCursorMargin[side]); return;
    }
}

void CVireRulerGauge::OnMouseMove(plat::gfx::Point point, uintptr_t keys) {
    if (selectionBar_.IsSelecting()) {
        selectionBar_.OnMove(SelectionBarSite(), static_cast<uint32_t>(keys), point);
        CLineSelectionStrip::ShowCursor();
        return;
    }
    if (IsDragging()) {
        MoveDrag(point);
        return;
    }
    const RulerHit hit = HoverAt(point);
    if (hit.kind == ruler_marker::kNone && InSelectionBar(point)) {
        CLineSelectionStrip::ShowCursor();
        return;
    }
    ShowCursorFor(hit, point);
}

bool CVireRulerGauge::InSelectionBar(plat::gfx::Point point) const {
    if (!vertical_ || !IsDraftView() || point.x <= kSelectionBarLeft) return false;
    const CVireonControl* control = GetControl();
    if (control == nullptr) return false;
    for (const int32_t flag : kSelectionBarRefusingFlags) {
        if (control->TestStatusFlag(flag)) return false;
    }
    return true;
}

LineStripSite CVireRulerGauge::SelectionBarSite() const {
    return {GetHandle(), dynamic_cast<CADSheetBase*>(FollowedSheet()), GetControl(), EditRoot()};
}

RulerTableAxis CVireRulerGauge::TableAxis() const {
    return DirectionMatches() ? RulerTableAxis::kAlongRow : RulerTableAxis::kAcrossRows;
}

std::vector<CRulerMarker> CVireRulerGauge::FollowingColumns(int32_t index) const {
    if (index < 0) return {};
    const size_t first = static_cast<size_t>(index) + 1;
    return first < markers_.columns.size()
               ? std::vector<CRulerMarker>(markers_.columns.begin() + static_cast<std::ptrdiff_t>(first), markers_.columns.end())
               : std::vector<CRulerMarker>{};
}

std::pair<int32_t, int32_t> CVireRulerGauge::ColumnLimits(const CRulerMarker& grabbed, bool alone) const {
    CVireonControl* control = GetControl();
    CEditPublic* edit = EditRoot();
    int32_t low = 0;
    int32_t high = 0;
    if (control != nullptr && edit != nullptr &&
        ColumnDragLimits(*control, *edit, place_, TableAxis(), grabbed, alone, low, high)) {
        return {low, high};
    }
    // A table the service cannot measure keeps the edge where it is.
    const int32_t at = MarkerOffset(grabbed, paragraph_.pitch);
    return {at, at};
}

void CVireRulerGauge::StartDrag(const RulerHit& hit, plat::gfx::Point point, uintptr_t keys) {
    DragState drag;
    drag.kind = hit.kind;
    drag.index = hit.index;
    drag.pointer = point;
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
        drag.linked = {markers_.indents[static_cast<size_t>(hit.kind)]};
    }
    const std::optional<int32_t> markerPixel = OffsetToPixel(MarkerOffset(drag.marker, paragraph_.pitch));
    const int32_t grab = markerPixel ? *markerPixel - Along(point, vertical_) : 0;
    drag.grabOffset = vertical_ ? plat::gfx::Point{0, grab} : plat::gfx::Point{grab, 0};
    if (hit.kind == ruler_marker::kColumn) {
        drag.axis = TableAxis();
        drag.alone = DirectionMatches() && (keys & win::MK_SHIFT) != 0;
        drag.startNumber = ColumnMarkerNumber(drag.marker, drag.axis);
        // Without Shift the edges after the grabbed one move along.
        if (!drag.alone) {
            drag.linkedKind = ruler_marker::kColumn;
            drag.linked = FollowingColumns(hit.index);
        }
        std::tie(drag.limitStart, drag.limitEnd) = ColumnLimits(drag.marker, drag.alone);
    } else {
        std::tie(drag.limitStart, drag.limitEnd) = DragLimits(hit.kind);
    }
    drag_ = drag;
    if (hit.index < 0) SnapDrag(point);
    InvertDragImages();
    static_cast<void>(win::SetCapture(GetHandle()));
    if (hit.kind == ruler_marker::kColumn && drag_.axis == RulerTableAxis::kAlongRow) {
        if (CVireonControl* control = GetControl()) control->FireEventValues(event_id::kOperationGuidance, {kColumnDragGuidance});
    }
    ShowCursor(win::IDC_ARROW);
}

int32_t CVireRulerGauge::StartColumnDrag(bool shift, plat::gfx::Point screen) {
    if (GetHandle() == 0 || IsDragging() || selectionBar_.IsSelecting()) return 0;
    const std::optional<plat::gfx::Point> client = win::ScreenToClient(GetHandle(), screen);
    if (!client) return 0;
    // Across the ruler the point stands on the column markers' pictures.
    plat::gfx::Point point = *client;
    if (vertical_) {
        point.x = IsDraftView() ? kDraftColumnMarkerAcross : kColumnMarkerAcross;
    } else {
        point.y = kColumnMarkerAcross;
    }
    const RulerHit hit = HoverAt(point);
    if (hit.kind != ruler_marker::kColumn || DragRefused(hit.kind)) return 0;
    StartDrag(hit, point, shift ? win::MK_SHIFT : 0);
    static_cast<void>(ShowSheetCursor(vertical_ ? sheet_cursor::kHorizontalBorder : sheet_cursor::kVerticalBorder));
    return 1;
}

void CVireRulerGauge::OnLButtonDown(plat::gfx::Point point, uintptr_t keys) {
    if (!IsDragging() && !selectionBar_.IsSelecting()) {
        const RulerHit hit = HoverAt(point);
        if (hit.kind != ruler_marker::kNone && !DragRefused(hit.kind)) {
            StartDrag(hit, point, keys);
        } else if (hit.kind == ruler_marker::kNone && InSelectionBar(point)) {
            selectionBar_.OnPress(SelectionBarSite(), static_cast<uint32_t>(keys), point);
        }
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
    if (drag_.kind == ruler_marker::kColumn) {
        SnapColumnDrag(*offset);
        return;
    }
    // The grabbed marker and its partner both stay inside the limits.
    const int64_t partner = drag_.linked.empty() ? 0 : int64_t{MarkerOffset(drag_.linked.front(), pitch)} - before;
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
    for (CRulerMarker& linked : drag_.linked) {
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

void CVireRulerGauge::SnapColumnDrag(int32_t offset) {
    CEditPublic* edit = EditRoot();
    if (edit == nullptr) return;
    // Only the grabbed edge is kept inside the limits; the edges moving along follow it.
    const int32_t clamped = std::clamp(offset, drag_.limitStart, std::max(drag_.limitStart, drag_.limitEnd));
    CRulerMarker moved = drag_.marker;
    if (!SnapColumnMarker(*edit, place_, drag_.axis, clamped, moved)) return;
    const int32_t delta = plat::SaturateInt32(int64_t{moved.position} - drag_.marker.position);
    if (delta != 0) {
        std::vector<CRulerMarker> linked = drag_.linked;
        for (CRulerMarker& marker : linked) {
            // An edge that cannot go so far ends the chain there.
            if (!ShiftColumnMarker(*edit, place_, drag_.axis, delta, marker)) return;
            PlaceMarker(marker);
        }
        drag_.linked = std::move(linked);
    }
    PlaceMarker(moved);
    drag_.marker = moved;
    ShowColumnReached();
}

void CVireRulerGauge::ShowColumnReached() const {
    CTileChild* tile = GetTile();
    if (tile == nullptr) return;
    const int32_t number = ColumnMarkerNumber(drag_.marker, drag_.axis);
    const int32_t moved = static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{number} - drag_.startNumber), INT32_MAX));
    const bool along = drag_.axis == RulerTableAxis::kAlongRow;
    tile->SetElementNumber(along ? status_slot::kColumn : status_slot::kRow, number, 1);
    tile->ShowPositionTip(along ? kPositionTipColumns : kPositionTipRows, moved, 0);
}

void CVireRulerGauge::EndColumnShow() const {
    if (drag_.kind != ruler_marker::kColumn) return;
    // The bottom ruler shows the caret's row and column again.
    if (CEditPublic* edit = EditRoot()) edit->GetCaret().UpdateStatusLine();
    if (CTileChild* tile = GetTile()) tile->ShowPositionTip(0, 0, 0);
    if (drag_.axis == RulerTableAxis::kAlongRow) {
        if (CVireonControl* control = GetControl()) control->FireEventValues(event_id::kOperationGuidance, {0});
    }
}

bool CVireRulerGauge::AutoScrollDrag(plat::gfx::Point point) {
    CTileSheet* sheet = FollowedSheet();
    const int64_t along = Along(point, vertical_);
    const int64_t end = int64_t{ClientLength()} - kDragScrollInset;
    uintptr_t direction = 0;
    int64_t distance = 0;
    if (along < kDragScrollInset) {
        direction = vertical_ ? CTileSheet::kAutoScrollUp : CTileSheet::kAutoScrollLeft;
        distance = kDragScrollInset - along;
    } else if (along >= end) {
        direction = vertical_ ? CTileSheet::kAutoScrollDown : CTileSheet::kAutoScrollRight;
        distance = along - end;
    } else {
        StopDragScroll();
        return false;
    }
    // A sheet that cannot scroll that way stops its timer: the move is dropped all the same.
    if (sheet != nullptr) sheet->AutoScrollToward(direction, distance, 0);
    return true;
}

void CVireRulerGauge::StopDragScroll() const {
    if (CTileSheet* sheet = FollowedSheet()) sheet->StopAutoScroll();
}

bool CVireRulerGauge::ImagesFit(plat::gfx::Point point) const {
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (!client) return false;
    // One pixel of slack after the ends; the unit button's place is not the ruler's.
    const int32_t along = Along(point, vertical_);
    const int32_t across = vertical_ ? point.x : point.y;
    const int32_t thickness = static_cast<int32_t>(vertical_ ? client->Width() : client->Height());
    return along >= 0 && along <= ClientLength() && across >= 0 && across <= thickness;
}

void CVireRulerGauge::MoveDrag(plat::gfx::Point point) {
    drag_.pointer = point;
    if (AutoScrollDrag(point)) {
        ShowCursor(win::IDC_ARROW);
        return;
    }
    const DragState before = drag_;
    SnapDrag(point);
    const bool fits = ImagesFit(point);
    if (before.imagesShown) {
        if (fits && before.marker == drag_.marker && before.linked == drag_.linked) return;
        InvertImagesOf(before);
        drag_.imagesShown = false;
    }
    if (fits) InvertDragImages();
    // A column drag leaves the cursor as it was.
    if (drag_.kind != ruler_marker::kColumn) ShowCursor(win::IDC_ARROW);
}

void CVireRulerGauge::InvertDragImages() {
    InvertImagesOf(drag_);
    drag_.imagesShown = !drag_.imagesShown;
}

void CVireRulerGauge::InvertImagesOf(const DragState& drag) const {
    std::vector<plat::gfx::Rect> pixels = MarkerPixels(drag.kind, drag.marker.rect, vertical_);
    for (const CRulerMarker& linked : drag.linked) {
        const std::vector<plat::gfx::Rect> more = MarkerPixels(drag.linkedKind, linked.rect, vertical_);
        pixels.insert(pixels.end(), more.begin(), more.end());
    }
    InvertWindowPixels(GetHandle(), pixels);
    // The dotted line across the sheet at the marker's point.
    CTileSheet* sheet = FollowedSheet();
    const std::optional<int32_t> pixel = OffsetToPixel(MarkerOffset(drag.marker, paragraph_.pitch));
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
}

void CVireRulerGauge::HideDragImages() {
    if (IsDragging() && drag_.imagesShown) InvertDragImages();
}

void CVireRulerGauge::RedrawDragImages() {
    if (!IsDragging() || drag_.imagesShown) return;
    // The view may have moved under the pointer: the marker is snapped again where it rests.
    SnapDrag(drag_.pointer);
    if (ImagesFit(drag_.pointer)) InvertDragImages();
}

void CVireRulerGauge::SetShiftState(bool down) {
    if (drag_.kind != ruler_marker::kColumn || drag_.axis != RulerTableAxis::kAlongRow || down == drag_.alone) return;
    // While the pointer stands where the drag scrolls the sheet, the drag waits for it.
    if (AutoScrollDrag(drag_.pointer) || drag_.index < 0 || static_cast<size_t>(drag_.index) >= markers_.columns.size()) {
        return;
    }
    HideDragImages();
    const std::pair<int32_t, int32_t> limits{drag_.limitStart, drag_.limitEnd};
    const CRulerMarker grabbed = markers_.columns[static_cast<size_t>(drag_.index)];
    const std::pair<int32_t, int32_t> other = drag_.otherLimits ? *drag_.otherLimits : ColumnLimits(grabbed, down);
    std::tie(drag_.limitStart, drag_.limitEnd) = other;
    drag_.otherLimits = limits;
    drag_.alone = down;
    // Alone, the grabbed edge moves by itself; else the edges after it come along from where
    // they stand, as far as the grabbed edge has gone.
    drag_.linked.clear();
    drag_.linkedKind = ruler_marker::kNone;
    if (!down) {
        drag_.linkedKind = ruler_marker::kColumn;
        drag_.linked = FollowingColumns(drag_.index);
        CEditPublic* edit = EditRoot();
        const int32_t delta = plat::SaturateInt32(int64_t{drag_.marker.position} - grabbed.position);
        for (CRulerMarker& marker : drag_.linked) {
            if (edit != nullptr && delta != 0) static_cast<void>(ShiftColumnMarker(*edit, place_, drag_.axis, delta, marker));
            PlaceMarker(marker);
        }
    }
    RedrawDragImages();
}

void CVireRulerGauge::ApplyIndents() {
    CEditPublic* edit = EditRoot();
    CVireonControl* control = GetControl();
    if (edit == nullptr || control == nullptr || !hasCaret_ || !paragraph_.indentsShown) return;
    const CIndentRecord record =
        IndentRecordOfDrop(paragraph_, drag_.kind, drag_.marker, drag_.linked.empty() ? nullptr : &drag_.linked.front());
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

void CVireRulerGauge::ApplyColumns(bool keepRightEnds) {
    CEditPublic* edit = EditRoot();
    CVireonControl* control = GetControl();
    if (edit == nullptr || control == nullptr || !hasCaret_ || drag_.index < 0 ||
        static_cast<size_t>(drag_.index) >= markers_.columns.size()) {
        return;
    }
    const CRulerMarker& grabbed = markers_.columns[static_cast<size_t>(drag_.index)];
    if (ColumnMarkerNumber(drag_.marker, drag_.axis) == drag_.startNumber) return;
    control->FireEventValues(event_id::kWaitGuidance, {1});
    static_cast<void>(MoveColumnMarker(*control, place_, drag_.axis, grabbed, drag_.marker, keepRightEnds, drag_.alone));
    // A caret that cannot be placed again stays where the table's change left it.
    static_cast<void>(edit->GetCaret().RefreshCaret());
    control->FireEventValues(event_id::kWaitGuidance, {0});
}

void CVireRulerGauge::ApplyMargin() {
    CEditPublic* edit = EditRoot();
    CVireonControl* control = GetControl();
    const CDocumentModel* model = control != nullptr ? GetDocumentModel(*control) : nullptr;
    CLayoutStyleSheet* styles = model != nullptr ? model->GetStyleSheet() : nullptr;
    if (edit == nullptr || styles == nullptr || !hasCaret_ || (!frame_ && !box_)) return;
    // A marker let go where it was grabbed changes nothing.
    const CRulerMarker& grabbed = markers_.margins[static_cast<size_t>(drag_.kind - ruler_marker::kAreaStart)];
    if (drag_.marker.position == grabbed.position) return;
    CEditCaret& caret = edit->GetCaret();
    static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));  // nothing to drop is no failure
    const int32_t areaOrigin = vertical_ ? place_.area.Top : place_.area.Left;
    const int32_t point = plat::SaturateInt32(int64_t{areaOrigin} + drag_.marker.position);
    const bool start = drag_.kind == ruler_marker::kAreaStart;
    if (box_) {
        // The box's text distance: the frames lay the box out again and repaint it, after what
        // was typed in it has been laid out.
        edit->FinishTyping();
        CFrameController* controller = model->GetFrameController();
        const CDocFrameTable* frames = model->GetFrameTable();
        if (controller == nullptr || frames == nullptr ||
            !WriteBoxMargin(*controller, *frames, box_->frame, BoxMarginOfDrop(*box_, vertical_, start, point))) {
            static_cast<void>(control->FireInquireInstruction(kMarginRefusedMessage, kMarginRefusedButtons));
        }
        static_cast<void>(caret.RefreshCaret());
        return;
    }
    const PageMarginEdit margin = MarginOfDrop(*frame_, vertical_, start, DirectionMatches(), point);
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

void CVireRulerGauge::OnLButtonDblClk(plat::gfx::Point point, uintptr_t keys) {
    if (!IsDragging() && HoverAt(point).kind == ruler_marker::kNone && InSelectionBar(point)) {
        selectionBar_.OnDoubleClick(SelectionBarSite(), static_cast<uint32_t>(keys), point);
    }
}

void CVireRulerGauge::OnLButtonUp(plat::gfx::Point point, uintptr_t keys) {
    if (selectionBar_.IsSelecting()) {
        selectionBar_.OnRelease(SelectionBarSite(), static_cast<uint32_t>(keys), point);
        return;
    }
    StopDragScroll();
    if (!IsDragging()) {
        if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
        return;
    }
    if (drag_.imagesShown) InvertDragImages();
    if (drag_.kind >= ruler_marker::kLowerStart && drag_.kind <= ruler_marker::kUpperEnd) ApplyIndents();
    if (drag_.kind == ruler_marker::kColumn) {
        EndColumnShow();
        ApplyColumns((keys & win::MK_CONTROL) != 0);
    }
    if (drag_.kind == ruler_marker::kAreaStart || drag_.kind == ruler_marker::kAreaEnd) ApplyMargin();
    drag_ = DragState{};
    static_cast<void>(UpdateModel());
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
    if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

void CVireRulerGauge::CancelDrag() {
    selectionBar_.Stop(SelectionBarSite());
    if (!IsDragging()) return;
    StopDragScroll();
    if (drag_.imagesShown) InvertDragImages();
    EndColumnShow();
    drag_ = DragState{};
    if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

void CVireRulerGauge::OnRButtonDown(plat::gfx::Point point) {
    if (selectionBar_.IsSelecting()) {
        selectionBar_.OnRightPress(SelectionBarSite());
        return;
    }
    if (IsDragging()) {
        CancelDrag();
        return;
    }
    CVireonControl* control = GetControl();
    const std::optional<plat::gfx::Point> screen = win::ClientToScreen(GetHandle(), point);
    if (control == nullptr || !screen) return;
    // In range selection the host learns that no range is begun here.
    if (control->GetFunctionMode() == kRangeSelectionMode) {
        control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelectionStatus, 0});
    }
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
