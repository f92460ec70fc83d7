/*
 * Turns the old chain links that inserted frames carry into links of the table. The constructor
 * settles one permission for the whole load: it follows inserted frames to the ends of their
 * fragments and compares what it finds there with the document's present chain. Resolve then
 * answers one link at a time, through the map where it can, otherwise by joining the outside frame
 * if the permission holds. Joining rewrites the outside frame's link, so the permission has to be
 * computed before the first link is resolved.
 */
#include "control/frames/frame_link_resolver.h"

#include <algorithm>

#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"

namespace vlk {

namespace {

// Marks of the outside-neighbour walks: a slot not walked yet, a slot on the walk under way.
constexpr int32_t kNotWalked = -2;
constexpr int32_t kWalking = -3;

}  // namespace

CFrameLinkResolver::CFrameLinkResolver(CDocFrameTable& table, const CIndexMap& indexMap)
    : table_(table), map_(indexMap) {
    if (table_.GetRelinkOnInsert() == 0) return;
    IFrameLayout* layout = table_.GetLayout();
    const int32_t editedFrame = layout != nullptr ? layout->GetCaretFrame() : -1;
    relinkAllowed_ = true;
    const auto slots = static_cast<size_t>(table_.GetSlotCount());
    outsidePrev_.assign(slots, kNotWalked);
    outsideNext_.assign(slots, kNotWalked);
    FrameIterator it;
    // One frame that may not relink refuses the whole load, so the walk over the inserted frames
    // stops there.
    while (relinkAllowed_ && table_.NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
        relinkAllowed_ = MayRelink(*it.frame, it.index, editedFrame);
    }
    relinkAllowed_ = relinkAllowed_ && EachOutsideFrameJoinsOnce();
}

bool CFrameLinkResolver::IsInserted(int32_t index) const {
    const CDocFrame* frame = table_.GetFrame(index);
    return frame != nullptr && (frame->GetStateBits() & CDocFrame::kInsertedState) != 0;
}

// Suppose old frames 1 and 2 now stand in slots 5 and 6, 2 was linked back to 1, and 1 back to 0,
// which the map lacks. Walking back from slot 6 passes slot 5, ends at 0 and stores 0 for both
// slots, so a later call for slot 5 answers at once.
int32_t CFrameLinkResolver::OutsideNeighbour(int32_t index, bool previous) {
    std::vector<int32_t>& known = previous ? outsidePrev_ : outsideNext_;
    std::vector<int32_t> walked;
    int32_t slot = index;
    int32_t outside = -1;
    for (;;) {
        const int32_t found = known[static_cast<size_t>(slot)];
        if (found != kNotWalked) {
            // A frame on this very walk again: stored links that run in a circle have no outside.
            outside = found == kWalking ? -1 : found;
            break;
        }
        known[static_cast<size_t>(slot)] = kWalking;
        walked.push_back(slot);
        const CDocFrame* frame = table_.GetFrame(slot);
        const int32_t link = previous ? frame->GetOldPrevLink() : frame->GetOldNextLink();
        if (link == -1) break;
        const int32_t mapped = map_.Lookup(link);
        if (mapped == -1 || table_.GetFrame(mapped) == nullptr) {
            outside = link;
            break;
        }
        slot = mapped;
    }
    for (const int32_t at : walked) known[static_cast<size_t>(at)] = outside;
    return outside;
}

// The two sides are gathered apart because one outside frame may come before one fragment and
// after another; only a repeat on the same side, such as {3, 3}, is a clash.
bool CFrameLinkResolver::EachOutsideFrameJoinsOnce() const {
    std::vector<int32_t> prevEnds;
    std::vector<int32_t> nextEnds;
    FrameIterator it;
    while (table_.NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
        const int32_t oldPrev = it.frame->GetOldPrevLink();
        const int32_t oldNext = it.frame->GetOldNextLink();
        if (oldPrev != -1 && map_.Lookup(oldPrev) == -1) prevEnds.push_back(oldPrev);
        if (oldNext != -1 && map_.Lookup(oldNext) == -1) nextEnds.push_back(oldNext);
    }
    for (std::vector<int32_t>* ends : {&prevEnds, &nextEnds}) {
        std::sort(ends->begin(), ends->end());
        if (std::adjacent_find(ends->begin(), ends->end()) != ends->end()) return false;
    }
    return true;
}

bool CFrameLinkResolver::MayRelink(const CDocFrame& frame, int32_t index, int32_t editedFrame) {
    if (editedFrame != -1 && (frame.GetOldPrevLink() == editedFrame || frame.GetOldNextLink() == editedFrame)) {
        return false;
    }
    const int32_t before = OutsideNeighbour(index, true);
    const int32_t after = OutsideNeighbour(index, false);
    // With before 3 and after 7, frame 3 must still point on to 7, and 7 back to 3. If after is
    // -1, frame 3 must be the end of its chain.
    if (before != -1) {
        const CDocFrame* outside = table_.GetFrame(before);
        if (outside == nullptr || IsInserted(before) || outside->GetNextLink() != after) return false;
    }
    if (after != -1) {
        const CDocFrame* outside = table_.GetFrame(after);
        if (outside == nullptr || IsInserted(after) || outside->GetPrevLink() != before) return false;
    }
    return true;
}

int32_t CFrameLinkResolver::Resolve(int32_t i, bool previous) {
    CDocFrame* frame = table_.GetFrame(i);
    if (frame == nullptr) return -1;
    const int32_t old = previous ? frame->GetOldPrevLink() : frame->GetOldNextLink();
    if (old == -1) return -1;
    const int32_t mapped = map_.Lookup(old);
    if (mapped != -1) return mapped;
    CDocFrame* outside = table_.GetFrame(old);
    if (!relinkAllowed_ || outside == nullptr) return -1;
    // Either way the flag goes to the frame on the previous side of the new joint: the outside
    // frame when i follows it, otherwise i itself.
    if (previous) {
        outside->SetNextLink(i);
        outside->SetStateBits(CDocFrame::kReaddState);
    } else {
        outside->SetPrevLink(i);
        frame->SetStateBits(CDocFrame::kReaddState);
    }
    return old;
}

int32_t CFrameLinkResolver::ResolvePrevLink(int32_t i) { return Resolve(i, true); }

int32_t CFrameLinkResolver::ResolveNextLink(int32_t i) { return Resolve(i, false); }

}  // namespace vlk
