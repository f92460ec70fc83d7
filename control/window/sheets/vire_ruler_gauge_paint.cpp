// The ruler gauge's painting (see vire_ruler_gauge.h): the 3D background with the strip of the
// page body in the paper colour, the scale's ticks and numbers counted from the body's start,
// and the markers of the caret's paragraph. A drag's images are taken off before the paint and
// drawn again after it.

#include <algorithm>
#include <memory>
#include <vector>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_blocks.h"
#include "control/window/sheets/ruler_pixels.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/device.h"
#include "platform/gfx/region.h"
#include "platform/util/saturate.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;
using plat::gfx::Colour;
using plat::gfx::Point;
using plat::gfx::Rect;

namespace {

// The strip of the body leaves this many pixels of the ruler on each side across it.
constexpr int32_t kStripInset = 4;
// Ticks lie this far from the ruler's far edge across it (two pixels long).
constexpr int32_t kTickFar = 8;
constexpr int32_t kTickNear = 6;
// The caret mark spans these pixels across the ruler.
constexpr int32_t kCaretMarkFrom = 5;
constexpr int32_t kCaretMarkTo = 16;
// Numbers stand this far from the ruler's near edge across it, and reach no further than this
// from their tick along it.
constexpr int32_t kNumberAcross = 7;
constexpr int32_t kNumberReach = 16;
// The ruler titles' strip at their right end that a marker of the draft view may cover.
constexpr int32_t kTitleEdge = 6;

// Coordinates along and across a ruler turned into a point of its window.
class RulerAxes {
public:
    RulerAxes(bool vertical, const Rect& client) : vertical_(vertical), client_(client) {}
    Point At(int32_t along, int32_t across) const { return vertical_ ? Point{across, along} : Point{along, across}; }
    Rect Span(int32_t alongFrom, int32_t acrossFrom, int32_t alongTo, int32_t acrossTo) const {
        return vertical_ ? Rect{acrossFrom, alongFrom, acrossTo, alongTo} : Rect{alongFrom, acrossFrom, alongTo, acrossTo};
    }
    // The ruler's thickness across.
    int32_t Across() const { return static_cast<int32_t>(vertical_ ? client_.Width() : client_.Height()); }

private:
    bool vertical_;
    Rect client_;
};

}  // namespace

void CVireRulerGauge::OnPaint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const CViewSettings* settings = GetViewSettings();
    if (settings != nullptr && settings->IsPaintSuspended()) return;
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    if (dc == nullptr) return;
    const bool redrawImages = IsDragging() && drag_.imagesShown;
    if (redrawImages) InvertDragImages();
    // The paint covers the caret mark: it is inverted anew over the new picture.
    caretShown_.reset();
    PaintRuler(dc->GetDevice(), nullptr);
    ShowCaretMark();
    if (redrawImages) InvertDragImages();
    painted_ = true;
}

void CVireRulerGauge::PaintPart(const Rect& rect) {
    const CViewSettings* settings = GetViewSettings();
    if (settings != nullptr && settings->IsPaintSuspended()) return;
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    if (dc == nullptr) return;
    const plat::gfx::Region clip(rect);
    dc->SelectClipRegion(&clip);
    PaintRuler(dc->GetDevice(), &rect);
    dc->SelectClipRegion(nullptr);
}

void CVireRulerGauge::HideCaretMark() {
    if (!caretShown_) return;
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (client) InvertWindowPixels(GetHandle(), {CaretMarkRect(*caretShown_, *client)});
    caretShown_.reset();
}

void CVireRulerGauge::ShowCaretMark() {
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    // The unit button's place is not the ruler's.
    if (caretShown_ || !caretMark_ || !client || *caretMark_ < 0 || *caretMark_ >= ClientLength()) return;
    InvertWindowPixels(GetHandle(), {CaretMarkRect(*caretMark_, *client)});
    caretShown_ = caretMark_;
}

Rect CVireRulerGauge::CaretMarkRect(int32_t along, const Rect& client) const {
    return RulerAxes(vertical_, client).Span(along, kCaretMarkFrom, along + 1, kCaretMarkTo);
}

void CVireRulerGauge::PaintRuler(plat::gfx::Device& device, const Rect* part) {
    const CViewSettings* settings = GetViewSettings();
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (!client) return;
    const RulerColours colours = SystemRulerColours();
    const Colour strip = settings == nullptr ? win::GetSysColor(win::COLOR_WINDOW)
                         : IsDraftView()     ? settings->GetDraftBackColor(kTargetCurrent)
                                             : settings->GetImageBackColor(kTargetCurrent);
    const Colour character = settings != nullptr ? settings->GetCharColor(kTargetCurrent) : plat::gfx::kBlack;
    const RulerAxes axes(vertical_, *client);
    const int32_t length = ClientLength();
    const int32_t across = axes.Across();

    if (vertical_ && IsDraftView()) {
        // The draft view's vertical ruler is the column of its text's lines.
        PaintLineColumn(device, colours, strip);
        return;
    }

    // Background: the face, the strip over the body, the 3D edges.
    static_cast<void>(device.FillRect(axes.Span(0, 0, length, across), colours.face));
    const int32_t stripStart = std::clamp(bands_.bodyStart, 0, length);
    const int32_t stripEnd = std::clamp(bands_.bodyEnd, stripStart, length);
    static_cast<void>(device.FillRect(axes.Span(stripStart, kStripInset, stripEnd, across - kStripInset), strip));
    FillLine(device, axes.At(0, 0), axes.At(length - 1, 0), colours.shadow);
    FillLine(device, axes.At(0, across - 1), axes.At(length - 1, across - 1), colours.shadow);
    FillLine(device, axes.At(0, across - 2), axes.At(length - 1, across - 2), colours.darkShadow);
    FillLine(device, axes.At(0, 1), axes.At(length - 1, 1), colours.highlight);
    if (stripEnd > stripStart) {
        FillLine(device, axes.At(stripStart - 1, kStripInset - 1), axes.At(stripEnd, kStripInset - 1), colours.shadow);
        FillLine(device, axes.At(stripStart - 1, kStripInset - 1), axes.At(stripStart - 1, across - kStripInset - 1),
                 colours.shadow);
    }

    // The scale: both sides of the body's start, numbers counting away from it; in the draft view
    // from the draft column's start on.
    const int64_t minor = scale_.MinorLength();
    const std::vector<int32_t> sides = IsDraftView() ? std::vector<int32_t>{1} : std::vector<int32_t>{1, -1};
    // Numbers whose tick lies just outside the window reach into it: the walk goes as far as a
    // number reaches (not past the page), so that the picture is the same wherever the window
    // cuts the scale; the ruler's own part (less the unit button) takes their pixels.
    const int32_t low = std::max(bands_.pageStart, -kNumberReach);
    const int32_t high = std::min(bands_.pageEnd, plat::SaturateInt32(int64_t{length} + kNumberReach));
    const Rect own = axes.Span(0, 0, length, across);
    if (minor > 0 && hasCaret_) {
        for (const int32_t side : sides) {
            for (int64_t step = side > 0 ? 0 : 1; step <= length + 2 * kNumberReach; ++step) {
                const int64_t micrometres = step * minor;
                const std::optional<int32_t> tick = OffsetToPixel(static_cast<int32_t>(side * micrometres / 10));
                if (!tick || (side > 0 ? *tick >= high : *tick < low)) break;
                if (side > 0 ? *tick < low : *tick >= high) continue;
                if (*tick >= bands_.visibleStart && *tick < bands_.visibleEnd) {
                    const bool middle = scale_.MiddleLength() > 0 && micrometres % scale_.MiddleLength() == 0;
                    static_cast<void>(device.FillRect(axes.Span(*tick, across - kTickFar, *tick + 1, across - kTickNear),
                                                      middle ? character : colours.shadow));
                }
                if (scale_.LabelLength() > 0 && micrometres % scale_.LabelLength() == 0) {
                    std::vector<Rect> digits = LabelPixels(scale_.LabelValue(micrometres), *tick, kNumberAcross, vertical_);
                    for (Rect& digit : digits) digit = digit.Intersect(own);
                    FillRects(device, digits, character);
                }
            }
        }
    }

    // The markers (the margins show as the strip's edges). In the draft view the indent markers
    // go on the tile child's pixels, where a marker may reach over the ruler's neighbours: the
    // ruler titles beside the horizontal ruler first repaint the strip such a marker may have
    // covered.
    std::unique_ptr<win::WindowDC> tileDC;
    Point toTile;
    Rect tileClient;
    if (IsDraftView() && GetTile() != nullptr) {
        const win::WindowHandle tile = GetTile()->GetHandle();
        const std::optional<Point> screen = win::ClientToScreen(GetHandle(), {0, 0});
        const std::optional<Point> inTile = screen ? win::ScreenToClient(tile, *screen) : std::nullopt;
        const std::optional<Rect> tileRect = win::GetClientRect(tile);
        if (inTile && tileRect) {
            toTile = *inTile;
            tileClient = *tileRect;
            tileDC = win::WindowDC::Get(tile);
        }
        if (tileDC != nullptr && part != nullptr) {
            const plat::gfx::Region clip(part->Moved(toTile.x, toTile.y));
            tileDC->SelectClipRegion(&clip);
        }
        if (!vertical_) RefreshTitleEdges();
    }
    for (int32_t kind = ruler_marker::kLowerStart; kind <= ruler_marker::kLast; ++kind) {
        if (kind == ruler_marker::kAreaStart || kind == ruler_marker::kAreaEnd || CountMarkers(kind) == 0) continue;
        const bool onTile = tileDC != nullptr && kind != ruler_marker::kColumn && kind != ruler_marker::kTab;
        // A marker reaching past the end of the area it goes on (the ruler less the unit button,
        // or the tile child) ends the kind; one starting before it is left out.
        const Rect area = onTile ? tileClient : axes.Span(0, 0, length, across);
        for (const CRulerMarker* marker : markers_.OfKind(kind)) {
            if (marker->rect.IsEmpty()) continue;
            const Rect r = onTile ? marker->rect.Moved(toTile.x, toTile.y) : marker->rect;
            if ((vertical_ ? r.bottom > area.bottom : r.right > area.right)) break;
            if ((vertical_ ? r.top < area.top : r.left < area.left)) continue;
            FillRects(onTile ? tileDC->GetDevice() : device, MarkerPixels(kind, r, vertical_), character);
        }
    }
}

void CVireRulerGauge::RefreshTitleEdges() const {
    const CTileChild* tile = GetTile();
    if (tile == nullptr) return;
    for (const int32_t id : {kPaneLineNumberTitle, kPaneLineFeedTitle, kPaneSpaceTitle}) {
        const CTilePane* title = tile->GetPane(id);
        const std::optional<Rect> client = title != nullptr ? win::GetClientRect(title->GetHandle()) : std::nullopt;
        if (!client) continue;
        const Rect edge{std::max(client->right - kTitleEdge, 0), 0, client->right, client->bottom};
        static_cast<void>(win::InvalidateRect(title->GetHandle(), &edge));
        static_cast<void>(win::UpdateWindow(title->GetHandle()));
    }
}

}  // namespace vlk
