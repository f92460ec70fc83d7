// The main-text sheet of the draft view keeps its place over a rebuild of the tile's panes: when
// its window goes while the tile stays in the draft view, the tile's reading memo takes the line
// at the window's top, how far into that line the window starts (per cent of the line's height)
// and whether the caret was in view; a main-text sheet made while the tile restores positions
// scrolls back there.

#include <algorithm>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The main text's lines, laid out up to their end mark; null without any.
CALineServices* MainLines(CALayoutManager* layout) {
    CAAreaLayout* area = layout != nullptr ? layout->GetMainArea() : nullptr;
    return area != nullptr && area->Lines().EndMarkIndex() > 0 ? &area->Lines() : nullptr;
}

}  // namespace

bool CADSheetBase::KeepsReadingPlace() const {
    const CTileChild* tile = GetTile();
    const CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    const CViewSettings* settings = packet != nullptr ? packet->GetViewSettings() : nullptr;
    return settings != nullptr && GetPaneKind() == kKindMainText && tile->GetRestorePosition() &&
           settings->GetScreenType() == kScreenDraft;
}

void CADSheetBase::RememberReadingPlace() {
    CALineServices* lines = MainLines(GetLayoutManager());
    plat::gfx::Rect client;
    if (!KeepsReadingPlace() || lines == nullptr || !ClientAreaLogical(client)) return;
    const int32_t line = std::clamp(lines->FindLineAtDraftY(client.top, 0), 0, lines->EndMarkIndex() - 1);
    const int64_t top = lines->GetLineDraftY(line);
    const int64_t height = lines->GetLineDraftAdvance(line);
    TileReadingMemo& memo = GetTile()->GetReadingMemo();
    memo.page = line;
    memo.flowPercent = height > 0 ? plat::SaturateInt32(std::clamp<int64_t>(client.top - top, 0, height) * 100 / height) : 0;
    memo.viewValue = IsCaretVisible() ? 1 : 0;
}

void CADSheetBase::RestoreReadingPlace() {
    CALineServices* lines = MainLines(GetLayoutManager());
    if (!KeepsReadingPlace() || lines == nullptr) return;
    const TileReadingMemo& memo = GetTile()->GetReadingMemo();
    const int32_t line = std::clamp(memo.page, 0, lines->EndMarkIndex() - 1);
    const int64_t top = int64_t{lines->GetLineDraftY(line)} + int64_t{lines->GetLineDraftAdvance(line)} * memo.flowPercent / 100;
    plat::gfx::Point device;
    if (LogicalToDevicePoint({0, plat::SaturateInt32(top)}, device) == 0) return;
    ScrollToSynced(0, device.y, 0, 1);
}

}  // namespace vlk
