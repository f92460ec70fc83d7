// The outline display of the panes as the editing engine asks for it: the rank display level is
// the draft settings' outline pick-out of the default view and of every tile.

#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/pane_view_site.h"

namespace vlk {

namespace {

constexpr int32_t kEveryRank = -1;
constexpr int32_t kRelayout = 1;

}  // namespace

int32_t CPaneViewSite::GetRankDisplayLevel() const {
    CPaneManager* manager = Manager();
    const CViewSettings* settings = manager != nullptr ? manager->GetDefaultViewSettings() : nullptr;
    return settings != nullptr ? settings->Draft().pickOut1 : kEveryRank;
}

void CPaneViewSite::SetRankDisplayLevel(int32_t level) {
    if (CPaneManager* manager = Manager()) SetOutlinePick(*manager, level, kRelayout);
}

void CPaneViewSite::SwitchImageToDraft() {
    CPaneManager* manager = Manager();
    if (manager != nullptr && DefaultScreenType() == kScreenImage) SetScreenType(*manager, kScreenDraft);
}

}  // namespace vlk
