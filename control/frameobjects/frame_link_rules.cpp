// Whether frames may be linked into one text chain in a given order (see frame_selection.h).

#include <algorithm>
#include <new>
#include <unordered_set>

#include "control/frameobjects/box_text_overflow.h"
#include "control/frameobjects/frame_selection.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

// Adds the frames reached from `frame` by one kind of link; a chain read from a file may run in
// a circle, so the walk takes no more steps than the table has slots.
void CollectChain(const CDocFrameTable& table, int32_t frame, bool forward, std::unordered_set<int32_t>& out) {
    int32_t at = frame;
    for (int32_t steps = 0; steps < table.GetSlotCount(); ++steps) {
        if ((forward ? table.StepToNextLink(at) : table.StepToPrevLink(at)) == 0) return;
        out.insert(at);
    }
}

// Whether a frame of the set stands inside the box of another frame of the set.
bool AnyInsideAnother(const CALayoutManager& layout, const std::unordered_set<int32_t>& frames) {
    for (const int32_t frame : frames) {
        const CALayoutObject* box = layout.FindFrameObject(frame);
        for (const CALayoutObject* up = box != nullptr ? box->GetParent() : nullptr; up != nullptr; up = up->GetParent()) {
            if (up->IsFrameBox() != 0 && up->GetKey().Number != frame && frames.count(up->GetKey().Number) != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int32_t CFrameSelection::CheckLinkRules(std::span<const int32_t> frames, bool several) const {
    const auto ownRule = [this](int32_t frame) -> int32_t {
        if (frames_.GetNextLink(frame) != -1) return kLinkChained;
        if (frames_.GetFrameKind(frame) == CDocFrame::kEmbeddedObject) return kNotForEmbeddedObjects;
        if (frames_.GetFrameType(frame) == kCharacterAnchored) return kLinkCharacterFrame;
        return BoxTextRunsOn(frames_, layout_, frame) ? kLinkTextRunsOn : 0;
    };
    if (several && frames.size() < 2) {
        const int32_t code = frames.empty() ? 0 : ownRule(frames.front());
        return code != 0 ? code : kLinkNeedsTwo;
    }
    if (frames.empty()) return kLinkNeedsTwo;
    const uint16_t kind = frames_.GetFrameKind(frames.front());
    if (std::any_of(frames.begin(), frames.end(), [&](int32_t f) { return frames_.GetFrameKind(f) != kind; })) {
        return kLinkKindsDiffer;
    }
    if (frames_.GetNextLink(frames.front()) != -1) return kLinkChained;
    for (size_t i = 1; i < frames.size(); ++i) {
        const int32_t before = frames[i - 1];
        if (frames_.GetFrameKind(before) == CDocFrame::kEmbeddedObject) return kNotForEmbeddedObjects;
        if (frames_.GetNextLink(before) != -1 || frames_.GetPrevLink(frames[i]) != -1) return kLinkChained;
    }
    try {
        std::unordered_set<int32_t> reached(frames.begin(), frames.end());
        CollectChain(frames_, frames.front(), false, reached);
        CollectChain(frames_, frames.back(), true, reached);
        if (AnyInsideAnother(layout_, reached)) return kLinkInside;
    } catch (const std::bad_alloc&) {
        return kLinkInside;
    }
    // The chain after the last frame must not lead back to the first: the chain would close.
    int32_t at = frames.back();
    for (int32_t steps = 0; steps < frames_.GetSlotCount() && frames_.StepToNextLink(at) == 1; ++steps) {
        if (at == frames.front()) return kLinkChained;
    }
    const auto characterAnchored = [this](int32_t f) { return frames_.GetFrameType(f) == kCharacterAnchored; };
    return std::any_of(frames.begin(), frames.end(), characterAnchored) ? kLinkCharacterFrame : 0;
}

int32_t CFrameSelection::IsLinkable() const {
    if (const int32_t code = CheckLinkRules(ids_, true); code != 0) return code;
    const auto runsOn = [this](int32_t frame) { return BoxTextRunsOn(frames_, layout_, frame); };
    return std::any_of(ids_.begin(), ids_.end(), runsOn) ? kLinkTextRunsOn : 0;
}

}  // namespace vlk
