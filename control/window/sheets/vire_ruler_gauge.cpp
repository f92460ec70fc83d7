// The ruler gauge's model (see vire_ruler_gauge.h): the followed sheet, the scale, the bands and
// the markers of the caret's paragraph, and the pane operations that bring them up to date.

#include "control/window/sheets/vire_ruler_gauge.h"

#include <algorithm>
#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/ruler_unit_button.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;

namespace {

// markFlags bit: the caret's place is marked on the rulers.
constexpr uint32_t kMarkCaretOnRuler = 0x800;

}  // namespace

// The direction decides which coordinate counts as "along" the ruler in the methods below: y and
// heights for the vertical ruler, x and widths for the horizontal one.
CVireRulerGauge::CVireRulerGauge(CVireViewPacket* packet, bool vertical) : CTilePane(packet), vertical_(vertical) {}

CVireRulerGauge::~CVireRulerGauge() = default;

// The sheet is looked up anew on each call and not kept, so a pane that was replaced in the tile
// is not held on to. Null when there is no tile or the partner pane is no sheet; callers must test
// for it.
CTileSheet* CVireRulerGauge::FollowedSheet() const {
    const CTileChild* tile = GetTile();
    if (tile == nullptr) return nullptr;
    int32_t id = GetPartnerId();
    // The draft view's horizontal ruler follows the text the caret is in: the footnotes' sheet
    // while the caret is in a footnote (when the tile shows it), else the main text's.
    if (!vertical_ && IsDraftView() && (id == kPaneDraftMain || id == kPaneDraftFootnote)) {
        const CEditPublic* edit = EditRoot();
        // Without an edit root the caret counts as being in the body, which leads to the main
        // text's sheet.
        const bool inBody = edit == nullptr || edit->GetCaret().GetPosition().TextId == CTextPos::kBodyText;
        id = !inBody && tile->GetPane(kPaneDraftFootnote) != nullptr ? kPaneDraftFootnote : kPaneDraftMain;
    }
    return dynamic_cast<CTileSheet*>(tile->GetPane(id));
}

// Tells whether the ruler runs along the lines of the caret's text, which is where indents and
// tabs have a meaning. The draft view has them on the horizontal ruler whatever the text's
// direction; the print-image view on the ruler whose direction equals the text's.
bool CVireRulerGauge::DirectionMatches() const {
    if (!hasCaret_) return false;
    return IsDraftView() ? !vertical_ : place_.verticalText == vertical_;
}

// The page coordinate that marker offsets count from. OffsetToPixel adds it and PixelToOffset
// takes it away, so both must use the same origin. The draft column itself starts at 0.
int32_t CVireRulerGauge::AreaOrigin() const {
    if (IsDraftView()) return 0;
    return vertical_ ? place_.area.Top : place_.area.Left;
}

// In the draft view the extent is the length of a text line, so it is the area's height for
// vertical text even though the ruler lies horizontally. In the print-image view it is simply the
// side parallel to the ruler.
int32_t CVireRulerGauge::AreaExtent() const {
    const bool alongHeight = IsDraftView() ? place_.verticalText : vertical_;
    return alongHeight ? place_.area.Height() : place_.area.Width();
}

CEditPublic* CVireRulerGauge::EditRoot() const {
    return GetViewPacket() != nullptr ? GetViewPacket()->GetEditRoot() : nullptr;
}

// Missing settings count as the draft view, so the print-image branches can rely on settings being
// there.
bool CVireRulerGauge::IsDraftView() const {
    const CViewSettings* settings = GetViewSettings();
    return settings == nullptr || settings->GetScreenType() == kScreenDraft;
}

bool CVireRulerGauge::IsMacroRecording() const {
    const CVireonControl* control = GetControl();
    return control != nullptr && control->IsMacroRecording();
}

int32_t CVireRulerGauge::RulerUnit() const {
    const CViewSettings* settings = GetViewSettings();
    return settings != nullptr ? settings->Current().rulerUnit : ruler_unit::kMillimetre;
}

// The pixels usable for the scale. The unit button covers the horizontal ruler's right end, so its
// width is taken off; the result stops at 0 on a ruler narrower than the button, which keeps the
// clamps in UpdateBands valid.
int32_t CVireRulerGauge::ClientLength() const {
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (!client) return 0;
    if (vertical_) return static_cast<int32_t>(client->Height());
    const int32_t reserve = GetUnitButton() != nullptr ? kUnitButtonWidth : 0;
    return std::max(static_cast<int32_t>(client->Width()) - reserve, 0);
}

DrawHint CVireRulerGauge::FollowedHint(CTileSheet& sheet) const {
    // A draft sheet's page is its own pane; the print-image sheet's the paper it shows.
    if (const auto* draft = dynamic_cast<const CADSheetBase*>(&sheet)) return DrawHint{draft->GetPaneKind(), 0};
    DrawHint hint;
    sheet.GetCurrentPage(hint);
    return hint;
}

// Takes a page coordinate along the ruler, not an offset from the area; use OffsetToPixel for the
// latter. The result may be negative or beyond the ruler's end when the page is scrolled, and is
// empty when the sheet cannot place the point.
std::optional<int32_t> CVireRulerGauge::PagePointToPixel(int32_t along) const {
    CTileSheet* sheet = FollowedSheet();
    if (sheet == nullptr) return std::nullopt;
    const DrawHint hint = FollowedHint(*sheet);
    // Across the ruler any coordinate of the area does (the draft column's start in the draft).
    const int32_t across = IsDraftView() ? 0 : vertical_ ? place_.area.Left : place_.area.Top;
    return SheetPointToPixel(*sheet, hint, vertical_ ? across : along, vertical_ ? along : across);
}

// Goes from page to sheet client, then to screen, then to this window's client, since the sheet
// and the ruler are separate windows with different origins. Each stage can fail, and the result
// is then empty instead of a wrong pixel.
std::optional<int32_t> CVireRulerGauge::SheetPointToPixel(CTileSheet& sheet, const DrawHint& hint, int32_t x, int32_t y) const {
    plat::gfx::Point device;
    if (sheet.PageToDevicePoint(&hint, x, y, device) == 0) return std::nullopt;
    const std::optional<plat::gfx::Point> screen = win::ClientToScreen(sheet.GetHandle(), device);
    const std::optional<plat::gfx::Point> own = screen ? win::ScreenToClient(GetHandle(), *screen) : std::nullopt;
    if (!own) return std::nullopt;
    return vertical_ ? own->y : own->x;
}

std::optional<int32_t> CVireRulerGauge::OffsetToPixel(int32_t offset) const {
    if (!hasCaret_) return std::nullopt;
    const int64_t origin = AreaOrigin();
    // The sum is formed in 64 bits and clamped, as an offset near the limits plus the origin would
    // overflow 32 bits.
    return PagePointToPixel(static_cast<int32_t>(std::clamp<int64_t>(origin + offset, INT32_MIN, INT32_MAX)));
}

// The way back from OffsetToPixel: ruler pixel to screen, to the sheet's client, to the page, and
// last minus the area's origin. With an area starting at page coordinate 1800, a pixel over page
// coordinate 2500 gives offset 700.
std::optional<int32_t> CVireRulerGauge::PixelToOffset(int32_t pixel) const {
    CTileSheet* sheet = FollowedSheet();
    if (sheet == nullptr || !hasCaret_) return std::nullopt;
    const std::optional<plat::gfx::Point> screen =
        win::ClientToScreen(GetHandle(), vertical_ ? plat::gfx::Point{0, pixel} : plat::gfx::Point{pixel, 0});
    const std::optional<plat::gfx::Point> device = screen ? win::ScreenToClient(sheet->GetHandle(), *screen) : std::nullopt;
    if (!device) return std::nullopt;
    const DrawHint hint = FollowedHint(*sheet);
    plat::gfx::Point page;
    if (sheet->DeviceToPagePoint(&hint, device->x, device->y, page) == 0) return std::nullopt;
    const int64_t offset = (vertical_ ? int64_t{page.y} : int64_t{page.x}) - AreaOrigin();
    return static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

bool CVireRulerGauge::UpdateScale() {
    CTileSheet* sheet = FollowedSheet();
    const bool vertical = vertical_;
    // Measures a length along this ruler in device pixels at the sheet's present zoom. It answers
    // 0 without a sheet or when the conversion is refused, so Recompute must be able to take 0.
    const CRulerScale::PixelsOf pixelsOf = [sheet, vertical](int32_t units) {
        plat::gfx::Size device;
        if (sheet == nullptr || sheet->LogicalToDeviceSize({units, units}, device) == 0) return 0;
        return vertical ? device.height : device.width;
    };
    // The paragraph's pitch is passed on ten times as large, formed in 64 bits and capped at
    // INT32_MAX; a pitch of 21 becomes 210. Without a caret it is 0.
    const int32_t pitch = hasCaret_ ? static_cast<int32_t>(std::min<int64_t>(int64_t{paragraph_.pitch} * 10, INT32_MAX)) : 0;
    return scale_.Recompute(RulerUnit(), pitch, vertical_, pixelsOf);
}

// Starts from bands that fill the whole ruler and narrows them only when the caret and the sheet
// give real positions, so a ruler without a caret still has something to draw. Returns whether
// anything differs from the bands held so far.
bool CVireRulerGauge::UpdateBands() {
    RulerBands bands;
    const int32_t length = ClientLength();
    bands.pageEnd = length;
    bands.visibleEnd = length;
    bands.bodyEnd = length;
    bands.areaEnd = length;
    CTileSheet* sheet = FollowedSheet();
    if (sheet != nullptr) bands.page = FollowedHint(*sheet);
    // Set ahead of the branches below because ScrollTo measures its shift from the page start kept
    // here.
    if (const std::optional<int32_t> start = hasCaret_ ? PagePointToPixel(0) : std::nullopt) bands.pageStart = *start;
    if (!IsDraftView() && sheet != nullptr && hasCaret_) {
        DrawHint hint;
        sheet->GetCurrentPage(hint);
        const plat::gfx::Size page = sheet->GetPageExtent(&hint);
        const std::optional<int32_t> pageStart = PagePointToPixel(0);
        const std::optional<int32_t> pageEnd = PagePointToPixel(vertical_ ? page.height : page.width);
        const std::optional<int32_t> areaStart = PagePointToPixel(vertical_ ? place_.area.Top : place_.area.Left);
        const std::optional<int32_t> areaEnd = PagePointToPixel(vertical_ ? place_.area.Bottom : place_.area.Right);
        const auto [bodyFrom, bodyTo] = BodyEdges();
        const std::optional<int32_t> bodyStart = PagePointToPixel(bodyFrom);
        const std::optional<int32_t> bodyEnd = PagePointToPixel(bodyTo);
        // All six positions or none: with one missing, a mixture of real pixels and whole-ruler
        // defaults would give bands that do not fit together.
        if (pageStart && pageEnd && areaStart && areaEnd && bodyStart && bodyEnd) {
            bands.pageStart = *pageStart;
            bands.pageEnd = std::max(*pageEnd, *pageStart);
            // The page bands keep their true pixels while the visible ones are cut to the ruler.
            // On a ruler 500 long, a page from -40 to 700 keeps those ends but is visible from 0
            // to 500. Using visibleStart as the lower limit for the end keeps the visible band
            // from turning negative when the page lies wholly off the ruler.
            bands.visibleStart = std::clamp(*pageStart, 0, length);
            bands.visibleEnd = std::clamp(*pageEnd, bands.visibleStart, length);
            bands.areaStart = *areaStart;
            bands.areaEnd = std::max(*areaEnd, *areaStart);
            // The body's start is the scale's zero point.
            bands.bodyStart = *bodyStart;
            bands.bodyEnd = std::max(*bodyEnd, *bodyStart);
        }
    } else if (!vertical_ && sheet != nullptr && hasCaret_) {
        // The draft view: the client area, on the horizontal ruler as far as the draft column.
        const std::optional<int32_t> start = OffsetToPixel(0);
        if (const std::optional<int32_t> end = OffsetToPixel(AreaExtent()); start && end) {
            bands.visibleEnd = bands.bodyEnd = bands.areaEnd = std::clamp(*end, 0, length);
            bands.pageStart = *start;
            bands.pageEnd = std::max(*end, *start);
        }
    }
    const bool changed = !(bands == bands_);
    bands_ = bands;
    return changed;
}

// When the ruler runs across the text's lines and the page frame is known, the margins are those
// of the frame's body. Along the lines, or without a frame, they are those of the caret's own
// area. Both results are page coordinates.
std::pair<int32_t, int32_t> CVireRulerGauge::BodyEdges() const {
    const CALayoutRect& body = frame_ && place_.verticalText != vertical_ ? frame_->body : place_.area;
    return vertical_ ? std::pair{body.Top, body.Bottom} : std::pair{body.Left, body.Right};
}

// Finds the pixel of the caret's mark, or none when the mark is switched off, the tile is not the
// active one, or the caret lies outside the area. It tests against bands_, so UpdateBands must
// have run first. Returns whether the mark moved, appeared or vanished.
bool CVireRulerGauge::UpdateCaretMark() {
    std::optional<int32_t> mark;
    const CViewSettings* settings = GetViewSettings();
    const CActiveTileInfo* info = GetActiveTileInfo();
    CEditPublic* edit = EditRoot();
    // In the draft view only along the caret text's lines.
    const bool shown = settings != nullptr && (settings->Current().markFlags & kMarkCaretOnRuler) != 0 &&
                       (!IsDraftView() || DirectionMatches()) && info != nullptr && info->GetActiveTile() == GetTile();
    CALayoutPoint point;
    const bool draft = IsDraftView();
    if (shown && hasCaret_ && edit != nullptr && edit->GetCaret().GetCaretPoint(point, 0, draft) != 0) {
        // The draft point's x runs along the draft column; a page point counts from the area.
        const int64_t offset = draft ? int64_t{point.X} - AreaOrigin()
                               : vertical_ ? int64_t{point.Y} - place_.area.Top : int64_t{point.X} - place_.area.Left;
        const std::optional<int32_t> along = OffsetToPixel(static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX)));
        if (along && *along >= bands_.areaStart && *along <= bands_.areaEnd) mark = along;
    }
    const bool moved = mark != caretMark_;
    caretMark_ = mark;
    return moved;
}

// Turns a marker's position in the text into its rectangle on the ruler. A hidden marker, or one
// that cannot be mapped, gets an empty rectangle. The marker's dx and dy shift its picture from
// the point it marks: at pixel 100, a dx of -4 and a width of 9 cover 96 up to 105.
void CVireRulerGauge::PlaceMarker(CRulerMarker& marker) const {
    const std::optional<int32_t> pixel =
        marker.position == ruler_position::kHidden ? std::nullopt : OffsetToPixel(MarkerOffset(marker, paragraph_.pitch));
    if (!pixel) {
        marker.rect = {};
        return;
    }
    const plat::gfx::Point point = vertical_ ? plat::gfx::Point{0, *pixel} : plat::gfx::Point{*pixel, 0};
    marker.rect = plat::gfx::Rect{point.x + marker.dx, point.y + marker.dy, point.x + marker.dx + marker.width,
                                  point.y + marker.dy + marker.height};
}

// Builds the whole marker set afresh from the caret's paragraph, the table columns UpdateModel has
// read and the body's edges, then places each marker. The set is finished locally and moved in at
// the end, so callers that want to compare must copy markers_ beforehand.
void CVireRulerGauge::PlaceMarkers() {
    RulerMarkerSet markers;
    const bool draft = IsDraftView();
    markers.indents = IndentMarkers(hasCaret_ ? paragraph_ : RulerParagraph{}, vertical_);
    markers.tabs = hasCaret_ && DirectionMatches() ? TabMarkers(paragraph_, vertical_) : std::vector<CRulerMarker>{};
    markers.columns = tableColumns_;
    markers.margins = {MakeMarker(ruler_marker::kAreaStart, vertical_, draft),
                       MakeMarker(ruler_marker::kAreaEnd, vertical_, draft)};
    // The margins stand on the body's edges, counted like every marker from the area's origin.
    const auto [bodyFrom, bodyTo] = BodyEdges();
    const int32_t areaOrigin = AreaOrigin();
    // A body edge before the area gives a negative position: a body starting at 1200 and an area
    // at 1800 make -600, which OffsetToPixel turns back into 1200.
    markers.margins[0].position = plat::SaturateInt32(int64_t{bodyFrom} - areaOrigin);
    markers.margins[1].position = plat::SaturateInt32(int64_t{bodyTo} - areaOrigin);
    for (CRulerMarker& marker : markers.indents) PlaceMarker(marker);
    for (CRulerMarker& marker : markers.columns) PlaceMarker(marker);
    for (CRulerMarker& marker : markers.tabs) PlaceMarker(marker);
    for (CRulerMarker& marker : markers.margins) PlaceMarker(marker);
    markers_ = std::move(markers);
}

// Reads the caret's place and paragraph again and derives everything the ruler shows from them.
// True means something changed and the ruler needs painting; the method itself invalidates
// nothing, which is left to the caller.
bool CVireRulerGauge::UpdateModel() {
    const RulerCaretPlace placeBefore = place_;
    const bool hadCaret = hasCaret_;
    CEditPublic* edit = EditRoot();
    RulerCaretPlace place;
    RulerParagraph paragraph;
    // The reads go into locals and are taken over only on success, so a failed read leaves an
    // empty place and paragraph, not a half-filled one. hasCaret_ also implies that edit is not
    // null, which the uses of edit below rely on.
    hasCaret_ = edit != nullptr && ReadRulerCaret(*edit, vertical_, IsDraftView(), place, paragraph);
    place_ = hasCaret_ ? place : RulerCaretPlace{};
    paragraph_ = hasCaret_ ? std::move(paragraph) : RulerParagraph{};
    frame_.reset();
    tableColumns_.clear();
    // The tables' markers: along the caret's row in both views, across the rows of the caret's
    // layout box in the print-image view and of the shown lines on the draft view's line column.
    if (hasCaret_ && IsDraftView() && vertical_) {
        tableColumns_ = LineColumnRowEdges();
    } else if (hasCaret_) {
        tableColumns_ = ReadColumnMarkers(*edit, place_, TableAxis(), vertical_, IsDraftView());
    }
    // Only the body and the footnote kinds of box have a page frame read; for other boxes frame_
    // stays empty and BodyEdges falls back to the caret's area.
    const int32_t kind = place_.key.Kind;
    if (hasCaret_ && !IsDraftView() &&
        (kind == layout_kind::kBody || kind == layout_kind::kFootnote || kind == layout_kind::kFootnoteArea)) {
        RulerPageFrame frame;
        if (ReadRulerPageFrame(edit->GetLayoutManager(), place_.page, place_.key, frame)) frame_ = frame;
    }
    box_.reset();
    if (RulerBoxFrame box; hasCaret_ && !IsDraftView() && ReadRulerBoxFrame(edit->GetLayoutManager(), place_.page, place_.key, box)) {
        box_ = box;
    }
    // Each result is stored before the final test, since joining the calls with || would skip the
    // later updates once one reported a change. The order matters too: the caret mark is checked
    // against the bands computed just before it.
    const bool scaleChanged = UpdateScale();
    const bool bandsChanged = UpdateBands();
    const bool markMoved = UpdateCaretMark();
    const auto before = markers_;
    PlaceMarkers();
    const bool markersChanged = !(before == markers_);
    return scaleChanged || bandsChanged || markMoved || markersChanged || hadCaret != hasCaret_ || !(placeBefore == place_);
}

// Called when the caret may have moved. A running drag keeps the model as it is, so the markers do
// not shift under the mouse. The repaint is only requested, not forced; 1 means one was requested.
int32_t CVireRulerGauge::FollowCaret() {
    if (GetHandle() == 0 || IsDragging()) return 0;
    if (!UpdateModel()) return 0;
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    return 1;
}

int32_t CVireRulerGauge::SetScale(int32_t x, int32_t y) {
    // The same pair again costs nothing, so callers may pass the scale on freely. The pair is
    // remembered even before the window exists.
    if (zoomPair_ == std::pair{x, y}) return 0;
    zoomPair_ = {x, y};
    // A gauge with a canvas of its own keeps it at the sheet's scale (0: refused, the pair is
    // still the sheet's).
    if (CRirCanvas* canvas = GetCanvas()) static_cast<void>(canvas->SetScale(x, y));
    if (GetHandle() == 0) return 1;
    // During a drag the model is left alone, but the ruler is still repainted.
    if (!IsDragging()) static_cast<void>(UpdateModel());
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
    return 1;
}

// The hint, offset and whole arguments are not used: the ruler finds out by itself what changed,
// by comparing its model.
void CVireRulerGauge::Refresh(int32_t /*hint*/, int32_t /*offset*/, int32_t /*whole*/) {
    InvalidateLogical(nullptr, nullptr, false);
}

void CVireRulerGauge::InvalidateLogical(const plat::gfx::Rect* rect, const DrawHint* hint, bool update) {
    if (GetHandle() == 0) return;
    // The model is read again; the ruler repaints when anything it shows changed (always
    // before its first paint, and while a drag's images stand on it). The draft view's vertical
    // ruler shows the followed text's lines: a changed band of them repaints at least there.
    const bool changed = UpdateModel() || !painted_ || IsDragging();
    const bool lineColumn = vertical_ && IsDraftView();
    if (!changed && !lineColumn) return;
    // A band is used only when the model is unchanged. After a change, or without a rectangle, the
    // null passed below invalidates the whole ruler.
    const std::optional<plat::gfx::Rect> band = !changed && rect != nullptr ? LogicalBand(*rect, hint) : std::nullopt;
    if (!changed && rect != nullptr && !band) return;  // a band off the ruler
    static_cast<void>(win::InvalidateRect(GetHandle(), band ? &*band : nullptr));
    if (update) static_cast<void>(win::UpdateWindow(GetHandle()));
}

// Maps a rectangle of the page to the strip of the ruler beside it, over the ruler's full
// thickness. Empty when the sheet cannot place a corner or the strip misses the client area.
// Without a hint the rectangle is taken to be on the page the ruler follows.
std::optional<plat::gfx::Rect> CVireRulerGauge::LogicalBand(const plat::gfx::Rect& rect, const DrawHint* hint) const {
    CTileSheet* sheet = FollowedSheet();
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (sheet == nullptr || !client) return std::nullopt;
    const DrawHint followed = hint != nullptr ? *hint : FollowedHint(*sheet);
    const plat::gfx::Rect logical = rect.Normalised();
    const std::optional<int32_t> from = SheetPointToPixel(*sheet, followed, logical.left, logical.top);
    const std::optional<int32_t> to = SheetPointToPixel(*sheet, followed, logical.right, logical.bottom);
    if (!from || !to) return std::nullopt;
    // A pixel more on each side for the ticks at the band's edges.
    const int32_t low = plat::SaturateInt32(int64_t{std::min(*from, *to)} - 1);
    const int32_t high = plat::SaturateInt32(int64_t{std::max(*from, *to)} + 2);
    const plat::gfx::Rect band = vertical_ ? plat::gfx::Rect{0, low, client->right, high} : plat::gfx::Rect{low, 0, high, client->bottom};
    const plat::gfx::Rect shown = band.Intersect(*client);
    if (shown.IsEmpty()) return std::nullopt;
    return shown;
}

// Repaints whether or not the model changed, since a setting can alter the drawing alone. The unit
// button is a window of its own and is invalidated through its own handle.
int32_t CVireRulerGauge::OnSettingsChanged(const CTilePacket& /*old*/) {
    if (GetHandle() == 0) return 1;
    static_cast<void>(UpdateModel());
    if (const CRulerUnitButton* button = GetUnitButton()) static_cast<void>(win::InvalidateRect(button->GetHandle(), nullptr));
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
    return 1;
}

// Chooses between three ways of following the sheet's scroll: repaint the whole ruler, repaint
// nothing when the page did not move along it, or shift the existing pixels and paint only what
// that uncovers. The old state is copied first, because the updates below overwrite it and the
// choice rests on comparing the two.
void CVireRulerGauge::ScrollTo(int32_t x, int32_t y, int32_t flag) {
    CTilePane::ScrollTo(x, y, flag);
    if (GetHandle() == 0) return;
    const RulerCaretPlace placeBefore = place_;
    const RulerMarkerSet markersBefore = markers_;
    const RulerBands bandsBefore = bands_;
    const bool wasPainted = painted_;
    // A ruler with a repaint pending, or one the tile is about to size anew, is painted whole.
    const std::optional<plat::gfx::Rect> pending = win::GetUpdateRect(GetHandle());
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    plat::gfx::Rect assigned;
    const CTileChild* tile = GetTile();
    // Shifting pixels is of use only if the window already has the size the tile has assigned to
    // it; otherwise the resize to come would paint it again anyway.
    const bool sized = client && tile != nullptr && tile->GetPaneRect(win::GetDlgCtrlID(GetHandle()), assigned) == 0 &&
                       assigned.Width() == client->Width() && assigned.Height() == client->Height();
    const CViewSettings* settings = GetViewSettings();
    const bool suspended = settings != nullptr && settings->IsPaintSuspended();
    if ((pending && !pending->IsEmpty()) || !sized || suspended || !wasPainted || !client) {
        // The model is updated in either case. While painting is suspended, the ruler is
        // invalidated only if the model changed.
        if (UpdateModel() || !suspended) static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
        return;
    }
    // How far the page moved along the ruler: its start's pixel before and now.
    CTileSheet* sheet = FollowedSheet();
    const DrawHint page = sheet != nullptr ? FollowedHint(*sheet) : DrawHint{};
    const std::optional<int32_t> start = PagePointToPixel(0);
    const bool samePage = bandsBefore.page == page && start &&
                          (IsDraftView() || (placeBefore.key == place_.key && placeBefore.page == place_.page));
    // A page start that was at pixel 120 and is now at 90 gives a shift of -30: the pixels move 30
    // towards the start and a strip of that size is uncovered at the end.
    const int32_t shift = samePage ? plat::SaturateInt32(int64_t{*start} - bandsBefore.pageStart) : 0;
    if (samePage && shift == 0) {
        // What the ruler shows follows from its bands, markers and caret mark alone: a scroll
        // across the ruler, which moves none of them, repaints nothing.
        const bool bandsMoved = UpdateBands();
        // The scale is not recomputed here, but the bands still come before the caret mark, which
        // is tested against them.
        PlaceMarkers();
        const bool markMoved = UpdateCaretMark();
        if (bandsMoved || markMoved || !(markersBefore == markers_)) static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
        return;
    }
    // The ruler's pixels move with the sheet's; only the strip they uncover is painted.
    HideDragImages();
    HideCaretMark();
    static_cast<void>(UpdateModel());
    // The horizontal ruler scrolls only up to its unit button, so the button's pixels stay in
    // place.
    const plat::gfx::Rect scrolled = vertical_ ? *client : plat::gfx::Rect{0, 0, ClientLength(), client->bottom};
    // On another page none of the old pixels are of use, so the whole scrolled area counts as
    // uncovered and is painted.
    const std::optional<plat::gfx::Rect> uncovered =
        samePage ? win::ScrollDC(GetHandle(), vertical_ ? 0 : shift, vertical_ ? shift : 0, scrolled) : std::optional(scrolled);
    if (uncovered && !uncovered->IsEmpty()) PaintPart(*uncovered);
    // A marker that did not move with the pixels is drawn again where it was and where it is.
    if (samePage) {
        for (int32_t kind = ruler_marker::kLowerStart; kind <= ruler_marker::kLast; ++kind) {
            const std::vector<const CRulerMarker*> was = markersBefore.OfKind(kind);
            const std::vector<const CRulerMarker*> now = markers_.OfKind(kind);
            for (size_t i = 0; i < std::max(was.size(), now.size()); ++i) {
                // The old rectangle is moved by the shift to where ScrollDC has put its pixels.
                // With a shift of -30, a tab that covered 200 to 207 is now seen at 170 to 177; if
                // the model places it there too, nothing needs painting. Markers that only one of
                // the two sets has get an empty rectangle for the other side.
                const plat::gfx::Rect old = i < was.size() ? was[i]->rect.Moved(vertical_ ? 0 : shift, vertical_ ? shift : 0) : plat::gfx::Rect{};
                const plat::gfx::Rect rect = i < now.size() ? now[i]->rect : plat::gfx::Rect{};
                if ((old == rect || (old.IsEmpty() && rect.IsEmpty())) && (i < was.size()) == (i < now.size())) continue;
                if (!old.IsEmpty()) static_cast<void>(win::InvalidateRect(GetHandle(), &old));
                if (!rect.IsEmpty()) static_cast<void>(win::InvalidateRect(GetHandle(), &rect));
            }
        }
    }
    ShowCaretMark();
    RedrawDragImages();
}

// How many markers of a kind the mouse and other callers may reach, which can be fewer than
// markers_ holds: hidden indents, and indents and tabs on a ruler across the lines, count as 0.
// While a macro is recorded, or without a caret, there are none.
int32_t CVireRulerGauge::CountMarkers(int32_t kind) const {
    if (IsMacroRecording() || !hasCaret_) return 0;
    switch (kind) {
        case ruler_marker::kLowerStart:
        case ruler_marker::kUpperStart:
        case ruler_marker::kLowerEnd:
        case ruler_marker::kUpperEnd:
            return DirectionMatches() &&
                           markers_.indents[static_cast<size_t>(kind - 1)].position != ruler_position::kHidden
                       ? 1
                       : 0;
        case ruler_marker::kColumn: return static_cast<int32_t>(markers_.columns.size());
        case ruler_marker::kTab: return DirectionMatches() ? static_cast<int32_t>(markers_.tabs.size()) : 0;
        case ruler_marker::kAreaStart:
        case ruler_marker::kAreaEnd: return IsDraftView() ? 0 : 1;
        default: return 0;
    }
}

// The limit comes from CountMarkers, so a marker that is not offered cannot be fetched by its
// index either. On false, out is left untouched. The copy stays usable after the next PlaceMarkers
// replaces the set.
bool CVireRulerGauge::GetMarker(int32_t kind, int32_t index, CRulerMarker& out) const {
    if (index < 0 || index >= CountMarkers(kind)) return false;
    out = *markers_.OfKind(kind)[static_cast<size_t>(index)];
    return true;
}

// Only the horizontal ruler has the button. If it cannot be created the ruler works without it,
// and ClientLength then reserves no room.
void CVireRulerGauge::CreateUnitButton() {
    if (vertical_) return;
    auto button = std::unique_ptr<CRulerUnitButton>(new (std::nothrow) CRulerUnitButton());
    if (button == nullptr) return;
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    const plat::gfx::Rect rect = client ? plat::gfx::Rect{client->right - kUnitButtonWidth, 0, client->right, client->bottom}
                                        : plat::gfx::Rect{};
    // The window owns the button from here on: it deletes itself when its window goes.
    if (button->CreateWindowObject(u"", kStyleButton, rect, GetHandle(), kUnitButtonId)) static_cast<void>(button.release());
}

// Looks the button up by its control id each time, so no pointer is left behind when the child
// window deletes its object.
CRulerUnitButton* CVireRulerGauge::GetUnitButton() const {
    const win::WindowHandle child = GetHandle() != 0 ? win::GetDlgItem(GetHandle(), kUnitButtonId) : 0;
    return child != 0 ? dynamic_cast<CRulerUnitButton*>(win::WindowObject::FromHandle(child)) : nullptr;
}

// Keeps the button at the right end over the ruler's full height. Does nothing on a vertical
// ruler, which has no button.
void CVireRulerGauge::PlaceUnitButton() {
    const CRulerUnitButton* button = GetUnitButton();
    if (button == nullptr) return;
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (!client) return;
    static_cast<void>(
        win::MoveWindow(button->GetHandle(), {client->right - kUnitButtonWidth, 0, client->right, client->bottom}));
}

std::vector<CVireRulerGauge*> DraggingRulerGauges(const CTileChild* tile, bool withFootnotes) {
    std::vector<CVireRulerGauge*> gauges;
    if (tile == nullptr) return gauges;
    // The order of the kinds is the order of the result. Kind 2 must stay last, because the loop
    // stops there when footnotes are not wanted. The pointers returned are not owned by the
    // caller.
    for (const int32_t kind : {1, 0, 2}) {
        if (kind == 2 && !withFootnotes) break;
        auto* gauge = dynamic_cast<CVireRulerGauge*>(GetPaneWindow(*tile, kind));
        if (gauge != nullptr && gauge->IsDragging()) gauges.push_back(gauge);
    }
    return gauges;
}

void FollowCaretOnRulers(CTileChild* tile) {
    if (tile == nullptr) return;
    for (const int32_t id : {kPaneHRuler, kPaneVRuler}) {
        // A tile may lack either ruler; the cast then yields null and that one is passed over.
        if (auto* gauge = dynamic_cast<CVireRulerGauge*>(tile->GetPane(id))) static_cast<void>(gauge->FollowCaret());
    }
}

intptr_t CVireRulerGauge::WindowProc(const win::Message& message) {
    switch (message.message) {
        case win::WM_CREATE: {
            // The base class handles the creation first, and its result is returned whether or not
            // the button could be made.
            const intptr_t result = CTilePane::WindowProc(message);
            CreateUnitButton();
            return result;
        }
        case win::WM_SIZE:
            // The button is moved first, then the model is computed for the new client length, and
            // the whole ruler is repainted because its bands depend on that length.
            PlaceUnitButton();
            static_cast<void>(UpdateModel());
            static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
            return 0;
        case win::WM_PAINT: OnPaint(); return 0;
        // Returning 1 ends the message here, so the default handling does not put the class cursor
        // back over the one chosen in the mouse move.
        case win::WM_SETCURSOR: return 1;  // the mouse move sets the cursor
        case win::WM_MOUSEMOVE: OnMouseMove(win::UnpackPointParam(message.lParam), message.wParam); return 0;
        case win::WM_LBUTTONDOWN: OnLButtonDown(win::UnpackPointParam(message.lParam), message.wParam); return 0;
        case win::WM_LBUTTONUP: OnLButtonUp(win::UnpackPointParam(message.lParam), message.wParam); return 0;
        case win::WM_LBUTTONDBLCLK: OnLButtonDblClk(win::UnpackPointParam(message.lParam), message.wParam); return 0;
        case win::WM_RBUTTONDOWN: OnRButtonDown(win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_CANCELMODE:
            CancelDrag();
            return 0;
        default: break;
    }
    return CTilePane::WindowProc(message);
}

}  // namespace vlk
