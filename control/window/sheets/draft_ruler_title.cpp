/*
 * Paints the draft view's ruler titles and keeps them in step with the view settings. On WM_PAINT
 * a title draws its frame, then its text over it, then invalidates the start of the horizontal
 * ruler. Derived titles supply the text and StandsNextToRuler, which looks for sibling panes and
 * holds the ruler's repaint back when one of them is there. A settings change only invalidates the
 * window, so its drawing comes back through WM_PAINT.
 */
#include "control/window/sheets/draft_ruler_title.h"

#include <memory>
#include <optional>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/print/draft_column_labels.h"
#include "control/window/sheets/ruler_pixels.h"
#include "platform/gfx/device.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

// The title's font is this much lower than the pane.
constexpr int32_t kFontMargin = 8;
constexpr uint8_t kShiftJisCharset = 128;
constexpr std::u16string_view kTitleFace = u"ＭＳ Ｐゴシック";
// The part of the ruler a title's edge meets.
constexpr int32_t kRulerStartWidth = 10;

bool PaintingSuspended(const CViewSettings* settings) {
    // Missing settings count as not suspended, and so does a packet that is not a CVireViewPacket,
    // for which SettingsOf gives null.
    return settings != nullptr && settings->IsPaintSuspended();
}

const CViewSettings* SettingsOf(const CTilePacket& packet) {
    const auto* view = dynamic_cast<const CVireViewPacket*>(&packet);
    return view != nullptr ? view->GetViewSettings() : nullptr;
}

}  // namespace

int32_t CARulerTitle::OnSettingsChanged(const CTilePacket& old) {
    // Only the step from suspended to not suspended repaints; other changes pass without one.
    if (PaintingSuspended(SettingsOf(old)) && !PaintingSuspended(GetViewSettings())) {
        static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    }
    return 1;
}

void CARulerTitle::DrawTitleFrame(gfx::Device& device, const gfx::Rect& client) const {
    const RulerColours colours = SystemRulerColours();
    const int32_t right = client.right;
    const int32_t bottom = client.bottom;
    // The fill covers the whole pane, so it has to come before the edges. In a client area 40 by
    // 24 the shadow then lies on row 0, column 39 and row 23, the dark shadow on row 22, and the
    // highlight on row 1 and column 0.
    static_cast<void>(device.FillRect(client, colours.face));
    FillLine(device, {0, 0}, {right - 2, 0}, colours.shadow);
    FillLine(device, {right - 1, 0}, {right - 1, bottom - 2}, colours.shadow);
    FillLine(device, {-1, bottom - 1}, {right - 1, bottom - 1}, colours.shadow);
    FillLine(device, {0, bottom - 2}, {right - 1, bottom - 2}, colours.darkShadow);
    FillLine(device, {0, 2}, {0, bottom - 3}, colours.highlight);
    FillLine(device, {0, 1}, {right - 1, 1}, colours.highlight);
}

// Draws the horizontal edges only, without the right shadow and left highlight of the base frame.
void CASpaceRulerTitle::DrawTitleFrame(gfx::Device& device, const gfx::Rect& client) const {
    const RulerColours colours = SystemRulerColours();
    static_cast<void>(device.FillRect(client, colours.face));
    FillLine(device, {0, 0}, {client.right - 1, 0}, colours.shadow);
    FillLine(device, {0, client.bottom - 1}, {client.right - 1, client.bottom - 1}, colours.shadow);
    FillLine(device, {0, client.bottom - 2}, {client.right - 1, client.bottom - 2}, colours.darkShadow);
    FillLine(device, {0, 1}, {client.right - 1, 1}, colours.highlight);
}

void CARulerTitle::DrawCenteredText(gfx::Device& device, const gfx::Rect& client, std::u16string_view text) {
    if (text.empty()) return;
    gfx::Font font;
    font.face = kTitleFace;
    // A negative height asks for character height rather than cell height, as is usual in Windows.
    // A pane 24 pixels high gives -16.
    font.height = -(client.bottom - kFontMargin);
    font.charset = kShiftJisCharset;
    font.alignment = gfx::text_align::kCentre | gfx::text_align::kMiddle;
    font.textColour = win::GetSysColor(win::COLOR_BTNTEXT);
    const gfx::ObjectHandle made = device.CreateFont(font);
    if (made == 0) return;
    const gfx::ObjectHandle previous = device.SelectObject(made);
    const bool transparent = device.Mode().backgroundTransparent;
    device.SetBackgroundTransparent(true);
    // With centre and middle alignment this point is the middle of the text: (20, 12) in a client
    // area 40 by 24.
    const gfx::Point centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    static_cast<void>(device.TextOut(centre, 0, nullptr, gfx::TextRun{text, {}, {}, 0}));  // nothing to undo
    device.SetBackgroundTransparent(transparent);
    // The old font goes back first, because GDI does not delete a font properly while it is
    // selected in a device context.
    if (previous != 0) static_cast<void>(device.SelectObject(previous));
    static_cast<void>(device.DeleteObject(made));
}

void CARulerTitle::Draw() {
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<gfx::Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client || client->IsEmpty()) return;
    DrawTitleFrame(dc->GetDevice(), *client);
    DrawCenteredText(dc->GetDevice(), *client, TitleText());
}

// Titles, ruler and side panes share one parent window, so a sibling is found by its control id.
bool CARulerTitle::TileHasPane(int32_t id) const { return win::GetDlgItem(win::GetParent(GetHandle()), id) != 0; }

void CARulerTitle::RepaintRulerStart() const {
    if (!StandsNextToRuler()) return;
    const win::WindowHandle ruler = win::GetDlgItem(win::GetParent(GetHandle()), kPaneHRuler);
    const std::optional<gfx::Rect> client = ruler != 0 ? win::GetClientRect(ruler) : std::nullopt;
    if (!client) return;
    const gfx::Rect start{client->left, client->top, client->left + kRulerStartWidth, client->bottom};
    // This only marks the strip as needing paint; the ruler draws it when it handles its own
    // WM_PAINT.
    static_cast<void>(win::InvalidateRect(ruler, &start));
}

intptr_t CARulerTitle::WindowProc(const win::Message& message) {
    if (message.message != win::WM_PAINT) return CTilePane::WindowProc(message);
    static_cast<void>(win::BeginPaint(GetHandle()));
    Draw();
    RepaintRulerStart();
    return 0;
}

// When the line number and line feed titles are both present and the auxiliary column is not, this
// one yields and the line feed title invalidates the ruler.
bool CALineNoRulerTitle::StandsNextToRuler() const {
    return !TileHasPane(kPaneLineFeedTitle) && !TileHasPane(kPaneAuxColumn);
}

CALineFeedRulerTitle::CALineFeedRulerTitle(CVireViewPacket* packet) : CARulerTitle(packet), pitchUnit_(CurrentPitchUnit()) {}

int32_t CALineFeedRulerTitle::CurrentPitchUnit() const {
    const CViewSettings* settings = GetViewSettings();
    // Without settings the unit falls back to millimetres, so the title reads "mm".
    return settings != nullptr ? settings->Draft().linePitchUnit : kPitchUnitMillimetre;
}

int32_t CALineFeedRulerTitle::OnSettingsChanged(const CTilePacket& old) {
    // The base runs first so that resumed painting repaints the title even when the unit is
    // unchanged and the code below returns early.
    static_cast<void>(CARulerTitle::OnSettingsChanged(old));  // always 1
    const int32_t unit = CurrentPitchUnit();
    if (unit == pitchUnit_) return 1;
    // The new unit must be stored before UpdateWindow, which sends WM_PAINT at once; TitleText
    // reads this field during that paint.
    pitchUnit_ = unit;
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
    return 1;
}

std::u16string CALineFeedRulerTitle::TitleText() const {
    switch (pitchUnit_) {
        case kPitchUnitMillimetre: return u"mm";
        case kPitchUnitInch: return u"inch";
        case kPitchUnitPoint: return u"P";
        // An unknown unit gives no text, and DrawCenteredText then leaves the bare frame.
        default: return {};
    }
}

bool CALineFeedRulerTitle::StandsNextToRuler() const { return !TileHasPane(kPaneAuxColumn); }

bool CASpaceRulerTitle::StandsNextToRuler() const {
    return !TileHasPane(kPaneLineNumberTitle) && !TileHasPane(kPaneLineFeedTitle) && !TileHasPane(kPaneAuxColumn);
}

}  // namespace vlk
