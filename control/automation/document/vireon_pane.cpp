// The pane object's name, its view settings and the display members over them (see
// vireon_pane.h).

#include "control/automation/document/vireon_pane.h"

#include <algorithm>
#include <new>
#include <optional>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/footnote_pane_record.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Where a display flag is read (and so which blocks a put writes).
constexpr bool kCurrentBlock = false;
constexpr bool kImageBlock = true;

constexpr uint32_t kMarkKeisenDisplay = 0x4000;
constexpr int32_t kKeisenShown = 1;
constexpr int32_t kKeisenHidden = 2;
// The image block's marker of a print image left from the print screen type.
constexpr int32_t kScreenTypeMarker = 1;
constexpr int32_t kFootnoteAreaMax = 100;
// PutFootnoteArea opens the area only while both pick-out fields hold this value.
constexpr int32_t kNoPick = -1;

// One counter serves all panes, so the numbering does not restart for another control.
int32_t g_lastPaneNumber = 0;

// The height the footnote area is measured against: the active tile's draft text column, from
// the top of its main-text sheet to the bottom of its footnote sheet (of the main-text sheet
// while no footnotes show). The column keeps its height as the area takes part of it, so that a
// read gives back what a put set. Nothing without a main-text sheet.
std::optional<int32_t> FootnoteReferenceHeight(const CVireonControl& control) {
    const CPaneManager* manager = GetPaneManager(&control);
    const CTileChild* active = manager != nullptr ? manager->GetActiveTile() : nullptr;
    if (active == nullptr) return std::nullopt;
    const plat::win::WindowHandle main = plat::win::GetDlgItem(active->GetHandle(), kPaneDraftMain);
    const std::optional<plat::gfx::Rect> text = main != 0 ? plat::win::GetWindowRect(main) : std::nullopt;
    if (!text) return std::nullopt;
    // Worked in 64 bits, so that the subtraction of two window coordinates cannot overflow. With a
    // main-text sheet from 100 to 500 and visible footnotes down to 700, the height is 700 - 100 =
    // 600.
    int64_t bottom = text->bottom;
    const plat::win::WindowHandle notes = plat::win::GetDlgItem(active->GetHandle(), kPaneDraftFootnote);
    const std::optional<plat::gfx::Rect> area =
        notes != 0 && plat::win::IsWindowVisible(notes) ? plat::win::GetWindowRect(notes) : std::nullopt;
    if (area) bottom = std::max<int64_t>(bottom, area->bottom);
    const int64_t height = bottom - text->top;
    // Both callers rely on a reference above zero: GetFootnoteArea divides by it.
    if (height <= 0) return std::nullopt;
    return plat::SaturateInt32(height);
}

}  // namespace

// The pane keeps the tile's window handle, not a pointer, and looks the tile up again whenever it
// is needed.
CVireonPane::CVireonPane(CVireonControl& control, plat::win::WindowHandle tile)
    : control_(control), live_(control), tileWindow_(tile), name_(MakePaneName()) {}

std::u16string CVireonPane::MakePaneName() {
    // After INT32_MAX the count goes back to 1, which avoids signed overflow; the first name is
    // Pane1.
    g_lastPaneNumber = g_lastPaneNumber == INT32_MAX ? 1 : g_lastPaneNumber + 1;
    const std::string digits = std::to_string(g_lastPaneNumber);
    std::u16string name = u"Pane";
    name.append(digits.begin(), digits.end());
    return name;
}

// Null means no pane manager, a zero handle or no tile found for the handle. Callers that cannot
// go on without a tile use RequireTile.
CTileChild* CVireonPane::GetTile() const {
    const CPaneManager* manager = GetPaneManager(&control_);
    return manager != nullptr && tileWindow_ != 0 ? manager->FindTile(tileWindow_) : nullptr;
}

CTileChild& CVireonPane::RequireTile() const {
    CTileChild* tile = GetTile();
    // The dereference below depends on RaiseMacroError not returning. A tile without view settings
    // is refused as well, so CopySettings can dereference them without a test of its own.
    if (tile == nullptr || GetTileViewSettings(tile) == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return *tile;
}

// Returns a copy, so edits to it reach the tile only through ApplySettings. The puts below follow
// that pattern: copy, change, apply.
CViewSettings CVireonPane::CopySettings() const { return *GetTileViewSettings(&RequireTile()); }

void CVireonPane::ApplySettings(const CViewSettings& settings) const {
    // A return of 0 is raised to the macro as out of memory.
    if (SetTileViewSettings(&RequireTile(), settings) == 0) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
}

void CVireonPane::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    // Without an application object the result is left untouched. The added reference belongs to
    // the result, since the local pointer releases its own on return.
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CVireonPane::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control_.GetKeltoObject()) parent->MakeSelfValue(result);
}

void CVireonPane::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetString(kelto::CMacroString::ConstructFromWide(name_.c_str()));
}

void CVireonPane::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    try {
        // If the allocation fails, the old name stays as it was, and the exception becomes a macro
        // error instead of escaping into the caller.
        name_.assign(name.GetChars(), name.GetLength());
    } catch (const std::bad_alloc&) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    }
}

void CVireonPane::GetFlag(uint32_t bit, bool imageBlock, kelto::CMacroValue& result) const {
    const CViewSettings settings = CopySettings();
    // The block read here has to match the targets PutFlag writes, or a get would not show what a
    // put had set.
    const uint32_t marks = imageBlock ? settings.Image().markFlags : settings.Current().markFlags;
    result.SetBool((marks & bit) != 0 ? 1 : 0);
}

void CVireonPane::PutFlag(void (CViewSettings::*setter)(int32_t, int32_t), bool imageBlock,
                          const kelto::CMacroArgs& args) const {
    // The setter is a member pointer, so one body serves every display flag. An image-block flag
    // goes to the draft and image targets by two calls, any other flag to all targets by one.
    const int32_t on = args.GetItem(0)->ToBool() ? 1 : 0;
    CViewSettings settings = CopySettings();
    if (imageBlock) {
        (settings.*setter)(on, kTargetDraft);
        (settings.*setter)(on, kTargetImage);
    } else {
        (settings.*setter)(on, kTargetAll);
    }
    ApplySettings(settings);
}

// Each entry of the included list expands to one getter and one setter. Both take the same block
// argument, which keeps the place read and the places written in step.
#define PANE_DISPLAY_FLAG(name, setter, bit, block)                                           \
    void CVireonPane::GetDisplay##name(kelto::CMacroArgs&, kelto::CMacroValue& result) {      \
        GetFlag(bit, block, result);                                                          \
    }                                                                                         \
    void CVireonPane::PutDisplay##name(kelto::CMacroArgs& args, kelto::CMacroValue&) {        \
        PutFlag(&CViewSettings::setter, block, args);                                         \
    }
#include "control/automation/document/pane_display_flags.def"
#undef PANE_DISPLAY_FLAG

void CVireonPane::GetKeisenDisplayType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const bool shown = (CopySettings().Image().markFlags & kMarkKeisenDisplay) != 0;
    result.SetLong(shown ? kKeisenShown : kKeisenHidden);
}

void CVireonPane::PutKeisenDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t type = args.GetItem(0)->ToLong();
    CViewSettings settings = CopySettings();
    // The settings are copied before this test, so a pane without a tile raises an error even for
    // a type that would be ignored.
    if (type != kKeisenShown && type != kKeisenHidden) return;
    const int32_t on = type == kKeisenShown ? 1 : 0;
    settings.SetKeisenDisplayType(on, kTargetDraft);
    settings.SetKeisenDisplayType(on, kTargetImage);
    ApplySettings(settings);
}

void CVireonPane::GetScreenType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Macros count screen types from 1, the settings from 0; PutScreenType subtracts the same 1.
    result.SetLong(CopySettings().GetScreenType() + 1);
}

void CVireonPane::PutScreenType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t type = args.GetItem(0)->ToLong();
    CViewSettings settings = CopySettings();
    // Compares in the macro's numbering, hence the + 1 on each constant.
    const bool toDraftOrImage = type == kScreenDraft + 1 || type == kScreenImage + 1;
    if (settings.GetScreenType() == kScreenPrint) {
        // Out of the print screen type, the image block remembers where it came from.
        if (!toDraftOrImage) return;
        // The print type is the image type with print preview on, so leaving it means switching
        // the preview off as well as setting the new type.
        settings.SetPrintPreview(0);
        settings.SetScreenType(type - 1);
        settings.SetScreenTypeFlag(kScreenTypeMarker, kTargetImage);
    } else if (toDraftOrImage) {
        settings.SetScreenType(type - 1);
    } else if (type == kScreenPrint + 1) {
        // The print image with the page view on.
        settings.SetPrintPreview(1);
        settings.SetScreenType(kScreenImage);
        // Entering the print type clears the marker that leaving it sets.
        settings.SetScreenTypeFlag(0, kTargetImage);
    } else {
        return;
    }
    ApplySettings(settings);
}

void CVireonPane::GetFootnoteArea(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CViewSettings settings = CopySettings();
    const std::optional<int32_t> reference = FootnoteReferenceHeight(control_);
    // With no height to measure against, the result stays unset rather than reading as 0.
    if (!reference) return;
    const int64_t height = settings.Draft().footnotePaneHeight;
    // Rounds up because the put rounds down. At a reference of 333, a put of 50 stores 166, and
    // the read gives (16600 + 332) / 333 = 50, where plain division would give 49.
    result.SetShort(static_cast<int16_t>(
        std::clamp<int64_t>((height * 100 + *reference - 1) / *reference, INT16_MIN, INT16_MAX)));
}

void CVireonPane::PutFootnoteArea(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Values above 100 count as 100, and zero or negative ones as 0, which removes the area.
    int32_t percent = std::min<int32_t>(args.GetItem(0)->ToShort(), kFootnoteAreaMax);
    if (percent < 1) percent = 0;
    CTileChild& tile = RequireTile();
    CViewSettings settings = CopySettings();
    CDraftSettings& draft = settings.Draft();
    // Saved before either branch overwrites it, because the undo record needs the earlier height.
    const int32_t oldHeight = draft.footnotePaneHeight;
    // Stays empty when the area can be neither removed nor shown; the settings are then applied
    // unchanged and no undo record is added.
    std::optional<FootnotePaneChange> change;
    if (percent == 0) {
        // Removal needs no reference height and ignores outline and pick-out state, so it works
        // even when showing would be refused.
        draft.SetDraftFlag(kDraftFootnotePane, 0);
        draft.footnotePaneHeight = 0;
        change = FootnotePaneChange::kRemoved;
    } else if (const std::optional<int32_t> reference = FootnoteReferenceHeight(control_);
               reference && draft.pickOut1 == kNoPick && draft.pickOut2 == kNoPick &&
               (draft.pickOutFlag & kPickOutSummaryBit) == 0) {
        // Neither an outline nor picked-out contents: the footnotes are laid out for the area.
        if (CPaneManager* manager = GetPaneManager(&control_)) RelayoutDocument(*manager, 0);
        // The product is formed in 64 bits, since a large reference times 100 could overflow 32.
        // The quotient fits again because percent is at most 100.
        draft.footnotePaneHeight = static_cast<int32_t>(int64_t{percent} * *reference / 100);
        draft.SetDraftFlag(kDraftFootnotePane, 1);
        change = FootnotePaneChange::kShown;
    }
    const plat::win::WindowHandle tileWindow = tile.GetHandle();
    ApplySettings(settings);
    // The caret is left alone while the settings say painting is suspended.
    if (!settings.IsPaintSuspended()) {
        if (CEditPublic* root = FindEditRoot(control_)) static_cast<void>(root->GetCaret().RefreshCaret());
    }
    // The record names the tile changed, so that an undo puts back this pane's area.
    CUndoJournal* journal = control_.GetUndoJournal();
    if (change && journal != nullptr) {
        AddFootnotePaneRecord(*journal, {tileWindow, static_cast<int32_t>(*change), oldHeight});
    }
}

void CVireonPane::GetKeisenWidthRate(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CopySettings().Print().keisenWidthRate);
}

void CVireonPane::PutKeisenWidthRate(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t rate = args.GetItem(0)->ToLong();
    // Called only for the error it raises when the pane has no usable tile. The rate itself goes
    // through the pane manager, not through this pane's copied settings.
    RequireTile();
    if (CPaneManager* manager = GetPaneManager(&control_)) SetKeisenWidthRate(*manager, rate);
}

}  // namespace vlk
