/*
 * Collect notes slots of the anchor table together with a text position, and Register later hands
 * them to the sink once, sorted by box number.
 */
#include "control/recordstreams/pending_layout_box_anchors.h"

#include <algorithm>
#include <span>

#include "control/records/stored_chars.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CPendingLayoutBoxAnchors::Collect(CLayoutBoxAnchors& anchors, bool footnoteText, const int32_t* limit, int32_t u) {
    // The room is tested before the table is asked, so no anchor is drawn that could not be noted.
    while (count_ < kMaxPending) {
        const int32_t slot = limit != nullptr ? anchors.NextAnchorBefore(*limit, footnoteText) : anchors.NextAnchor(footnoteText);
        if (slot < 0) return;
        pending_[count_++] = {slot, u};
    }
}

void CPendingLayoutBoxAnchors::Register(const CLayoutBoxAnchors& anchors, uint16_t textId,
                                        const LayoutBoxAnchorSink& sink) {
    const std::span<Pending> noted(pending_.data(), count_);
    // The span still covers the noted entries, so the list is already empty when the sink is
    // missing or its failure raises the exception.
    count_ = 0;
    if (!sink) return;
    // The stable sort keeps entries of equal box number in the order they were noted.
    std::stable_sort(noted.begin(), noted.end(), [&anchors](const Pending& a, const Pending& b) {
        return anchors.GetAnchorBoxNumber(a.slot) < anchors.GetAnchorBoxNumber(b.slot);
    });
    for (const Pending& pending : noted) {
        CLayoutBoxAnchors::Slot slot;
        if (anchors.GetAnchorSlot(pending.slot, slot) == 0) continue;
        const std::u16string name = DecodeStoredString(slot.name);
        if (!sink(slot.boxNumber, textId, pending.position, name)) throw plat::CMemoryException();
    }
}

}  // namespace vlk
