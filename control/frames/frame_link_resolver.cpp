#include "control/frames/frame_link_resolver.h"

#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"

namespace vlk {

CFrameLinkResolver::CFrameLinkResolver(CDocFrameTable& table, const CIndexMap& indexMap)
    : table_(table), map_(indexMap) {
    if (table_.GetRelinkOnInsert() == 0) return;
    IFrameLayout* layout = table_.GetLayout();
    const int32_t editedFrame = layout != nullptr ? layout->GetCaretFrame() : -1;
    relinkAllowed_ = true;
    FrameIterator it;
    while (relinkAllowed_ && table_.NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
        relinkAllowed_ = MayRelink(*it.frame, editedFrame);
    }
}

bool CFrameLinkResolver::IsInserted(int32_t index) const {
    const CDocFrame* frame = table_.GetFrame(index);
    return frame != nullptr && (frame->GetStateBits() & CDocFrame::kInsertedState) != 0;
}

int32_t CFrameLinkResolver::OutsideNeighbour(const CDocFrame& frame, bool previous) const {
    int32_t link = previous ? frame.GetOldPrevLink() : frame.GetOldNextLink();
    for (int32_t steps = 0; link != -1; ++steps) {
        const int32_t mapped = map_.Lookup(link);
        const CDocFrame* inserted = mapped != -1 ? table_.GetFrame(mapped) : nullptr;
        if (inserted == nullptr) return link;
        // Stored links may run in a circle of inserted frames, which has no outside.
        if (steps == map_.GetCount()) return -1;
        link = previous ? inserted->GetOldPrevLink() : inserted->GetOldNextLink();
    }
    return -1;
}

bool CFrameLinkResolver::MayRelink(const CDocFrame& frame, int32_t editedFrame) const {
    if (editedFrame != -1 && (frame.GetOldPrevLink() == editedFrame || frame.GetOldNextLink() == editedFrame)) {
        return false;
    }
    const int32_t before = OutsideNeighbour(frame, true);
    const int32_t after = OutsideNeighbour(frame, false);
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
