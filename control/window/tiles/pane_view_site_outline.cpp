// The outline display of the panes as the editing engine asks for it: the rank display level is
// the draft settings' outline pick-out of the default view and of every tile; an outline display
// starts with the active tile's footnote pane closed.

#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/pane_view_site.h"
#include "control/window/tiles/tile_child.h"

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

void CPaneViewSite::ResetViewOptionBits() {
    CPaneManager* manager = Manager();
    CTileChild* tile = manager != nullptr ? manager->GetActiveTile() : nullptr;
    const CViewSettings* current = GetTileViewSettings(tile);
    if (current == nullptr) return;
    const CDraftSettings& shown = current->Draft();
    if (shown.footnotePaneHeight == 0 && (shown.draftFlags & kDraftFootnotePane) == 0) return;
    CViewSettings settings = *current;
    settings.Draft().footnotePaneHeight = 0;
    settings.Draft().SetDraftFlag(kDraftFootnotePane, 0);
    static_cast<void>(SetTileViewSettings(tile, settings));
}

void CPaneViewSite::SwitchImageToDraft() {
    CPaneManager* manager = Manager();
    if (manager != nullptr && DefaultScreenType() == kScreenImage) SetScreenType(*manager, kScreenDraft);
}

}  // namespace vlk
