#pragma once
// The layout-box anchors of the settings stream: at most seven slots, each a box number with its
// flags, its byte position in a stored text and its name, between the record (0x30D1, nine
// 76-byte entries, entry i for box i, the last two empty) and the texts that place the boxes.

#include <array>
#include <cstdint>

#include "control/records/settings_bodies.h"
#include "platform/storage/storage.h"

namespace vlk {

class CLayoutBoxAnchors {
public:
    static constexpr size_t kSlotCount = 7;
    static constexpr uint32_t kEntryCount = 9;
    static constexpr uint32_t kBodySize = kEntryCount * kStoredAnchorEntrySize;  // 684
    // Flag bits of a slot.
    static constexpr uint16_t kValid = 0x0001;
    static constexpr uint16_t kInFootnoteText = 0x0008;

    struct Slot {
        uint16_t boxNumber = 0;
        uint16_t flags = 0;
        int32_t position = 0;  // byte position in the stored text
        uint16_t paragraphWord = 0;
        uint16_t secondWord = 0;
        std::array<uint8_t, kStoredAnchorNameSize> name{};
    };

    size_t Count() const { return count_; }
    const Slot& At(size_t index) const { return slots_[index]; }
    // The next slot that the text import takes (counting down); -1 when none is left.
    int32_t WalkIndex() const { return walk_; }

    // Appends a slot unless all seven are taken; the count after the call.
    size_t Add(const Slot& slot);

    // Reads the record body (at least 684 bytes): the valid entries of boxes 0-6 become the
    // slots, footnote-text anchors first, each group by falling stored position. 1, or -2 for a
    // short body or read (the slots are then empty).
    [[nodiscard]] int32_t Read(plat::IStream* stream, uint32_t bodyLength);
    // Writes the 684-byte body: for box i its first slot, else an empty entry. 1 with the body
    // length in *length, or -3 when a write fails.
    [[nodiscard]] int32_t Write(plat::IStream* stream, uint32_t* length) const;

private:
    void Sort();

    std::array<Slot, kSlotCount> slots_{};
    size_t count_ = 0;
    int32_t walk_ = -1;
};

}  // namespace vlk
