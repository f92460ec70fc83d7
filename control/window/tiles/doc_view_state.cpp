/*
 * Carries a document's view settings between its stored records and the control's panes. Reading
 * fills a primary set of settings, with a secondary set of defaults beside it for some levels;
 * Apply adjusts the primary set, puts it on the panes and then drops both. Writing starts from
 * what the panes show at that moment, not from those sets. Full view-state records take precedence
 * over compact ones, which are ignored once a full read has succeeded. The control's style streams
 * reach the same reading, writing and resetting through the record methods at the end.
 */
#include "control/window/tiles/doc_view_state.h"

#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/fileio/style_record_streams.h"
#include "control/search/summary_interface.h"
#include "control/view/panes/compact_view_records.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_keeper.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "platform/base/exceptions.h"

namespace vlk {
namespace {

// Read results.
constexpr int32_t kReadOk = 1;
constexpr int32_t kReadFailed = -1;
// Kept apart from plain failure so that ReadRecordBody can report a memory shortage as such, while
// other failures become bad data.
constexpr int32_t kReadNoMemory = -7;
// Write results.
constexpr int32_t kWriteOk = 1;
constexpr int32_t kWriteFailed = -1;
constexpr int32_t kWriteNoMemory = -7;

// The format code whose saves leave the summary pick-out out.
constexpr int32_t kSummaryFreeFormat = 8;

// The ruled-line width rate of the default view settings' current block; 100 without them.
int32_t DefaultKeisenWidthRate(const CVireonControl& control) {
    const CPaneManager* manager = GetPaneManager(&control);
    const CViewSettings* defaults = manager != nullptr ? manager->GetDefaultViewSettings() : nullptr;
    // The fallback reads the rate from freshly built settings, so it follows whatever
    // CViewSettings starts with.
    return defaults != nullptr ? defaults->Current().keisenWidthRate : CViewSettings{}.Current().keisenWidthRate;
}

// The slot of a compact view record's tag in the per-tag counters; -1 for another tag.
int32_t CompactRecordIndex(uint16_t tag) {
    switch (tag) {
        case kScreenRecordTag: return 0;
        case kGridRecordTag: return 1;
        case kFlagRecordTag: return 2;
        default: return -1;
    }
}

// Any tag but the first two gets the flag record's size, so the tag must have passed
// CompactRecordIndex before.
size_t CompactRecordSize(uint16_t tag) {
    return tag == kScreenRecordTag ? kScreenRecordSize : tag == kGridRecordTag ? kGridRecordSize : kFlagRecordSize;
}

}  // namespace

CDocViewState::CDocViewState(CVireonControl& control) : control_(control) {
    // The streams are given this object's address, so the destructor has to take it back.
    control_.StyleStreams().SetOwner(style_record_tag::kViewSettings, this);
}

CDocViewState::~CDocViewState() {
    // Another owner may have registered for the tag since; it is left in place.
    if (control_.StyleStreams().GetOwner(style_record_tag::kViewSettings) == this) {
        control_.StyleStreams().SetOwner(style_record_tag::kViewSettings, nullptr);
    }
}

CViewSettings* CDocViewState::GetPrimarySettings(int32_t level) {
    // The level counts only on the call that makes the settings; until Clear, later calls get the
    // same object whatever they pass.
    if (primary_) return primary_.get();
    try {
        auto primary = std::make_unique<CViewSettings>();
        if (level == kSettingsExtendedVersion) {
            // At this level there is no secondary set, and the primary starts from the built-in
            // values with only the width rate taken from the default view.
            primary->SetKeisenWidthRate(DefaultKeisenWidthRate(control_), kTargetAll);
        } else if (level == 1) {
            // At level 1 the primary keeps the built-in values, and the registry defaults go into
            // the secondary set alone, for Apply to draw on.
            secondary_ = std::make_unique<CViewSettings>();
            secondary_->LoadFromRegistry();
        } else {
            primary->LoadFromRegistry();
            // Here both sets start alike from the registry. The secondary is a copy of its own, so
            // it still holds the defaults after records have been read into the primary.
            secondary_ = std::make_unique<CViewSettings>(*primary);
        }
        primary->fullScreen = fullScreen_;
        // Stored last, so a memory shortage on the way leaves primary_ empty and a later call
        // starts over.
        primary_ = std::move(primary);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return primary_.get();
}

int32_t CDocViewState::ReadViewStateRecords(std::span<const uint8_t> stream, int32_t variant, int32_t /*kind*/) {
    try {
        // The level is remembered because Apply needs it later to tell which blocks the document
        // did not carry.
        conversionLevel_ = ViewStateLevelOf(variant);
        CViewSettings* primary = GetPrimarySettings(conversionLevel_);
        if (primary == nullptr) return kReadNoMemory;
        const int32_t result = ReadViewSettingsRecords(stream, conversionLevel_, *primary, &kept_);
        // Set only on a good read, since from then on ReadCompactRecord ignores the compact
        // records. After a failed read they may still supply settings.
        if (result == kViewStreamOk) viewStateRead_ = true;
        // The summary's abstract display picks its paragraphs out.
        if (IsSummaryAbstractOn(&control_) != 0) primary->Draft().pickOutFlag |= kPickOutSummaryBit;
        return result;
    } catch (const std::bad_alloc&) {
        return kReadNoMemory;
    } catch (const plat::CMemoryException&) {
        // The memory exception is caught ahead of plat::CException, as the first matching handler
        // wins and the shortage must keep its own code.
        return kReadNoMemory;
    } catch (const plat::CException&) {
        return kReadFailed;
    }
}

void CDocViewState::ResetToDefaults() {
    ForgetKeptRecords();
    // Starts from the built-in values, not the registry; only the width rate follows the default
    // view settings. Exceptions from ApplyToPanes pass on to the caller.
    CViewSettings defaults;
    defaults.SetKeisenWidthRate(DefaultKeisenWidthRate(control_), kTargetAll);
    ApplyToPanes(defaults, 0);
}

void CDocViewState::Apply(int32_t use) {
    // The destructor of this local runs on each way out, including the early return and an
    // exception from ApplyToPanes, so one document's settings cannot leak into the next. A call
    // with a use other than 1 therefore just discards what was read.
    struct ClearAtEnd {
        CDocViewState& state;
        ~ClearAtEnd() { state.Clear(); }
    } clearAtEnd{*this};
    if (!primary_ || use != 1) return;
    CViewSettings& settings = *primary_;
    // The preview flag is derived from the screen type, so the two agree whatever the records
    // said.
    settings.SetPrintPreview(settings.GetScreenType() == kScreenPrint ? 1 : 0);
    CDraftSettings& draft = settings.Draft();
    // These draft values are set regardless of what was read: the panes start without the footnote
    // pane and the summary pick-out, and with the comment line on.
    draft.SetDraftFlag(kDraftFootnotePane, 0);
    draft.pickOut1 = -1;
    draft.pickOut2 = -1;
    draft.pickOutFlag &= ~kPickOutSummaryBit;
    settings.SetCommentLine(1, kTargetDraft);
    if (conversionLevel_ < kSettingsExtendedVersion && secondary_) {
        // An old document: the image and print blocks it did not carry come from the defaults.
        const CViewSettings& defaults = *secondary_;
        // Stays 0 on the image screen, so there the line is switched off; otherwise it takes the
        // value of the defaults.
        int32_t betweenLine = 0;
        // With the image screen only the margin area is forced on, and the other marks stay as
        // they are in the primary set. For any other screen type the image block's lines, marks,
        // colours and patterns are copied from the defaults.
        if (settings.GetScreenType() == kScreenImage) {
            settings.SetMarginArea(1, kTargetImage);
        } else {
            settings.SetMarginLine(defaults.HasPageDeco(kDecoMarginLine, kTargetImage) ? 1 : 0, kTargetImage);
            settings.SetMarginLine2(defaults.HasPageDeco(kDecoMarginLine2, kTargetImage) ? 1 : 0, kTargetImage);
            settings.SetTombo(defaults.HasPageDeco(kDecoTombo, kTargetImage) ? 1 : 0, kTargetImage);
            settings.SetTombo2(defaults.HasPageDeco(kDecoTombo2, kTargetImage) ? 1 : 0, kTargetImage);
            settings.SetMarginLineColor(defaults.GetMarginLine(kTargetImage).color, kTargetImage);
            settings.SetMarginLinePattern(defaults.GetMarginLine(kTargetImage).pattern, kTargetImage);
            settings.SetMarginLine2Color(defaults.GetPageLine2(kTargetImage).color, kTargetImage);
            settings.SetMarginLine2Pattern(defaults.GetPageLine2(kTargetImage).pattern, kTargetImage);
            settings.SetTomboColor(defaults.GetTombo(kTargetImage).color, kTargetImage);
            settings.SetTomboPattern(defaults.GetTombo(kTargetImage).pattern, kTargetImage);
            settings.SetTombo2Color(defaults.GetTombo2(kTargetImage).color, kTargetImage);
            settings.SetTombo2Pattern(defaults.GetTombo2(kTargetImage).pattern, kTargetImage);
            settings.SetMarginArea(defaults.IsMarginAreaShown(kTargetImage) ? 1 : 0, kTargetImage);
            betweenLine = (defaults.Image().lineFlags & kLineBetweenLine) != 0 ? 1 : 0;
        }
        settings.SetBetweenLine(betweenLine, kTargetImage);
        // The print zoom comes from the defaults in both cases.
        settings.SetZoom(defaults.Print().zoom, kTargetPrint);
        settings.SetZoomSpecial(defaults.Print().zoomSpecial, kTargetPrint);
    }
    ApplyToPanes(settings, 1);
}

// The kept records are not touched here, so they outlast Apply and are still at hand for
// WriteViewState; ResetToDefaults is what forgets them.
void CDocViewState::Clear() {
    primary_.reset();
    secondary_.reset();
    compactRecordsRead_ = {};
    viewStateRead_ = false;
}

void CDocViewState::ApplyToPanes(const CViewSettings& settings, int32_t relayout) {
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) throw plat::CException();
    const CTilePacket* packet = manager->GetViewPacket(1);
    // Without a packet for target 1 the default packet serves as the model; with neither there is
    // nothing to build on and the call raises.
    if (packet == nullptr) packet = manager->GetViewPacket(CPaneManager::kTargetDefault);
    if (packet == nullptr) throw plat::CException();
    // The settings go into a clone, so the packet the panes are using stays unchanged until the
    // new one is applied.
    std::unique_ptr<CTilePacket> clone = packet->Clone();
    if (!clone) throw plat::CMemoryException();
    auto* viewClone = dynamic_cast<CVireViewPacket*>(clone.get());
    if (viewClone == nullptr) throw plat::CException();
    viewClone->SetViewSettings(settings);
    // Mid-load the document may be a new one: its objects, and no edit root object made for it.
    static_cast<void>(BindPacketToDocument(*viewClone, control_, dynamic_cast<CEditPublic*>(control_.GetEditRoot())));
    // The manager's default comes first, then the layout, then the tiles, so the tiles take the
    // packet over a document already laid out for these settings.
    manager->ApplyViewPacket(*clone, CPaneManager::kTargetDefault);
    const CDraftSettings& draft = settings.Draft();
    // The layout is made again only for a caller that asks for it, and only when paragraphs are
    // picked out or the comment line is off. ResetToDefaults passes 0 and skips this.
    if (relayout != 0 && (draft.HasPickOutItems() || (draft.markFlags & kMarkCommentLine) == 0)) {
        RelayoutDocument(*manager, 0);
    }
    // The loop runs over a copy of the list, so it stays valid even if applying a packet changes
    // the manager's tiles.
    for (CTileChild* tile : std::vector<CTileChild*>(manager->GetTiles())) tile->ApplyViewPacket(*clone);
}

int32_t CDocViewState::DiffersFromDefaults() const {
    try {
        CViewSettings settings;
        GetPaneSettings(settings);
        // The comparison is with freshly built settings, not the registry defaults: a user's own
        // registry choice counts as a difference and gets written.
        return settings.IsEqual(CViewSettings{}) ? 0 : 1;
    } catch (const plat::CException&) {
        return 0;
    }
}

void CDocViewState::GetPaneSettings(CViewSettings& out) const {
    const CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) throw plat::CException();
    // The active tile's packet decides what is saved; the default packet is used only when no tile
    // is active.
    const CTilePacket* packet = manager->GetActiveTile() != nullptr ? manager->GetViewPacket(1)
                                                                   : manager->GetViewPacket(CPaneManager::kTargetDefault);
    const auto* viewPacket = dynamic_cast<const CVireViewPacket*>(packet);
    // Tested before the copy, so out is unchanged when this raises.
    if (viewPacket == nullptr || viewPacket->GetViewSettings() == nullptr) throw plat::CException();
    out.Assign(*viewPacket->GetViewSettings());
}

int32_t CDocViewState::WriteViewState(std::vector<uint8_t>& out, int32_t& size, int32_t saveKind, int32_t formatCode) {
    size = 0;
    try {
        CViewSettings settings;
        GetPaneSettings(settings);
        if (formatCode == kSummaryFreeFormat || IsSummaryAbstractOn(&control_) != 0) {
            // Changes only the local copy; the panes go on showing the pick-out after the save.
            settings.Draft().pickOutFlag &= ~kPickOutSummaryBit;
        }
        // The records are built apart and appended at the end, so a failure while building leaves
        // out as it was. The size counts the new bytes alone: 40 bytes added to an out of 10 make
        // it 50 long and size 40.
        std::vector<uint8_t> body;
        WriteViewSettingsRecords(settings, ViewStateLevelOf(saveKind), body, &kept_);
        out.insert(out.end(), body.begin(), body.end());
        size = static_cast<int32_t>(body.size());
        return kWriteOk;
    } catch (const std::bad_alloc&) {
        return kWriteNoMemory;
    } catch (const plat::CMemoryException&) {
        return kWriteNoMemory;
    } catch (const plat::CException&) {
        return kWriteFailed;
    }
}

int32_t CDocViewState::ReadCompactRecord(uint16_t tag, std::span<const uint8_t> body, bool full) {
    const int32_t index = CompactRecordIndex(tag);
    if (index < 0) return kReadFailed;
    // A record that is too short is passed over without an error and before it is counted, so a
    // later whole record with the same tag can still be used. Of a longer one only the leading
    // bytes are read.
    if (body.size() < CompactRecordSize(tag)) return kReadOk;
    // Only the first record of each tag counts: the counter is 0 then and 1 or more afterwards. It
    // goes up even when the full view state has already been read.
    if (compactRecordsRead_[index]++ != 0 || viewStateRead_) return kReadOk;
    CViewSettings* settings = GetPrimarySettings(0);
    if (settings == nullptr) return kReadNoMemory;
    switch (tag) {
        case kScreenRecordTag: UnpackScreenRecord(body.first<kScreenRecordSize>(), full, *settings); break;
        case kGridRecordTag: UnpackGridRecord(body.first<kGridRecordSize>(), settings->Grid()); break;
        default: UnpackFlagRecord(body.first<kFlagRecordSize>(), *settings); break;
    }
    return kReadOk;
}

int32_t CDocViewState::WriteCompactRecord(uint16_t tag, bool full, std::vector<uint8_t>& body) const {
    if (CompactRecordIndex(tag) < 0) return kWriteFailed;
    CViewSettings settings;
    // Unlike WriteViewState, panes that cannot be read are no failure here; a record is written
    // all the same.
    try {
        GetPaneSettings(settings);
    } catch (const plat::CException&) {
        settings = CViewSettings{};  // panes without settings show the defaults
    }
    const auto append = [&body](std::span<const uint8_t> bytes) { body.insert(body.end(), bytes.begin(), bytes.end()); };
    try {
        switch (tag) {
            case kScreenRecordTag: append(PackScreenRecord(settings, full)); break;
            case kGridRecordTag: append(PackGridRecord(settings.Grid())); break;
            default: append(PackFlagRecord(settings)); break;
        }
    } catch (const std::bad_alloc&) {
        return kWriteNoMemory;
    }
    return kWriteOk;
}

bool CDocViewState::HasRecordData(uint16_t tag) const {
    // The tag is tested first, so the panes are not read for a foreign one. Panes that cannot be
    // read count as unchanged, and no record is announced.
    return tag == style_record_tag::kViewSettings && DiffersFromDefaults() == 1;
}

int32_t CDocViewState::WriteRecordBody(uint16_t /*tag*/, const StyleRecordContext& context, std::vector<uint8_t>& out) {
    int32_t size = 0;
    // The format code serves both as the save kind, which sets the level, and as the code that may
    // leave the summary pick-out out. The size is not passed on, as out already carries its
    // length.
    switch (WriteViewState(out, size, context.formatCode, context.formatCode)) {
        case kWriteOk: return engine_result::kOk;
        case kWriteNoMemory: return engine_result::kNoMemory;
        default: return engine_result::kBadData;
    }
}

void CDocViewState::ResetRecord(uint16_t /*tag*/, const StyleRecordContext& /*context*/) {
    try {
        // The kept records are forgotten before anything that needs the panes, so this part of the
        // reset is done even when the rest raises.
        ResetToDefaults();
    } catch (const plat::CException&) {
        // A control without panes keeps no view settings to reset.
    } catch (const std::bad_alloc&) {
    }
}

int32_t CDocViewState::ReadRecordBody(uint16_t /*tag*/, const StyleRecordContext& context,
                                      std::span<const uint8_t> body) {
    switch (ReadViewStateRecords(body, context.formatCode, context.readingKind)) {
        case kReadOk: return engine_result::kOk;
        case kReadNoMemory: return engine_result::kNoMemory;
        default: return engine_result::kBadData;
    }
}

CViewSettings* GetDocViewSettings(const CPaneManager& manager) {
    CDocViewState* state = GetDocViewState(manager.GetControl());
    // Outside a keeper's run the answer is null and no settings are made. During one, the first
    // call creates the primary set; it belongs to the view state and is gone after Clear, so the
    // pointer must not be held.
    return manager.GetStateKeeper() != nullptr && state != nullptr ? state->GetPrimarySettings(0) : nullptr;
}

}  // namespace vlk
