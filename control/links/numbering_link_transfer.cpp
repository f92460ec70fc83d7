// Numbering links through a copy and a paste: the links and references of copied fields are
// marked for the copy's streams (numbering_link_stream.cpp), and every pasted numbering field
// and reference gets a record of its own.
#include "control/links/link_table.h"
#include "control/links/numbering_settings.h"

namespace vlk {

void CNumberingSettings::ResetMarks() {
    markedLinks_.clear();
    markedReferences_.clear();
}

void CNumberingSettings::MarkLink(int16_t id) {
    NumberingLink link;
    if (ReadLink(id, link)) markedLinks_.insert(id);
}

void CNumberingSettings::MarkReference(int16_t id) {
    NumberingReference reference;
    if (ReadReference(id, reference)) markedReferences_.insert(id);
}

int16_t CNumberingSettings::AdoptPastedLink(const NumberingLink& pasted, NumberingAreaKey key) {
    if (pasted.level < 0 || pasted.level >= kNumberingLevels || count_ == INT16_MAX) return -1;
    const int16_t id = AllocLinkId();
    if (id < 0) return -1;
    NumberingLink link;
    link.id = id;
    link.level = pasted.level;
    link.fixed = pasted.fixed != 0 && pasted.fixedNumber >= 0 && pasted.fixedNumber <= kNumberLimit ? 1 : 0;
    link.fixedNumber = link.fixed != 0 ? pasted.fixedNumber : int16_t{0};
    link.number = link.fixed != 0 ? pasted.fixedNumber : int16_t{-1};
    link.numberValid = link.fixed;
    link.areaKind = key.kind;
    link.areaId = key.id;
    chainJournal_.Record(kLinkChainCode);
    if (WriteLink(id, link) != 1) {
        static_cast<void>(links_->FreeSlot(id));  // the slot taken a moment ago goes back
        return -1;
    }
    ++count_;
    return id;
}

int16_t CNumberingSettings::AdoptPastedReference(int16_t target) {
    NumberingLink link;
    if (!ReadLink(target, link)) return -1;
    const int16_t id = AllocReferenceId();
    if (id < 0) return -1;
    if (CreateReference(id, target) != 1) {
        static_cast<void>(references_->FreeSlot(id));  // as above
        return -1;
    }
    return id;
}

}  // namespace vlk
