// Text chains of frames: a doubly linked list of frame indices kept in the frames, -1 ending it.
#include "control/frames/doc_frame_table.h"

namespace vlk {

int32_t CDocFrameTable::SetPrevLinkOf(int32_t index, int32_t link) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    frame->SetPrevLink(link);
    return 1;
}

int32_t CDocFrameTable::SetNextLinkOf(int32_t index, int32_t link) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    frame->SetNextLink(link);
    return 1;
}

int32_t CDocFrameTable::LinkFrames(int32_t first, int32_t second) {
    const int32_t a = SetNextLinkOf(first, second);
    const int32_t b = SetPrevLinkOf(second, first);
    return a == 1 && b == 1 ? 1 : 0;
}

int32_t CDocFrameTable::SplitLink(int32_t index) {
    const int32_t prev = GetPrevLink(index);
    if (prev == -1 || GetFrame(prev) == nullptr) return 0;
    // The frames cut off stop showing the text of the chain they leave.
    if (GetFrame(index)->TakeOwnChainText() == 0) return 0;
    static_cast<void>(SetNextLinkOf(prev, -1));
    static_cast<void>(SetPrevLinkOf(index, -1));
    return 1;
}

int32_t CDocFrameTable::ReleaseLink(int32_t index) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    const int32_t prev = frame->GetPrevLink();
    const int32_t next = frame->GetNextLink();
    if (prev != -1) static_cast<void>(SetNextLinkOf(prev, next));  // a missing neighbour changes nothing
    if (next != -1) static_cast<void>(SetPrevLinkOf(next, prev));
    frame->SetPrevLink(-1);
    frame->SetNextLink(-1);
    return 1;
}

int32_t CDocFrameTable::StepToNextLink(int32_t& index) const {
    const CDocFrame* frame = GetFrame(index);
    if (frame == nullptr || frame->GetNextLink() == -1) return 0;
    index = frame->GetNextLink();
    return 1;
}

int32_t CDocFrameTable::StepToPrevLink(int32_t& index) const {
    const CDocFrame* frame = GetFrame(index);
    if (frame == nullptr || frame->GetPrevLink() == -1) return 0;
    index = frame->GetPrevLink();
    return 1;
}

namespace {

// Steps along a chain while the next frame exists; a chain holds each slot at most once, so
// more steps than slots mean a circle, which ends the walk.
template <class Step>
void WalkChain(const CDocFrameTable& table, int32_t& index, Step step) {
    for (int32_t steps = 0; steps < table.GetSlotCount(); ++steps) {
        int32_t next = index;
        if (step(next) == 0 || table.GetFrame(next) == nullptr) return;
        index = next;
    }
}

}  // namespace

void CDocFrameTable::GoToChainHead(int32_t& index) const {
    WalkChain(*this, index, [this](int32_t& i) { return StepToPrevLink(i); });
}

void CDocFrameTable::GoToChainTail(int32_t& index) const {
    WalkChain(*this, index, [this](int32_t& i) { return StepToNextLink(i); });
}

int32_t CDocFrameTable::IsChainPredecessor(int32_t index, int32_t candidate) const {
    if (index == candidate) return 0;
    int32_t at = index;
    for (int32_t steps = 0; steps < GetSlotCount(); ++steps) {
        if (StepToPrevLink(at) == 0) return 0;
        if (at == candidate) return 1;
    }
    return 0;
}

}  // namespace vlk
