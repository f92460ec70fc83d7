/*
 * Keeps one caret record in step with the active tile and converts its document position to window
 * and screen coordinates. Most operations go from the active tile to its active sheet and do
 * nothing, or return a neutral value, when either is absent. Scrolling and caret placement all end
 * in ScrollRectIntoView, which writes the record; scrollMode_ is changed around some of those
 * calls and must be put back afterwards. While customCaret_ is set it stands in for the window
 * caret, so the moment it is attached or detached decides which caret a Show or Hide reaches.
 */
#include "control/window/tiles/active_tile_info.h"

#include <algorithm>
#include <new>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/custom_caret.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The side of the area a restored caret brings into view.
constexpr int32_t kRestoreViewSize = 352;
// How far the band that BringRectIntoView makes stays in from each window edge.
constexpr int32_t kBandInset = 500;
// The scrolling mode under which a scroll into view only records the caret point.
constexpr int32_t kRecordOnlyScrollMode = 3;

// The owner is not among the copied fields; the target got its own when it was constructed. A
// field added to CSheetCaret must be added here too, or history entries will lack it.
void CopyCaretFields(const CSheetCaret& from, CSheetCaret& to) {
    to.shape = from.shape;
    to.docX = from.docX;
    to.docY = from.docY;
    to.created = from.created;
    to.shown = from.shown;
    to.reqWidth = from.reqWidth;
    to.reqHeight = from.reqHeight;
    to.devWidth = from.devWidth;
    to.devHeight = from.devHeight;
    to.devX = from.devX;
    to.devY = from.devY;
    to.vScrollDir = from.vScrollDir;
    to.hScrollDir = from.hScrollDir;
    to.lastPage = from.lastPage;
}

}  // namespace

CActiveTileInfo::CActiveTileInfo() : caret_(std::make_unique<CSheetCaret>(*this)) {}

CActiveTileInfo::~CActiveTileInfo() {
    if (caret_->shown != 0) caret_->Hide();
}

void CActiveTileInfo::ForgetTile(const CTileChild* tile) {
    // The tile is not owned, so a destroyed tile must be dropped here or activeTile_ would dangle.
    // The caret record itself keeps its values.
    if (tile != nullptr && tile == activeTile_) activeTile_ = nullptr;
}

void CActiveTileInfo::SwitchToTile(CTileChild* tile) {
    // Read before Destroy, so that the decision to make the caret again rests on its state in the
    // old tile.
    const bool made = caret_->created != 0;
    caret_->Destroy();
    activeTile_ = tile;
    // A tile without a sheet keeps the record's shape for its next Refresh.
    if (made) static_cast<void>(caret_->SetShape(caret_->shape, caret_->reqWidth, caret_->reqHeight));
}

void CActiveTileInfo::RestoreCaret(const CSheetCaret& saved) {
    const int32_t mode = scrollMode_;
    scrollMode_ = kRecordOnlyScrollMode;
    ScrollRectIntoView(saved.docX, saved.docY, kRestoreViewSize, kRestoreViewSize, nullptr);
    // The previous mode returns before Show, so the record-only mode covers nothing but the
    // placement.
    scrollMode_ = mode;
    if (saved.shown != 0) caret_->Show();
}

CSheetCaret* CActiveTileInfo::PushHistory() {
    try {
        // If the allocation fails, the history is left as it was. The returned pointer stays owned
        // by the history and holds until that entry is popped: growth of the vector moves the
        // owning pointers, not the records.
        history_.push_back(std::make_unique<CSheetCaret>(*this));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CopyCaretFields(*caret_, *history_.back());
    return history_.back().get();
}

void CActiveTileInfo::PopHistory() {
    if (!history_.empty()) history_.pop_back();
}

void CActiveTileInfo::ClearCaretExtras() {
    caret_->vScrollDir = CSheetCaret::kScrollNone;
    caret_->hScrollDir = CSheetCaret::kScrollNone;
}

bool CActiveTileInfo::IsCaretShown() const { return caret_->shown != 0; }

plat::gfx::Point CActiveTileInfo::GetCaretScreenPoint() const {
    CTileSheet* sheet = activeTile_ != nullptr ? activeTile_->GetActiveSheet() : nullptr;
    if (sheet == nullptr) return {0, 0};
    DrawHint hint;
    sheet->GetCurrentPage(hint);
    plat::gfx::Point client;
    // Converted afresh from the document position instead of using devX and devY, so the answer
    // follows the sheet's present scroll position. A result of 0 means the conversion failed.
    if (sheet->PageToDevicePoint(&hint, caret_->docX, caret_->docY, client) == 0) return {0, 0};
    return plat::win::ClientToScreen(sheet->GetHandle(), client).value_or(plat::gfx::Point{0, 0});
}

void CActiveTileInfo::BringRectIntoView(int32_t x, int32_t y, int32_t width, int32_t height) {
    CTileSheet* sheet = activeTile_ != nullptr ? activeTile_->GetActiveSheet() : nullptr;
    if (sheet == nullptr) return;
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(sheet->GetHandle());
    if (!client) return;
    DrawHint hint;
    sheet->GetCurrentPage(hint);
    plat::gfx::Point first;
    plat::gfx::Point second;
    const bool converted = sheet->PageToDevicePoint(&hint, x, y, first) != 0 &&
                           sheet->PageToDevicePoint(&hint, x + width, y + height, second) != 0;
    const auto inside = [&](plat::gfx::Point p) {
        return client->left <= p.x && p.x <= client->right && client->top <= p.y && p.y <= client->bottom;
    };
    // With no usable device points, or with both corners already visible, the rectangle is passed
    // on unchanged. The band is for a corner known to be outside.
    if (!converted || (inside(first) && inside(second))) {
        ScrollRectIntoView(x, y, width, height, nullptr);
        return;
    }
    // A band across the window centred on the caret, in document units of the visible area.
    const plat::gfx::Size extent = sheet->GetClientExtent();
    CVireViewPacket* packet = activeTile_->GetViewPacket();
    CEditPublic* root = packet != nullptr ? packet->GetEditRoot() : nullptr;
    const bool vertical = root != nullptr && root->GetCaret().IsVerticalWriting();
    const int32_t half = (vertical ? extent.width : extent.height) / 2;
    // With an extent of 3000, half is 1500 and the band is 2 * (1500 - 500) = 2000 long, starting
    // 1000 before the caret and ending 1000 after it. An extent of 1000 or less gives length 0;
    // ScrollRectIntoView then finds the caret outside the empty band and falls back to a rectangle
    // at the caret.
    const int32_t bandLength = std::max(0, 2 * (half - kBandInset));
    if (vertical) {
        const plat::gfx::Point origin{x - half + kBandInset, y};
        ScrollRectIntoView(x, y, bandLength, height, &origin);
    } else {
        const plat::gfx::Point origin{x, y - half + kBandInset};
        ScrollRectIntoView(x, y, width, bandLength, &origin);
    }
}

int32_t CActiveTileInfo::CreateCustomCaret(CVireonControl* control) {
    if (customCaret_ || activeTile_ == nullptr) return 0;
    CTileSheet* sheet = activeTile_->GetActiveSheet();
    const bool wasShown = caret_->shown != 0;
    if (wasShown) caret_->Hide();
    auto caret = std::unique_ptr<CCustomCaret>(new (std::nothrow) CCustomCaret());
    if (!caret) return 0;
    if (control != nullptr && control->GetWindow() != 0) {
        // Without its timer the caret still shows; it only does not blink.
        static_cast<void>(caret->StartBlink(control->GetWindow(), kCustomCaretTimer));
    }
    caret->SetSheet(sheet != nullptr ? sheet->GetHandle() : 0);
    caret->SetSize(caret_->devWidth, caret_->devHeight);
    caret->SetPosition(caret_->devX, caret_->devY);
    // Attached after the window caret was hidden and before Show, so that Hide acts on the window
    // caret and Show on the custom one.
    customCaret_ = std::move(caret);
    if (wasShown) caret_->Show();
    return 1;
}

void CActiveTileInfo::DestroyCustomCaret() {
    // Detached first, so that the caret code below works on the window caret again; the
    // custom caret is stopped and deleted on every way out.
    const std::unique_ptr<CCustomCaret> caret = std::move(customCaret_);
    if (!caret) return;
    // Must be read before the flag is cleared two lines below, or the final Show would never run.
    const bool wasShown = caret_->shown != 0;
    caret->Hide();
    caret_->shown = 0;
    static_cast<void>(RecreateCaret());  // nothing to recreate without an active sheet
    if (wasShown) caret_->Show();
}

void CActiveTileInfo::ToggleCustomCaret() {
    // The visibility test keeps a timer tick from making a hidden custom caret appear.
    if (customCaret_ && customCaret_->IsVisible()) customCaret_->Toggle();
}

}  // namespace vlk
