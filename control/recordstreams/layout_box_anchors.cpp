#include "control/recordstreams/layout_box_anchors.h"

#include <utility>

#include "control/core/shell/engine_result_codes.h"

namespace vlk {
namespace {

// The words that the export writes for an anchor of its own.
constexpr uint16_t kExportWord = 0xFFFF;

bool InFootnoteText(const CLayoutBoxAnchors::Slot& slot) {
    return (slot.flags & CLayoutBoxAnchors::kInFootnoteText) != 0;
}

}  // namespace

size_t CLayoutBoxAnchors::Add(const Slot& slot) {
    if (count_ < kSlotCount) slots_[count_++] = slot;
    return count_;
}

int32_t CLayoutBoxAnchors::Read(plat::IStream* stream, uint32_t bodyLength) {
    count_ = 0;
    walk_ = -1;
    if (bodyLength < kBodySize) return engine_result::kBadData;
    for (uint16_t box = 0; box < kSlotCount; ++box) {
        StoredAnchorEntry entry;
        if (ReadStoredAnchorEntry(stream, entry) == 0) {
            count_ = 0;
            return engine_result::kBadData;
        }
        if ((entry.flags & kValid) == 0) continue;
        Slot& slot = slots_[count_++];
        slot.boxNumber = box;
        slot.flags = entry.flags;
        slot.position = static_cast<int32_t>(entry.position);
        slot.paragraphWord = entry.paragraphWord;
        slot.secondWord = entry.secondWord;
        slot.name = entry.name;
    }
    Sort();
    walk_ = static_cast<int32_t>(count_) - 1;
    return engine_result::kOk;
}

void CLayoutBoxAnchors::Sort() {
    for (size_t k = 0; k + 1 < count_; ++k) {
        for (size_t j = k + 1; j < count_; ++j) {
            const bool footnoteFirst = !InFootnoteText(slots_[k]) && InFootnoteText(slots_[j]);
            const bool fallingPosition =
                InFootnoteText(slots_[k]) == InFootnoteText(slots_[j]) && slots_[k].position < slots_[j].position;
            if (footnoteFirst || fallingPosition) std::swap(slots_[k], slots_[j]);
        }
    }
}

int32_t CLayoutBoxAnchors::Write(plat::IStream* stream, uint32_t* length) const {
    for (uint16_t box = 0; box < kEntryCount; ++box) {
        StoredAnchorEntry entry;
        for (size_t i = 0; box < kSlotCount && i < count_; ++i) {
            if (slots_[i].boxNumber != box) continue;
            entry.position = static_cast<uint32_t>(slots_[i].position);
            entry.paragraphWord = kExportWord;
            entry.secondWord = kExportWord;
            entry.flags = slots_[i].flags;
            entry.name = slots_[i].name;
            break;
        }
        if (WriteStoredAnchorEntry(stream, entry) != kStoredAnchorEntrySize) return engine_result::kWriteFailed;
    }
    *length = kBodySize;
    return engine_result::kOk;
}

}  // namespace vlk
