/*
 * Carries the view settings and shared control objects for a tile, and answers from them which
 * panes exist, where they lie, how they are made and at what scale. The pane queries go through
 * ShownSettings, so a packet without settings behaves as one with default settings. Settings and
 * the packet word are owned and copied by value between packets, while the layout manager, edit
 * root and active-tile record are shared pointers to objects owned elsewhere. NeedsRelayout
 * compares two packets to tell whether the pane set must be rebuilt.
 */
#include "control/view/panes/vire_view_packet.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/pane_maker.h"
#include "control/view/panes/pane_rects.h"
#include "control/view/panes/view_zoom_codes.h"

namespace vlk {
namespace {

constexpr uint32_t kScrollBarMarks = kMarkVScrollBar | kMarkHScrollBar;
constexpr uint32_t kRulerMarks = kMarkVRuler | kMarkHRuler;
// The draft flags that add or remove panes in AddDraftPanes; a new flag of that kind belongs here
// too, or toggling it would not cause a relayout.
constexpr uint32_t kDraftColumnFlags = kDraftLinePitch | kDraftLineNumber | kDraftFootnotePane | kDraftAuxColumn;

void AddDraftPanes(const CViewSettings& settings, uint32_t marks, std::vector<int32_t>& ids) {
    const CDraftSettings& draft = settings.Draft();
    const uint32_t flags = draft.draftFlags;
    ids.push_back(kPaneDraftMain);
    ids.push_back(kPaneSpaceTitle);
    // This position is filled either way: without the vertical ruler a space pane takes its place.
    // The horizontal ruler has no such substitute.
    ids.push_back((marks & kMarkVRuler) != 0 ? kPaneVRuler : kPaneSpace);
    if ((marks & kMarkHRuler) != 0) ids.push_back(kPaneHRuler);
    if ((marks & kRulerMarks) == kRulerMarks) ids.push_back(kPaneLinkBox);
    if ((flags & kDraftLineNumber) != 0) {
        ids.push_back(kPaneLineNumber);
        ids.push_back(kPaneLineNumberTitle);
    }
    if ((flags & kDraftLinePitch) != 0) {
        ids.push_back(kPaneLinePitch);
        ids.push_back(kPaneLineFeedTitle);
    }
    if ((flags & kDraftAuxColumn) != 0) {
        // A nonzero mode gives one band pane; zero gives a column with its own separator, so a
        // mode change alters the pane list.
        if (draft.draftAuxMode != 0) {
            ids.push_back(kPaneAuxBand);
        } else {
            ids.push_back(kPaneAuxColumn);
            ids.push_back(kPaneVSeparator);
        }
    }
    // The footnote area repeats the ruler, line number and line pitch choices made above, so its
    // columns match those of the main text.
    if ((flags & kDraftFootnotePane) != 0) {
        ids.push_back(kPaneDraftFootnote);
        ids.push_back((marks & kMarkVRuler) != 0 ? kPaneFootnoteVRuler : kPaneFootnoteSpace);
        if ((flags & kDraftLineNumber) != 0) ids.push_back(kPaneFootnoteLineNumber);
        if ((flags & kDraftLinePitch) != 0) ids.push_back(kPaneFootnoteLinePitch);
        ids.push_back(kPaneFootnoteSeparator);
        ids.push_back(kPaneFootnoteRightRuler);
    }
}

}  // namespace

bool ViewSettingsNeedRelayout(const CViewSettings& after, const CViewSettings& before) {
    if (after.GetScreenType() != before.GetScreenType()) return true;
    // The exclusive or leaves exactly the marks that differ, so a bar or ruler that is on in both
    // settings does not count.
    const uint32_t changedMarks = after.Current().markFlags ^ before.Current().markFlags;
    if ((changedMarks & kScrollBarMarks) != 0) return true;
    // Both settings have the same screen type from here on, so testing one of them is enough.
    if (after.GetScreenType() != kScreenDraft) return (changedMarks & kRulerMarks) != 0;
    const CDraftSettings& a = after.Draft();
    const CDraftSettings& b = before.Draft();
    if (((a.markFlags ^ b.markFlags) & kRulerMarks) != 0) return true;
    if (((a.draftFlags ^ b.draftFlags) & kDraftColumnFlags) != 0) return true;
    // The column flag is equal in both by now. While the column is hidden, a different mode
    // changes no pane and needs no relayout.
    return (a.draftFlags & kDraftAuxColumn) != 0 && a.draftAuxMode != b.draftAuxMode;
}

// The base part is default-constructed rather than copied. Settings and packet word go through the
// setters, which gives the new packet its own objects.
CVireViewPacket::CVireViewPacket(const CVireViewPacket& other)
    : CTilePacket(),
      layoutManager_(other.layoutManager_),
      editRoot_(other.editRoot_),
      activeTileInfo_(other.activeTileInfo_) {
    if (other.settings_) SetViewSettings(*other.settings_);
    if (other.packetWord_) SetPacketWord(*other.packetWord_);
}

std::unique_ptr<CTilePacket> CVireViewPacket::Clone() const {
    std::unique_ptr<CVireViewPacket> clone(new (std::nothrow) CVireViewPacket());
    if (!clone) return nullptr;
    // Assign is used instead of the copy constructor because it also runs the base class's
    // assignment.
    clone->Assign(*this);
    return clone;
}

void CVireViewPacket::Assign(const CTilePacket& other) {
    if (&other == this) return;
    // The base part is taken over from any kind of packet; the rest follows when the other one is
    // a CVireViewPacket.
    CTilePacket::Assign(other);
    const auto* packet = dynamic_cast<const CVireViewPacket*>(&other);
    if (packet == nullptr) return;
    // Settings missing in the other packet leave this one's in place, whereas the three pointers
    // below are overwritten even with null.
    if (packet->settings_) SetViewSettings(*packet->settings_);
    if (packet->packetWord_) SetPacketWord(*packet->packetWord_);
    layoutManager_ = packet->layoutManager_;
    editRoot_ = packet->editRoot_;
    activeTileInfo_ = packet->activeTileInfo_;
}

int32_t CVireViewPacket::NeedsRelayout(const CTilePacket& old) const {
    const auto* packet = dynamic_cast<const CVireViewPacket*>(&old);
    const CViewSettings* before = packet != nullptr ? packet->settings_.get() : nullptr;
    // A packet of another type counts as having no settings. With settings on one side the answer
    // is 1, with none on either side 0.
    if (!settings_ || before == nullptr) return settings_ || before != nullptr ? 1 : 0;
    return ViewSettingsNeedRelayout(*settings_, *before) ? 1 : 0;
}

const CViewSettings& CVireViewPacket::ShownSettings() const {
    // One constant object, built on first use, serves all packets without settings, so the
    // returned reference stays valid after the call.
    static const CViewSettings defaults;
    return settings_ ? *settings_ : defaults;
}

int32_t CVireViewPacket::BuildPaneIdList(std::vector<int32_t>& ids) const {
    const CViewSettings& settings = ShownSettings();
    const uint32_t marks = settings.Current().markFlags;
    ids.clear();
    if (settings.GetScreenType() != kScreenDraft) {
        ids.push_back(kPaneImageSheet);
        if ((marks & kMarkVRuler) != 0) ids.push_back(kPaneVRuler);
        if ((marks & kMarkHRuler) != 0) ids.push_back(kPaneHRuler);
        if ((marks & kRulerMarks) == kRulerMarks) ids.push_back(kPaneLinkBox);
    } else {
        AddDraftPanes(settings, marks, ids);
    }
    // The scroll bar marks, not the ruler marks, decide these two panes, for every screen type.
    if ((marks & kMarkVScrollBar) != 0) ids.push_back(kPaneRightRuler);
    if ((marks & kMarkHScrollBar) != 0) ids.push_back(kPaneBottomRuler);
    return 1;
}

int32_t CVireViewPacket::CreatePane(int32_t id, const plat::gfx::Rect& rect, IPaneMaker& maker) const {
    const std::optional<PaneMaking> making = PaneMakingOf(id, ShownSettings().GetScreenType());
    // An id with no making for the current screen type gives 0 and the maker is not called.
    if (!making) return 0;
    return maker.MakePane(*making, id, rect, GetOwner(), *this);
}

int32_t CVireViewPacket::GetPaneRect(int32_t id, const TilePaneInputs& tile, plat::gfx::Rect& rect) const {
    rect = ComputePaneRect(ShownSettings(), id, tile);
    // The result is 1 for an empty rectangle and 0 for one with area; the rectangle is written in
    // both cases.
    return rect.IsEmpty() ? 1 : 0;
}

std::pair<int32_t, int32_t> CVireViewPacket::GetZoomScale() const {
    const int64_t zoom = settings_ ? settings_->Current().zoom : kDefaultZoom;
    // The product is formed in 64 bits and clamped before narrowing: 150 gives 1500, while
    // 300,000,000 gives 2,147,483,647 instead of overflowing.
    const auto scale = static_cast<int32_t>(std::clamp<int64_t>(zoom * 10, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
    return {scale, scale};
}

void CVireViewPacket::SetViewSettings(const CViewSettings& settings) {
    // An existing object is reused, so pointers handed out by GetViewSettings remain valid and see
    // the new values.
    if (!settings_) settings_.reset(new (std::nothrow) CViewSettings());
    if (settings_) settings_->Assign(settings);
}

void CVireViewPacket::SetPacketWord(int32_t value) {
    if (!packetWord_) packetWord_.reset(new (std::nothrow) int32_t(0));
    // The cell can still be null here if the allocation failed, and the value is then dropped.
    if (packetWord_) *packetWord_ = value;
}

}  // namespace vlk
