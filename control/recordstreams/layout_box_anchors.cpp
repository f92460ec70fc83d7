/*
 * Holds the layout-box anchors in a fixed array between the stored record and the texts. An import
 * calls Read, which fills and sorts the slots and sets the walk to the top one; the walk then
 * counts down and gives each slot at most once. An export adds anchors and calls Write, which
 * looks them up by box number, so their order in the array matters only when two share a box.
 * Adding never starts a walk.
 */
#include "control/recordstreams/layout_box_anchors.h"

#include <algorithm>
#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/stored_chars.h"

namespace vlk {
namespace {

// The words that the export writes for an anchor of its own.
constexpr uint16_t kExportWord = 0xFFFF;

bool InFootnoteText(const CLayoutBoxAnchors::Slot& slot) {
    return (slot.flags & CLayoutBoxAnchors::kInFootnoteText) != 0;
}

}  // namespace

// A full array drops the slot without counting it in dropped_; that count is kept by the
// layout-box variant, which checks for room first.
size_t CLayoutBoxAnchors::Add(const Slot& slot) {
    if (count_ < kSlotCount) slots_[count_++] = slot;
    return count_;
}

size_t CLayoutBoxAnchors::AddLayoutBoxAnchor(int32_t textMode, uint16_t boxNumber, int32_t position,
                                             std::span<const uint8_t> storedName) {
    if (count_ >= kSlotCount) {
        ++dropped_;
        return count_;
    }
    Slot slot;
    slot.boxNumber = boxNumber;
    // The flags come to 1 + 4 = 5 for the body and 5 + 8 = 13 for the footnote text.
    slot.flags = kValid | kExported | (textMode == kFootnoteTextMode ? kInFootnoteText : 0);
    slot.position = position;
    slot.paragraphWord = kExportWord;
    slot.secondWord = kExportWord;
    size_t used = 0;
    // Copies whole stored characters up to a zero byte or the end of the name. With 63 bytes used,
    // a two-byte character would need 65 and ends the copy, so no character is cut in half.
    while (used < storedName.size() && storedName[used] != 0) {
        const size_t length = StoredCharLength(storedName[used]);
        if (used + length > slot.name.size() || used + length > storedName.size()) break;
        std::copy_n(storedName.begin() + static_cast<std::ptrdiff_t>(used), length,
                    slot.name.begin() + static_cast<std::ptrdiff_t>(used));
        used += length;
    }
    if (used != 0) slot.flags |= kNamed;
    return Add(slot);
}

size_t CLayoutBoxAnchors::AddLayoutBoxAnchor(int32_t textMode, uint16_t boxNumber, int32_t position,
                                             std::u16string_view name) {
    // Enough for the 64 bytes the slot keeps: one unit gives at least one byte.
    std::array<uint8_t, kStoredAnchorNameSize> stored{};
    size_t used = 0;
    for (const char16_t unit : name) {
        const StoredChar character = EncodeStoredChar(unit, nullptr);
        if (used + character.count > stored.size()) break;
        std::copy_n(character.bytes.begin(), character.count, stored.begin() + static_cast<std::ptrdiff_t>(used));
        used += character.count;
    }
    return AddLayoutBoxAnchor(textMode, boxNumber, position, std::span<const uint8_t>(stored.data(), used));
}

void CLayoutBoxAnchors::Clear() {
    count_ = 0;
    walk_ = -1;
    dropped_ = 0;
}

// Sorting put the footnote anchors below the body anchors, so the walk meets the body anchors
// first. A body call stops at a footnote slot and leaves the walk there for the footnote text. A
// footnote call moves past remaining body slots even when it then returns -1 because of the limit.
int32_t CLayoutBoxAnchors::NextOfText(bool footnoteText, const int32_t* limit) {
    if (walk_ < 0) return -1;
    if (footnoteText) {
        while (walk_ >= 0 && !InFootnoteText(slots_[static_cast<size_t>(walk_)])) --walk_;
    } else if (InFootnoteText(slots_[static_cast<size_t>(walk_)])) {
        return -1;
    }
    if (walk_ < 0 || (limit != nullptr && slots_[static_cast<size_t>(walk_)].position >= *limit)) return -1;
    // Taking a slot moves the walk on, so the same anchor is not returned again; a slot at or past
    // the limit stays for a later call.
    return walk_--;
}

int32_t CLayoutBoxAnchors::NextAnchorBefore(int32_t limit, bool footnoteText) { return NextOfText(footnoteText, &limit); }

int32_t CLayoutBoxAnchors::NextAnchor(bool footnoteText) { return NextOfText(footnoteText, nullptr); }

void CLayoutBoxAnchors::SetAnchorPosition(int32_t slot, int32_t position) {
    if (Holds(slot)) slots_[static_cast<size_t>(slot)].position = position;
}

uint16_t CLayoutBoxAnchors::GetAnchorBoxNumber(int32_t slot) const {
    return Holds(slot) ? slots_[static_cast<size_t>(slot)].boxNumber : 0;
}

int32_t CLayoutBoxAnchors::GetAnchorSlot(int32_t slot, Slot& out) const {
    if (!Holds(slot)) return 0;
    out = slots_[static_cast<size_t>(slot)];
    return 1;
}

// The slots are not sorted again, so the walk keeps the order of the positions that were read.
void CLayoutBoxAnchors::RepairPositions(uint16_t paragraphWord, int32_t position, int32_t bodyLength) {
    for (size_t i = 0; i < count_; ++i) {
        if (slots_[i].paragraphWord == paragraphWord && slots_[i].position > bodyLength) slots_[i].position = position;
    }
}

int32_t CLayoutBoxAnchors::Read(plat::IStream* stream, uint32_t bodyLength) {
    Clear();
    if (bodyLength < kBodySize) return engine_result::kBadData;
    // The index of the entry is the box number, and invalid entries leave no gap in the slots. The
    // last two of the nine entries are not read from the stream.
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
    // With no valid entry this gives -1, which ends the walk at once.
    walk_ = static_cast<int32_t>(count_) - 1;
    return engine_result::kOk;
}

// Exchange sort: body 10, footnote 5, body 30 becomes footnote 5, body 30, body 10. Walked from
// the top, that gives body 10, body 30, footnote 5.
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
        // Boxes 7 and 8 skip the search and get a default entry, as does a box without a slot. The
        // two words are written as 0xFFFF even for slots that were read with other values.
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
