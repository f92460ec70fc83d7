// The controller's answers about the panes, the frame unit and the mouse states of the sheets.

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_split_wnd.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The control's command that switches the panes to the print-image screen type.
constexpr int32_t kSwitchToImageViewCommand = 2042;

}  // namespace

bool CEditController::IsFrameObjectActive() const {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    return unit != nullptr && unit->GetStage() >= CFrameUnit::kMove;
}

int32_t CEditController::FrameObjectState() const {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    return unit != nullptr ? unit->GetStage() : 0;
}

void CEditController::CancelSheetMouseStates() {
    root_.GetMouse().CancelAllDrags();
}

void CEditController::RunPaneManagerCommand(int32_t command) {
    if (command != kSwitchToImageViewCommand) return;
    if (CPaneManager* manager = GetPaneManager(&root_.GetControl())) manager->SwitchToImageView();
}

void CEditController::EndPaneOperation(bool finish) {
    // A split box or resize bar being dragged ends, committing its line when finished.
    CPaneManager* manager = GetPaneManager(&root_.GetControl());
    if (CTileSplitWnd* split = manager != nullptr ? manager->GetTrackingSplit() : nullptr) split->EndDrag(finish);
}

int32_t CEditController::ToggleOleFrameDisplay(int32_t& value1, int32_t& value2) {
    constexpr uint32_t kShownBit = 0x1;
    CPaneManager* manager = GetPaneManager(&root_.GetControl());
    CTileChild* tile = manager != nullptr ? manager->GetActiveTile() : nullptr;
    const CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    if (packet == nullptr || packet->GetViewSettings() == nullptr) return 0;
    try {
        CViewSettings settings(*packet->GetViewSettings());
        CFrameDisplayRecord* record = settings.GetOleFrameFlags(kTargetCurrent);
        if (record == nullptr) return 0;
        record->flags ^= kShownBit;
        if (manager->ApplySettingsToTile(tile, &settings) == 0) return 0;
        value1 = (record->flags & kShownBit) != 0 ? 1 : 0;
        value2 = kTargetCurrent;
        return 1;
    } catch (const plat::CException&) {
        return 0;  // the copy of the settings could not be made; the tile keeps its own
    }
}

}  // namespace vlk
