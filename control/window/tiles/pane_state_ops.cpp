/*
 * Changes one view setting on a pane manager's default packet and on all its tiles, without
 * editing a packet in place. An operation object carries the new value: Run visits the default and
 * then each tile, copies the settings of a target that lacks the value, and applies the copy
 * through a clone of that target's packet. The setter functions wrap such operations, and some
 * then lay the document out again or update the control's flags. Merge records take the same path
 * once the document's list has moved.
 */
#include "control/window/tiles/pane_state_ops.h"

#include <memory>
#include <new>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/links/merge_item_list.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/print/document_printer.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/view_state_flags.h"
#include "platform/base/exceptions.h"

namespace vlk {
namespace {

// Puts the settings into a clone of `packet` and hands the clone to `apply`; 0 when the packet
// is missing or of another class, or cloning or applying failed.
template <class Apply>
int32_t ApplySettingsThroughClone(const CTilePacket* packet, const CViewSettings& settings, Apply apply) {
    // A cast of a null pointer gives null, so this one test covers both a missing packet and one
    // of another class, before anything is cloned.
    if (dynamic_cast<const CVireViewPacket*>(packet) == nullptr) return 0;
    try {
        std::unique_ptr<CTilePacket> clone = packet->Clone();
        auto* viewClone = dynamic_cast<CVireViewPacket*>(clone.get());
        if (viewClone == nullptr) return 0;
        viewClone->SetViewSettings(settings);
        // `apply` gets a reference that is valid only during the call, as the clone is freed when
        // this block ends. Its own result is not looked at: 1 means that nothing threw.
        apply(*viewClone);
        return 1;
    } catch (const plat::CException&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Copies `settings` when they lack the operation's value, sets it in the copy and applies it.
template <class Apply>
void ApplyWhenUnset(const CPaneStateOp& op, const CViewSettings* settings, Apply apply) {
    // A target that already has the value is left alone, which spares it a new packet.
    if (settings == nullptr || op.IsSet(*settings)) return;
    try {
        CViewSettings copy(*settings);
        op.Set(copy);
        // The result is dropped on purpose, so that one target that cannot take the settings does
        // not keep Run from the others.
        static_cast<void>(apply(copy));
    } catch (const std::bad_alloc&) {
        // The target is skipped.
    }
}

// `value` counts as yes or no, not as a number: with word 6 and bit 4, both 1 and 2 compare equal,
// and 0 does not.
bool BitEquals(uint32_t word, uint32_t bit, int32_t value) { return ((word & bit) != 0) == (value != 0); }

// Runs the operation and tells whether `probe` of the default settings changed.
template <class Probe>
bool RunChangesDefault(CPaneStateOp& op, Probe probe) {
    const CViewSettings* before = op.GetManager().GetDefaultViewSettings();
    // The probed value is copied before Run, because Run may replace the packet that `before`
    // points into. Without a default an empty value stands in, and hadDefault keeps it from being
    // compared.
    const auto old = before != nullptr ? probe(*before) : decltype(probe(*before)){};
    const bool hadDefault = before != nullptr;
    op.Run();
    const CViewSettings* after = op.GetManager().GetDefaultViewSettings();
    // Only the default is judged. If it holds 2 already and one tile holds 1, setting 2 changes
    // the tile and still returns false.
    if (after == nullptr) return false;
    return !hadDefault || probe(*after) != old;
}

// The document's merge list, made when missing; null without one.
CMergeItemList* MergeItemsOf(CVireonControl* control) {
    CDocumentModel* model = control != nullptr ? GetDocumentModel(*control) : nullptr;
    return model != nullptr ? model->GetMergeItems(1) : nullptr;
}

// Shows a merge record number in every pane; nothing while the document's page loop prints
// (it steps the records of a merge print).
void ShowMergeRecord(CPaneManager& manager, int32_t number) {
    CVireonControl* control = manager.GetControl();
    // A printer object alone does not stop the change; it must also be printing. The callers have
    // moved the list by then, so only the panes stay behind.
    if (control != nullptr && control->GetPrinting() != nullptr &&
        static_cast<const CDocumentPrinter*>(control->GetPrinting())->IsPrinting() != 0) {
        return;
    }
    CMergeRecordOp op(manager, number);
    op.Run();
}

void UpdateControlFlags(CPaneManager& manager) {
    if (manager.GetControl() != nullptr) UpdateViewStateFlags(*manager.GetControl());
}

}  // namespace

int32_t SetDefaultViewSettings(CPaneManager* manager, const CViewSettings& settings) {
    if (manager == nullptr) return 0;
    // Cloning the default packet carries over whatever it holds besides the view settings.
    return ApplySettingsThroughClone(manager->GetDefaultPacket(), settings, [manager](const CTilePacket& clone) {
        manager->ApplyViewPacket(clone, CPaneManager::kTargetDefault);
    });
}

int32_t SetTileViewSettings(CTileChild* tile, const CViewSettings& settings) {
    if (tile == nullptr) return 0;
    // While a CPaneStateKeeper holds the tile, applied packets are deferred, so 1 does not promise
    // that the tile shows the settings yet.
    return ApplySettingsThroughClone(&tile->GetPacket(), settings,
                                     [tile](const CTilePacket& clone) { tile->ApplyViewPacket(clone); });
}

void CPaneStateOp::ApplyToDefault() {
    ApplyWhenUnset(*this, manager_.GetDefaultViewSettings(),
                   [this](const CViewSettings& copy) { return SetDefaultViewSettings(&manager_, copy); });
}

void CPaneStateOp::ApplyToTile(CTileChild& tile) {
    // The settings are looked up by the tile's window; a tile for which none are found is skipped.
    ApplyWhenUnset(*this, GetTileViewSettings(tile.GetHandle()),
                   [&tile](const CViewSettings& copy) { return SetTileViewSettings(&tile, copy); });
}

void CPaneStateOp::Run() {
    // The default is changed even when there are no tiles. CreateTile without a source copies the
    // default packet, so a first tile made later starts with the value too.
    ApplyToDefault();
    for (CTileChild* tile = manager_.GetFirstTile(); tile != nullptr; tile = manager_.GetNextTile(tile)) {
        ApplyToTile(*tile);
    }
}

// Each operation pairs IsSet with Set, and the two must agree: if IsSet stayed false after Set,
// every Run would apply a fresh packet to every target.
bool CCommentLineOp::IsSet(const CViewSettings& settings) const {
    return BitEquals(settings.Draft().markFlags, kMarkCommentLine, GetValue());
}
void CCommentLineOp::Set(CViewSettings& settings) const { settings.SetCommentLine(GetValue(), kTargetDraft); }

bool CPageDivideLineOp::IsSet(const CViewSettings& settings) const {
    return BitEquals(settings.Draft().draftFlags, kDraftPageDivideLine, GetValue());
}
void CPageDivideLineOp::Set(CViewSettings& settings) const {
    settings.Draft().SetDraftFlag(kDraftPageDivideLine, GetValue());
}

// Only the type is compared, so a target that already has it keeps its print preview flag as it
// is.
bool CScreenTypeOp::IsSet(const CViewSettings& settings) const { return settings.GetScreenType() == GetValue(); }
void CScreenTypeOp::Set(CViewSettings& settings) const {
    settings.SetScreenType(GetValue());
    // Preview follows the type: kScreenPrint turns it on and every other type turns it off.
    settings.SetPrintPreview(GetValue() == kScreenPrint ? 1 : 0);
}

bool CMergeRecordOp::IsSet(const CViewSettings& settings) const { return settings.Aux().value == GetValue(); }
void CMergeRecordOp::Set(CViewSettings& settings) const { settings.Aux().value = GetValue(); }

bool COutlinePickOp::IsSet(const CViewSettings& settings) const { return settings.Draft().pickOut1 == GetValue(); }
void COutlinePickOp::Set(CViewSettings& settings) const { settings.Draft().pickOut1 = GetValue(); }

bool CPickOutContentsOp::IsSet(const CViewSettings& settings) const { return settings.Draft().pickOut2 == GetValue(); }
void CPickOutContentsOp::Set(CViewSettings& settings) const { settings.Draft().pickOut2 = GetValue(); }

bool CKeisenWidthRateOp::IsSet(const CViewSettings& settings) const {
    return settings.Current().keisenWidthRate == GetValue();
}
// The rate is written for all views, although IsSet compares only the current one.
void CKeisenWidthRateOp::Set(CViewSettings& settings) const { settings.SetKeisenWidthRate(GetValue(), kTargetAll); }

bool CSummaryPickOp::IsSet(const CViewSettings& settings) const {
    return BitEquals(static_cast<uint32_t>(settings.Draft().pickOutFlag), kPickOutSummaryBit, GetValue());
}
void CSummaryPickOp::Set(CViewSettings& settings) const {
    int32_t& flag = settings.Draft().pickOutFlag;
    // Only the summary bit changes. Were that bit 4, a flag of 5 would become 1 when cleared and
    // return to 5 when set.
    flag = GetValue() != 0 ? (flag | kPickOutSummaryBit) : (flag & ~kPickOutSummaryBit);
}

bool CMultiPageNumberOp::IsSet(const CViewSettings& settings) const {
    return settings.GetMultiPageNumber(target_) == GetValue();
}
void CMultiPageNumberOp::Set(CViewSettings& settings) const {
    // The page decoration value is reset for the current view, whichever view target_ names for
    // the number.
    settings.SetPageDeco100(0, kTargetCurrent);
    settings.SetMultiPageNumber(GetValue(), target_);
}

void SetDraftCommentLine(CPaneManager& manager, int32_t value, int32_t relayout) {
    CCommentLineOp op(manager, value);
    const bool changed = RunChangesDefault(op, [](const CViewSettings& s) { return (s.Draft().markFlags & kMarkCommentLine) != 0; });
    // Laying out again needs both the caller's wish and a change in the default; a change in a
    // tile alone does not bring it about.
    if (relayout != 0 && changed) RelayoutDocument(manager, 1);
}

void SetDraftPageDivideLine(CPaneManager& manager, int32_t value) {
    CPageDivideLineOp op(manager, value);
    op.Run();
}

void SetScreenType(CPaneManager& manager, int32_t value) {
    CScreenTypeOp op(manager, value);
    // The control's flags are recomputed only when the default's screen type changed.
    if (RunChangesDefault(op, [](const CViewSettings& s) { return s.GetScreenType(); })) UpdateControlFlags(manager);
}

void SetOutlinePick(CPaneManager& manager, int32_t value, int32_t relayout) {
    COutlinePickOp op(manager, value);
    op.Run();
    // Unlike SetPickOutContents, this lays the document out whenever asked, even if the value was
    // there already.
    if (relayout != 0) RelayoutDocument(manager, 1);
}

void SetPickOutContents(CPaneManager& manager, int32_t value, int32_t relayout) {
    CPickOutContentsOp op(manager, value);
    const bool changed = RunChangesDefault(op, [](const CViewSettings& s) { return s.Draft().pickOut2; });
    if (relayout != 0 && changed) RelayoutDocument(manager, 1);
}

void SetKeisenWidthRate(CPaneManager& manager, int32_t value) {
    CKeisenWidthRateOp op(manager, value);
    op.Run();
}

void SetSummaryPick(CPaneManager& manager, int32_t value) {
    CSummaryPickOp op(manager, value);
    op.Run();
}

void SetMultiPageNumberAll(CPaneManager& manager, int32_t value, int32_t target) {
    CMultiPageNumberOp op(manager, value, target);
    // The probe reads the same target that the operation writes, so a change elsewhere does not
    // count.
    if (RunChangesDefault(op, [target](const CViewSettings& s) { return s.GetMultiPageNumber(target); })) {
        UpdateControlFlags(manager);
    }
}

void StepMergeRecord(CPaneManager& manager, int32_t step) {
    CMergeItemList* items = MergeItemsOf(manager.GetControl());
    if (items == nullptr) return;
    // The list is filled before its count is read; otherwise the test below could take an
    // unfetched list for an empty one.
    if (!items->HasFetched()) items->FetchFromSource();
    if (items->GetRecordCount() == 0) return;
    // Only the sign matters: a step of 3 still moves one record forward, and 0 or less moves one
    // back.
    if (step >= 1) {
        items->NextRecord();
    } else {
        items->PreviousRecord();
    }
    ShowMergeRecord(manager, items->GetCurrentNumber());
}

int32_t JumpMergeRecord(CVireonControl& control, int32_t index) {
    CPaneManager* manager = GetPaneManager(&control);
    CMergeItemList* items = manager != nullptr ? MergeItemsOf(&control) : nullptr;
    // 0 means that there is no pane manager or no list. An index that the list ignores still
    // returns 1.
    if (items == nullptr) return 0;
    items->JumpToRecord(index);
    // The list ignores an index out of its range: the panes show the record it kept.
    ShowMergeRecord(*manager, items->GetCurrentNumber());
    return 1;
}

}  // namespace vlk
