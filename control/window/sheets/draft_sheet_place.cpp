// The draft text sheets' places over a rebuild of the tile's panes. The main-text sheet: when
// its window goes while the tile stays in the draft view, the tile's reading memo takes the line
// at the window's top, how far into that line the window starts (per cent of the line's height)
// and whether the caret was in view; a main-text sheet made while the tile restores positions
// scrolls back there. The footnote sheet: made, it shows the caret's footnote line at its top;
// going, it cancels the caret's range in the footnotes and leaves the tile's active sheet to
// the main text.

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/scroll_into_view.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The main text's lines, laid out up to their end mark; null without any.
CALineServices* MainLines(CALayoutManager* layout) {
    CAAreaLayout* area = layout != nullptr ? layout->GetMainArea() : nullptr;
    return area != nullptr && area->Lines().EndMarkIndex() > 0 ? &area->Lines() : nullptr;
}

// The text id of the footnotes, the text the footnote sheet shows.
constexpr int32_t kFootnoteText = 1;

}  // namespace

void CADSheetBase::ShowCaretFootnoteLine() {
    const CEditCaret* caret = SheetEditCaret(*this);
    CALayoutManager* layout = GetLayoutManager();
    CAAreaLayout* notes = layout != nullptr ? layout->GetAreaLayoutById(kFootnoteText) : nullptr;
    plat::gfx::Rect client;
    if (caret == nullptr || notes == nullptr || caret->GetTextId() != kFootnoteText || !ClientAreaLogical(client)) return;
    const int32_t line = caret->GetParaIndex();
    if (line < 0 || line >= notes->Lines().EndMarkIndex()) return;
    const int32_t top = notes->LinesAt(line).GetLineDraftY(line);
    plat::gfx::Point device;
    if (top == client.top || LogicalToDevicePoint({0, top}, device) == 0) return;
    ScrollToSynced(GetOrigin().x, device.y, 0, 1);
}

void CADSheetBase::LeaveFootnotes() {
    if (CEditCaret* caret = SheetEditCaret(*this); caret != nullptr && caret->GetTextId() == kFootnoteText) {
        static_cast<void>(caret->CancelRange(CEditCaret::kCancelListed, 0));
    }
    CTileChild* tile = GetTile();
    if (tile != nullptr && tile->GetActiveSheetId() == GetId()) static_cast<void>(MakePaneCurrent({kKindMainText, 0}));
}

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
