// What the caret keeps about its surroundings besides its placement: the place it had for each
// text class and each tile, the host's notice of a changed present style, the ruled-line
// table's verdict on the ruled-line cursor (status flag 50) and the frame object's state that
// the mouse asks for.
#include <algorithm>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_field_flags.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

constexpr int32_t kRuledPositionFlag = 50;
// Caret modes in which the host hears of style changes: normal text, mode 4 and field editing.
constexpr int32_t kStyleReportModes[] = {1, 4, 15};
// Change bits of the present style.
constexpr uint32_t kStyleFontBit = 0x01;
constexpr uint32_t kStyleSizeBit = 0x02;
constexpr uint32_t kStyleAllBits = 0xFFFF;
constexpr uint32_t kStyleParagraphBit = 0x10;
constexpr int32_t kFrameStageMove = 2;
constexpr int32_t kFrameStageDuplicate = 5;
constexpr int32_t kFrameSubMode4 = 4;

// The place memory's mode class: 0 text caret, 1 ruled-line cursor outside caret mode 2, 2 in it.
int32_t PlaceModeClass(int32_t kind, int32_t mode) {
    if (kind != caret_kind::kRuledLine) return 0;
    return mode == caret_mode::kRuledLine ? 2 : 1;
}

}  // namespace

void CEditCaret::StorePlace() {
    const int32_t textClass = TextClassOf(layoutKey_);
    if (textClass == kUnstoredTextClass) return;
    const CPlaceRecord record{PlaceModeClass(kind_, mode_), position_.Item, position_.Line, textClass};
    const auto same = std::find_if(placeMemory_.begin(), placeMemory_.end(),
                                   [textClass](const CPlaceRecord& r) { return r.textClass == textClass; });
    if (same != placeMemory_.end()) {
        *same = record;
    } else {
        placeMemory_.push_back(record);
    }
}

void CEditCaret::TrackActiveTile() {
    const int32_t tile = root_.ViewSite().ActiveTile();
    if (tile == activeTile_) return;
    if (activeTile_ >= 0) {
        const TilePlace place{activeTile_, PlaceModeClass(kind_, mode_), position_.Item, position_.Line,
                              position_.TextId};
        const auto same = std::find_if(tilePlaces_.begin(), tilePlaces_.end(),
                                       [this](const TilePlace& p) { return p.tile == activeTile_; });
        if (same != tilePlaces_.end()) {
            *same = place;
        } else {
            tilePlaces_.push_back(place);
        }
    }
    activeTile_ = tile;
}

const CEditCaret::TilePlace* CEditCaret::FindTilePlace(int32_t tile) const {
    const auto it = std::find_if(tilePlaces_.begin(), tilePlaces_.end(),
                                 [tile](const TilePlace& p) { return p.tile == tile; });
    return it != tilePlaces_.end() ? &*it : nullptr;
}

bool CEditCaret::IsVerticalWriting() {
    if (root_.GetLayoutState().IsDraftView() || layoutKey_.Kind == 0) return false;
    return GetCursor().GetTextAccess().IsVerticalAt(layoutKey_, position_.Page, false) != 0;
}

bool CEditCaret::IsFrameStage2or5() const {
    const int32_t stage = root_.ControllerSite().FrameStage();
    return stage == kFrameStageMove || stage == kFrameStageDuplicate;
}

bool CEditCaret::IsFrameMode4() const { return root_.ControllerSite().FrameSubMode() == kFrameSubMode4; }

void CEditCaret::ReportStyleChange(const CTextAttrRecord& old, int32_t oldState) {
    if (std::find(std::begin(kStyleReportModes), std::end(kStyleReportModes), mode_) == std::end(kStyleReportModes)) {
        return;
    }
    if (presentStyleState_ == 0 && ReportUnknownTag()) return;
    // The input style tells whether the caret came into a paragraph of another style.
    const uint32_t paragraph = inputSource_ != nullptr ? inputSource_->CheckParagraphStyle() : 0;
    uint32_t changes = 0;
    if (oldState == 1 && presentStyleState_ == 1) {
        if (old.Font != presentStyle_.Font) changes |= kStyleFontBit;
        if (old.CharSize != presentStyle_.CharSize) changes |= kStyleSizeBit;
        changes |= paragraph;
    } else if (oldState == 0 && presentStyleState_ == 0) {
        changes = paragraph;
    } else if (oldState != presentStyleState_) {
        changes = paragraph != 0 ? kStyleAllBits : kStyleAllBits & ~kStyleParagraphBit;
    }
    if (changes != 0) GetControl().FirePresentStyleChanged(changes);
}

void CEditCaret::UpdateRuledPositionFlag() {
    if (kind_ != caret_kind::kRuledLine || mode_ != caret_mode::kRuledLine) return;
    if (const std::optional<bool> accepted = root_.ControllerSite().RuledTableAcceptsPosition(position_))
        SetStatusFlagTo(GetControl(), kRuledPositionFlag, !*accepted);
}

}  // namespace vlk
