/*
 * Steers a split line over one tile at a time. Begin makes the operation, and once Start has a
 * tracker running the control takes ownership of it. From then on the key commands and the
 * absorber's mouse calls act on the same tracker_, with pressing_ telling a mouse drag from plain
 * keyboard steering. Determine commits the tracker, links the two tiles and reports the split,
 * while Cancel just drops the tracker; both then put the control back in its normal function mode.
 * tracker_ can be null after a failed restart, so the public methods that use it test for that
 * first.
 */
#include "control/window/tiles/split_operation.h"

#include <new>
#include <optional>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/split_trackers.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/cursors.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

constexpr int32_t kSplitMode = 15;
constexpr int32_t kNormalMode = 1;
// Indexed by step kind; RunKeyCommand uses kinds 0, 2 and 3, and kind 1 is open to direct callers
// of MoveBy.
constexpr int32_t kStepPixels[CSplitOperation::kStepKinds] = {2048, 64, 16, 1};
// The macro function of a confirmed split.
constexpr int32_t kMacroSplit = 332;
constexpr int32_t kConfirmCommand = 33039;
constexpr int32_t kCancelCommand = 33040;

int32_t StepPixels(int32_t kind) { return kind >= 0 && kind < CSplitOperation::kStepKinds ? kStepPixels[kind] : 0; }

// The centre of a tile's client area in the control's client coordinates.
std::optional<gfx::Point> TileCentre(const CTileChild& tile) {
    const std::optional<gfx::Rect> rect = win::GetWindowRect(tile.GetHandle());
    if (!rect) return std::nullopt;
    // Half the size is rounded down: a tile with left 100 and width 301 has its centre at 100 +
    // 150 = 250.
    return gfx::Point{rect->left + static_cast<int32_t>(rect->Width() / 2),
                      rect->top + static_cast<int32_t>(rect->Height() / 2)};
}

void PostCommand(const CVireonControl& control, uint32_t command) {
    // Posted: the command ends (and deletes) the operation once the absorber's message is done.
    static_cast<void>(win::PostMessage(control.GetWindow(), win::WM_COMMAND, command, 0));
}

}  // namespace

// The flag and the lock are set before Start is tried, so an operation that Begin gives up on must
// still run its destructor.
CSplitOperation::CSplitOperation(CVireonControl& control) : CPointModeObject(control) {
    control.SetStatusFlag(kPointModeFlag);
    control.FireEventValues(event_id::kLock, {1, 0});
}

// The tracker goes first, taking the line and its overlays off while the control is still in split
// mode. The mode test keeps a mode that has already changed, as after Determine or Cancel, from
// being overwritten.
CSplitOperation::~CSplitOperation() {
    tracker_.reset();
    if (GetControl().GetFunctionMode() == kSplitMode) static_cast<void>(GetControl().SetFunctionMode(kNormalMode));
}

CSplitOperation* CSplitOperation::Begin(CVireonControl& control, int32_t direction, CTileChild* tile) {
    auto operation = std::unique_ptr<CSplitOperation>(new (std::nothrow) CSplitOperation(control));
    // The local unique_ptr still owns the operation here, so a failed Start destroys it and the
    // control's point-mode object is left untouched.
    if (operation == nullptr || operation->Start(direction, tile) == 0) return nullptr;
    CSplitOperation* running = operation.get();
    control.SetPointModeObject(std::move(operation));
    return running;
}

// The cast also gives null when the control's point-mode object is of another kind.
CSplitOperation* CSplitOperation::Of(const CVireonControl& control) {
    return dynamic_cast<CSplitOperation*>(control.GetPointModeObject());
}

CPaneManager* CSplitOperation::Manager() const { return GetPaneManager(&GetControl()); }

int32_t CSplitOperation::Start(int32_t direction, CTileChild* tile) {
    CPaneManager* manager = Manager();
    if (manager == nullptr) return 0;
    if (tile == nullptr) tile = manager->GetActiveTile();
    if (tile == nullptr) return 0;
    std::unique_ptr<CSplitTracker> tracker;
    // Any direction but 0 builds a horizontal line, yet direction_ keeps the value as passed:
    // after a start with 5, SetDirection(1) still counts as a change and restarts the line.
    if (direction != kVerticalLine) {
        tracker = std::make_unique<CHSplitTracker>(*manager, *tile, CSplitTracker::kKeyboardMode);
    } else {
        tracker = std::make_unique<CVSplitTracker>(*manager, *tile, CSplitTracker::kKeyboardMode);
    }
    const std::optional<gfx::Point> centre = TileCentre(*tile);
    // The centre is tested first, so no overlay windows are made for a tile whose rectangle cannot
    // be read. Up to this point no member has changed.
    if (!centre || tracker->Start() == 0) return 0;
    // The line is placed while still hidden, so that it first appears at the centre.
    tracker->MoveTo(centre->x, centre->y);
    tracker_ = std::move(tracker);
    static_cast<void>(GetControl().SetFunctionMode(kSplitMode));
    if (CEditPublic* root = FindEditRoot(GetControl())) root->GetCaret().HideCaret();
    tracker_->Show();
    pressing_ = false;
    direction_ = direction;
    return 1;
}

int32_t CSplitOperation::SetDirection(int32_t direction) {
    if (direction == direction_ || tracker_ == nullptr) return 1;
    // The tile must be read before the tracker that knows it is destroyed. A tile that is gone
    // ends the change here, because Start would take null to mean the active tile.
    CTileChild* tile = tracker_->GetTile();
    tracker_.reset();  // erases the line
    return tile != nullptr ? Start(direction, tile) : 1;
}

// Values outside 1 to 3 clear both chains, so GetLink reads 0 after SetLink(7) and 3 after
// SetLink(3).
void CSplitOperation::SetLink(int32_t value) {
    linkFirst_ = value == 1 || value == 3;
    linkSecond_ = value == 2 || value == 3;
}

int32_t CSplitOperation::GetLink() const { return (linkFirst_ ? 1 : 0) + (linkSecond_ ? 2 : 0); }

void CSplitOperation::MoveBy(int32_t dx, int32_t dy, int32_t stepKind) {
    if (tracker_ == nullptr) return;
    const int32_t step = StepPixels(stepKind);
    tracker_->MoveBy(dx * step, dy * step);
    // Without this the next mouse move would pull the line back to where the pointer was left.
    if (pressing_) FollowWithMouse();
}

void CSplitOperation::FollowWithMouse() const {
    const std::optional<gfx::Point> line = win::ClientToScreen(GetControl().GetWindow(), tracker_->GetPosition());
    if (!line) return;
    // The coordinate across the line's path is kept from the present pointer, so the mouse shifts
    // along one axis. The caller must have checked tracker_.
    gfx::Point cursor = win::GetCursorPos();
    if (tracker_->GetOrientation() == CSplitTracker::kVerticalLine) {
        cursor.x = line->x;
    } else {
        cursor.y = line->y;
    }
    win::SetCursorPos(cursor);
}

void CSplitOperation::NextTile(int32_t direction) {
    CPaneManager* manager = Manager();
    if (manager == nullptr || tracker_ == nullptr) return;
    CTileChild* tile = manager->GetAdjacentTile(tracker_->GetTile(), direction);
    const std::optional<gfx::Point> centre = tile != nullptr ? TileCentre(*tile) : std::nullopt;
    // With a single tile the neighbour may be the tile itself; the line then keeps its place
    // instead of jumping to the centre.
    if (tile == nullptr || tile == tracker_->GetTile() || !centre) return;
    tracker_->SwitchTile(*tile, centre->x, centre->y);
}

void CSplitOperation::Recentre() {
    CTileChild* tile = tracker_ != nullptr ? tracker_->GetTile() : nullptr;
    // During a press the mouse decides the position, so the command is ignored.
    if (pressing_ || tile == nullptr) return;
    if (const std::optional<gfx::Point> centre = TileCentre(*tile)) tracker_->MoveTo(centre->x, centre->y);
}

void CSplitOperation::Determine() {
    CVireonControl& control = GetControl();
    if (tracker_ != nullptr) {
        // Position and tile are taken before the commit, which removes the overlays and changes
        // the layout.
        const gfx::Point at = tracker_->GetPosition();
        CTileChild* old = tracker_->GetTile();
        static_cast<void>(tracker_->EndHere());  // commits: splits the tracked tile
        CTileChild* made = tracker_->GetNewTile();
        CPaneManager* manager = Manager();
        // A cancelled or refused split leaves no new tile, so nothing is linked or recorded, but
        // the event and the mode change below still follow.
        if (made != nullptr && old != nullptr && manager != nullptr) {
            if (linkFirst_) static_cast<void>(manager->JoinChains(*old, *made, TileLinkChain::kFirst));
            if (linkSecond_) static_cast<void>(manager->JoinChains(*old, *made, TileLinkChain::kSecond));
            const bool horizontal = tracker_->GetOrientation() == CSplitTracker::kHorizontalLine;
            const std::optional<gfx::Rect> client = win::GetClientRect(control.GetWindow());
            const int64_t extent = client ? (horizontal ? client->Height() : client->Width()) : 0;
            const int64_t along = horizontal ? at.y : at.x;
            // The share is of the control's client area, not of the tile, and is rounded down: a
            // line at 300 in a width of 800 gives 30000 / 800 = 37. An unknown or zero extent
            // gives 0.
            const auto percent = static_cast<int32_t>(extent > 0 ? along * 100 / extent : 0);
            control.FireMacroRecord(kMacroSplit, {1, horizontal ? 2 : 1, percent, GetLink()});
        }
    }
    control.FireEventValues(event_id::kPointStatusChanged, {1});
    tracker_.reset();
    static_cast<void>(control.SetFunctionMode(kNormalMode));
    PlaceEditCaret();
}

void CSplitOperation::DetermineAt(CTileChild& tile, int32_t x, int32_t y) {
    if (tracker_ != nullptr) {
        const std::optional<gfx::Point> screen = win::ClientToScreen(tile.GetHandle(), {x, y});
        // Tile and control have different client origins, so the point goes by way of the screen.
        // If a conversion fails, the line stays put and the split is still carried out there.
        const std::optional<gfx::Point> at = screen ? win::ScreenToClient(GetControl().GetWindow(), *screen) : std::nullopt;
        if (at) tracker_->MoveTo(at->x, at->y);
    }
    Determine();
}

// Destroying the tracker without ending it commits nothing, and no event or macro record is sent
// from here.
void CSplitOperation::Cancel() {
    tracker_.reset();
    static_cast<void>(GetControl().SetFunctionMode(kNormalMode));
    PlaceEditCaret();
}

void CSplitOperation::PlaceEditCaret() const {
    if (CEditPublic* root = FindEditRoot(GetControl())) static_cast<void>(root->GetCaret().Reposition());
}

void CSplitOperation::OnPress(int32_t x, int32_t y) {
    CPaneManager* manager = Manager();
    CTileChild* tile = manager != nullptr ? manager->TileFromPoint(x, y) : nullptr;
    if (tracker_ == nullptr || tile == nullptr) return;
    // A press on another tile just brings the line there. pressing_ stays false, so the release
    // that follows confirms nothing and a further press is needed.
    if (tile != tracker_->GetTile()) {
        tracker_->SwitchTile(*tile, x, y);
        return;
    }
    pressing_ = true;
    tracker_->MoveTo(x, y);
}

void CSplitOperation::OnMove(int32_t x, int32_t y) {
    if (pressing_ && tracker_ != nullptr) tracker_->MoveTo(x, y);
}

void CSplitOperation::OnRelease() {
    if (!pressing_) return;
    // Cleared before posting, so mouse moves that arrive ahead of the command no longer shift the
    // line. Confirming directly would destroy the absorber window while its own message is still
    // being handled.
    pressing_ = false;
    PostCommand(GetControl(), kConfirmCommand);
}

void CSplitOperation::OnRightPress() { PostCommand(GetControl(), kCancelCommand); }

// Arrow commands give a unit direction and a step kind: 33022 is (0, -1) with kind 2, so 16 pixels
// up, and 33094 is 2048 pixels to the right. The two direction commands pass on SetDirection's
// result, which is 0 when the new line cannot be started.
int32_t CSplitOperation::RunKeyCommand(uint32_t command, int32_t /*step*/) {
    switch (command) {
        case kConfirmCommand: Determine(); return 1;
        case kCancelCommand: Cancel(); return 1;
        case 33022: MoveBy(0, -1, 2); return 1;
        case 33030: MoveBy(0, -1, 3); return 1;
        case 33023: MoveBy(0, 1, 2); return 1;
        case 33031: MoveBy(0, 1, 3); return 1;
        case 33024: MoveBy(-1, 0, 2); return 1;
        case 33028: MoveBy(-1, 0, 3); return 1;
        case 33095: MoveBy(-1, 0, 0); return 1;
        case 33025: MoveBy(1, 0, 2); return 1;
        case 33029: MoveBy(1, 0, 3); return 1;
        case 33094: MoveBy(1, 0, 0); return 1;
        case 33032: NextTile(CPaneManager::kDirectionNext); return 1;
        case 33033: NextTile(3); return 1;
        case 33036: return SetDirection(kHorizontalLine);
        case 33035: return SetDirection(kVerticalLine);
        case 33129: Recentre(); return 1;
        default: return 0;
    }
}

}  // namespace vlk
