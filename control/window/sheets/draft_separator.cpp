/*
 * Turns mouse messages on a splitter bar into a line tracked over the parent tile and, for the
 * footnote bar, into a new pane height. The base class runs the drag: a press calls the derived
 * BeginDrag, which gives StartLine an edge of the bar, moves go to the tracker, and a release
 * makes the tracker call back into CommitDrag through DragLine. A non-null tracker_ marks a
 * running drag; it is paired with the mouse capture and is moved out or reset before this code
 * releases that capture.
 */
#include "control/window/sheets/draft_separator.h"

#include <array>
#include <memory>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/ruler_pixels.h"
#include "control/window/tiles/footnote_pane_record.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// The width of the line that follows the mouse.
constexpr int32_t kDragLineWidth = 6;
// The split-bar cursors: sideways and up and down.
constexpr uint32_t kSideSplitCursor = 30980;
constexpr uint32_t kUpDownSplitCursor = 30981;
// The footnote separator's commit: a place this close to the footnote sheet's bottom removes
// the pane; one this close below the main sheet's top goes to the top + kMainKeptHeight.
constexpr int32_t kSeparatorSlack = 6;
// With the slack of 6 these two agree: for a main sheet at top 0, y = 69 gives 63 < 64 and becomes
// 70, while y = 70 gives 64 and stays.
constexpr int32_t kMainLowestTop = 64;
constexpr int32_t kMainKeptHeight = 70;
// The macro function of a footnote pane's new height.
constexpr int32_t kMacroFootnoteHeight = 907;
constexpr int32_t kMacroShort = 2;

// A child of the tile in the tile's client coordinates; nothing when it is missing.
std::optional<gfx::Rect> ChildRectInTile(plat::win::WindowHandle tile, plat::win::WindowHandle child) {
    // A zero handle skips the query, so a tile without that pane gives nothing rather than the
    // rectangle of some other window.
    const std::optional<gfx::Rect> screen = child != 0 ? plat::win::GetWindowRect(child) : std::nullopt;
    if (!screen) return std::nullopt;
    const auto topLeft = plat::win::ScreenToClient(tile, {screen->left, screen->top});
    const auto bottomRight = plat::win::ScreenToClient(tile, {screen->right, screen->bottom});
    if (!topLeft || !bottomRight) return std::nullopt;
    return gfx::Rect{topLeft->x, topLeft->y, bottomRight->x, bottomRight->y};
}

}  // namespace

class CASeparater::DragLine final : public CLineTracker {
public:
    DragLine(plat::win::WindowHandle tile, CASeparater& bar) : CLineTracker(tile), bar_(bar) {}

protected:
    void Commit(int32_t x, int32_t y) override { bar_.CommitDrag({x, y}); }

private:
    // The bar must outlive its part in the commit; nothing here touches the reference once
    // CommitDrag has returned, because the commit may destroy the bar.
    CASeparater& bar_;
};

CASeparater::~CASeparater() = default;

int32_t CASeparater::OnSettingsChanged(const CTilePacket& /*old*/) {
    if (GetHandle() != 0) static_cast<void>(plat::win::InvalidateRect(GetHandle(), nullptr));
    return 1;
}

void CASeparater::CommitDrag(gfx::Point /*atTile*/) {}

// Goes through screen coordinates, since mouse messages count from the bar's own corner: a bar at
// y 200 in the tile, pressed at its y 3, gives 203. When a conversion fails the bar's own client
// point comes back unchanged.
gfx::Point CASeparater::ToTile(intptr_t lParam) const {
    const gfx::Point client = plat::win::UnpackPointParam(lParam);
    const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle());
    const auto screen = plat::win::ClientToScreen(GetHandle(), client);
    const auto inTile = screen && tile != 0 ? plat::win::ScreenToClient(tile, *screen) : std::nullopt;
    return inTile ? *inTile : client;
}

gfx::Rect CASeparater::RectInTile() const {
    return ChildRectInTile(plat::win::GetParent(GetHandle()), GetHandle()).value_or(gfx::Rect{});
}

// GetCapture answers 0 when no window of the thread has the mouse, so without the handle test a
// bar with no window would seem to hold it.
bool CASeparater::HoldsCapture() const { return GetHandle() != 0 && plat::win::GetCapture() == GetHandle(); }

void CASeparater::StartLine(int32_t axis, gfx::Point from, gfx::Point to) {
    const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle());
    const std::optional<gfx::Rect> client = plat::win::GetClientRect(tile);
    if (tile == 0 || !client) return;
    auto line = std::make_unique<DragLine>(tile, *this);
    if (line->Begin(kDragLineWidth, axis, from, to, *client) == 0) return;
    line->Show();
    // Stored only once Begin has succeeded, so after a failure IsDragging stays false and the
    // button handler takes no capture.
    tracker_ = std::move(line);
}

void CASeparater::PaintBar() {
    // Comes before the early return because BeginPaint validates the update region; a return
    // without it would have Windows send WM_PAINT again and again.
    static_cast<void>(plat::win::BeginPaint(GetHandle()));
    const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(GetHandle());
    const std::optional<gfx::Rect> client = plat::win::GetClientRect(GetHandle());
    if (dc == nullptr || !client || client->IsEmpty()) return;
    gfx::Device& device = dc->GetDevice();
    const gfx::Rect& r = *client;
    // Filling a rectangle outside the pixels draws nothing.
    const RulerColours colours = SystemRulerColours();
    static_cast<void>(device.FillRect(r, colours.face));
    static_cast<void>(device.FillRect({r.left, r.top, r.left + 1, r.bottom}, colours.highlight));
    static_cast<void>(device.FillRect({r.left, r.top, r.right, r.top + 1}, colours.highlight));
    // The dark edges go down after the light ones and so win the shared top-right and bottom-left
    // corners.
    static_cast<void>(device.FillRect({r.right - 1, r.top, r.right, r.bottom}, colours.darkShadow));
    static_cast<void>(device.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, colours.darkShadow));
}

intptr_t CASeparater::WindowProc(const plat::win::Message& message) {
    switch (message.message) {
        case plat::win::WM_PAINT: PaintBar(); return 0;
        case plat::win::WM_LBUTTONDOWN:
            BeginDrag(ToTile(message.lParam));
            // The capture keeps moves and the release coming while the mouse is outside the narrow
            // bar. It is taken only when BeginDrag left a line running.
            if (tracker_ != nullptr) static_cast<void>(plat::win::SetCapture(GetHandle()));
            return 0;
        case plat::win::WM_MOUSEMOVE:
            if ((message.wParam & plat::win::MK_LBUTTON) != 0 && tracker_ != nullptr && HoldsCapture()) {
                const gfx::Point at = ToTile(message.lParam);
                tracker_->MoveTo(at.x, at.y);
            }
            return 0;
        case plat::win::WM_LBUTTONUP: {
            // Taken out first: releasing the capture below ends a line still held.
            std::unique_ptr<CLineTracker> tracker = HoldsCapture() ? std::move(tracker_) : nullptr;
            if (HoldsCapture()) static_cast<void>(plat::win::ReleaseCapture());
            // A release without the capture finds no tracker here and commits nothing.
            if (tracker != nullptr) {
                const gfx::Point at = ToTile(message.lParam);
                // The commit can rebuild the panes and destroy this bar, so the point is converted
                // beforehand, the tracker lives in a local, and no member is used afterwards.
                static_cast<void>(tracker->End(at.x, at.y));  // erases the line, then commits
            }
            return 0;
        }
        case plat::win::WM_CANCELMODE:
            tracker_.reset();  // erases the line
            if (HoldsCapture()) static_cast<void>(plat::win::ReleaseCapture());
            return 0;
        case plat::win::WM_CAPTURECHANGED:
            // Another window took the mouse: the drag ends without a commit.
            if (static_cast<plat::win::WindowHandle>(message.lParam) != GetHandle()) tracker_.reset();
            return 0;
        case plat::win::WM_SETCURSOR: {
            const uint32_t id = SeparatorCursorId();
            plat::win::AddCursorResource(id);
            static_cast<void>(plat::win::SetCursor(plat::win::LoadCursor(id)));
            // Nonzero ends the cursor handling; passing the message on to default handling could
            // put the window class's cursor back.
            return 1;
        }
        default: return CTilePane::WindowProc(message);
    }
}

void CASnSeparater::BeginDrag(gfx::Point /*atTile*/) {
    // Starting again would replace the tracker of a line still on the screen.
    if (IsDragging()) return;
    const gfx::Rect bar = RectInTile();
    StartLine(CLineTracker::kFollowX, {bar.left, bar.top}, {bar.left, bar.bottom});
}

uint32_t CASnSeparater::SeparatorCursorId() const { return kSideSplitCursor; }

void CAFnSeparater::BeginDrag(gfx::Point /*atTile*/) {
    if (IsDragging()) return;
    const gfx::Rect bar = RectInTile();
    // The line starts at the bar's top edge whatever the press point was; only later moves bring
    // it to the mouse.
    StartLine(CLineTracker::kFollowY, {bar.left, bar.top}, {bar.right, bar.top});
}

uint32_t CAFnSeparater::SeparatorCursorId() const { return kUpDownSplitCursor; }

void CAFnSeparater::CommitDrag(gfx::Point atTile) {
    CTileChild* tile = GetTile();
    const CViewSettings* current = GetViewSettings();
    if (tile == nullptr || current == nullptr) return;
    const plat::win::WindowHandle tileWindow = tile->GetHandle();
    const auto main = ChildRectInTile(tileWindow, plat::win::GetDlgItem(tileWindow, kPaneDraftMain));
    const auto footnotes = ChildRectInTile(tileWindow, plat::win::GetDlgItem(tileWindow, kPaneDraftFootnote));
    if (!main || !footnotes) return;
    int64_t y = atTile.y;
    // Done in 64 bits and before the bottom test, which therefore sees the adjusted place: with
    // the main sheet's top at 0 and the footnote bottom at 76, y = 20 becomes 70, and 70 + 6 < 76
    // fails, so the pane is removed.
    if (y - kSeparatorSlack < int64_t{main->top} + kMainLowestTop) y = int64_t{main->top} + kMainKeptHeight;

    // Edits go to a copy and reach the tile only through SetTileViewSettings. The old height is
    // read before the edit, for the undo record.
    CViewSettings settings = *current;
    CDraftSettings& draft = settings.Draft();
    const int32_t oldHeight = draft.footnotePaneHeight;
    FootnotePaneChange change = FootnotePaneChange::kResized;
    // With the footnote bottom at 500, y = 493 keeps a pane 7 high and y = 494 removes it, so no
    // kept pane is lower than 7.
    if (y + kSeparatorSlack < footnotes->bottom) {
        draft.footnotePaneHeight = plat::SaturateInt32(footnotes->bottom - y);
    } else {
        draft.SetDraftFlag(kDraftFootnotePane, 0);
        draft.footnotePaneHeight = 0;
        change = FootnotePaneChange::kRemoved;
        static_cast<void>(plat::win::ShowWindow(GetHandle(), false));  // was shown: it was dragged
    }
    const int32_t newHeight = draft.footnotePaneHeight;
    // The tile may rebuild its panes, this one among them: nothing of it is used after this.
    CVireonControl* control = GetControl();
    static_cast<void>(SetTileViewSettings(tile, settings));  // a tile that cannot take it keeps its panes

    if (control == nullptr) return;
    // Both rectangles were measured before the settings changed, so the percentage refers to the
    // old sheets and leaves out the bar between them. Sheets of 300 and 100 with a new height of
    // 150 give 15000 / 400 = 37, the fraction dropped; a removed pane gives 0, as do two sheets
    // without height.
    const int64_t both = main->Height() + footnotes->Height();
    const int64_t percent = both > 0 ? int64_t{newHeight} * 100 / both : 0;
    const std::array<CVireonControl::MacroArg, 1> args{{{kMacroShort, static_cast<int16_t>(percent), {}}}};
    static_cast<void>(control->FireMacroRecordTyped(kMacroFootnoteHeight, args));  // recording may be off
    if (CUndoJournal* journal = control->GetUndoJournal()) {
        // Uses only locals and the journal, as the bar may be gone by now. The record carries the
        // height from before the drag, also when the pane was removed.
        AddFootnotePaneRecord(*journal, {tileWindow, static_cast<int32_t>(change), oldHeight});
    }
}

}  // namespace vlk
