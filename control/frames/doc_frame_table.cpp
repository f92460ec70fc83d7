#include "control/frames/doc_frame_table.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace vlk {

CDocFrame* CDocFrameTable::GetFrame(int32_t index) const {
    const uint32_t slot = static_cast<uint32_t>(index) & 0x7FFFFFFFu;
    return slot < frames_.size() ? frames_[slot].get() : nullptr;
}

bool CDocFrameTable::IsValidIndex(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < frames_.size() &&
           frames_[static_cast<size_t>(index)] != nullptr;
}

int32_t CDocFrameTable::RegisterFrame(std::unique_ptr<CDocFrame> frame) {
    if (frame == nullptr) return -1;
    auto slot = std::find(frames_.begin(), frames_.end(), nullptr);
    try {
        if (slot == frames_.end()) {
            frames_.push_back(nullptr);
            slot = frames_.end() - 1;
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const auto index = static_cast<int32_t>(slot - frames_.begin());
    frame->SetIndex(index);
    frame->table_ = this;
    frame->CountIn(*this, 1);
    *slot = std::move(frame);
    return index;
}

std::unique_ptr<CDocFrame> CDocFrameTable::RemoveFrame(int32_t index) {
    if (!IsValidIndex(index)) return nullptr;
    std::unique_ptr<CDocFrame> frame = std::move(frames_[static_cast<size_t>(index)]);
    // A frame out of the table counts no more, and outlives the table safely.
    frame->CountIn(*this, -1);
    frame->table_ = nullptr;
    return frame;
}

int32_t CDocFrameTable::NextFrame(FrameIterator& iterator, uint32_t mask) const {
    // An index below -1 starts the walk over; one past the table ends it.
    const size_t count = frames_.size();
    size_t slot = iterator.index < 0 ? 0 : std::min(static_cast<size_t>(iterator.index) + 1, count);
    for (; slot < count; ++slot) {
        CDocFrame* frame = frames_[slot].get();
        if (frame != nullptr && (mask == 0 || (frame->GetFlags() & mask) != 0)) {
            iterator = {static_cast<int32_t>(slot), frame};
            return 1;
        }
    }
    iterator = {static_cast<int32_t>(std::min<size_t>(count, INT32_MAX)), nullptr};
    return 0;
}

int32_t CDocFrameTable::GetFrameTextStoreId(int32_t index) const {
    const CDocFrame* frame = IsValidIndex(index) ? frames_[static_cast<size_t>(index)].get() : nullptr;
    return frame != nullptr ? frame->GetTextStoreId() : -1;
}

CFrameTextFormat* CDocFrameTable::GetFrameBoxRecord(int32_t index) const {
    CDocFrame* frame = IsValidIndex(index) ? frames_[static_cast<size_t>(index)].get() : nullptr;
    return frame != nullptr ? frame->GetBoxRecord() : nullptr;
}

FrameBoxSize CDocFrameTable::GetFrameSize(int32_t index) const {
    const CDocFrame* frame = IsValidIndex(index) ? frames_[static_cast<size_t>(index)].get() : nullptr;
    return frame != nullptr ? FrameBoxSize{frame->GetWidth(), frame->GetHeight()} : FrameBoxSize{};
}

}  // namespace vlk
