#pragma once
// The layout-box anchors of the settings stream: at most seven slots, each a box number with its
// flags, its byte position in a stored text and its name, between the record (0x30D1, nine
// 76-byte entries, entry i for box i, the last two empty) and the texts that place the boxes.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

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
    static constexpr uint16_t kExported = 0x0004;  // set on every anchor the export adds
    static constexpr uint16_t kInFootnoteText = 0x0008;
    static constexpr uint16_t kNamed = 0x0020;
    // Text mode of the export's footnote text.
    static constexpr int32_t kFootnoteTextMode = 1;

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

    // The export's anchor of a layout box at a stored position of the body (text mode 0) or the
    // footnote text (1): flags 5 or 13, the name in stored characters as far as they fit 64
    // bytes (flag 0x20 when any byte was stored). With all seven slots taken the anchor is
    // dropped and counted. The count after the call.
    size_t AddLayoutBoxAnchor(int32_t textMode, uint16_t boxNumber, int32_t position, std::u16string_view name);
    // The same with the name in stored characters already (as far as whole characters fit).
    size_t AddLayoutBoxAnchor(int32_t textMode, uint16_t boxNumber, int32_t position,
                              std::span<const uint8_t> storedName);
    // Anchors the export had to drop since the last Read or Clear.
    int32_t DroppedCount() const { return dropped_; }
    void Clear();

    // The import's walk, from the top of the sorted slots: the body anchors by rising position,
    // then those of the footnote text. The next slot of the current text (footnoteText: the
    // footnote text, which passes over the body anchors left for good) whose position lies
    // below limit; -1 when there is none yet.
    int32_t NextAnchorBefore(int32_t limit, bool footnoteText);
    // The same regardless of position.
    int32_t NextAnchor(bool footnoteText);
    // Slot accessors by index; an index not below the count changes nothing and reads 0.
    void SetAnchorPosition(int32_t slot, int32_t position);
    uint16_t GetAnchorBoxNumber(int32_t slot) const;
    // Copies the slot: 1, or 0 when the index is not below the count.
    int32_t GetAnchorSlot(int32_t slot, Slot& out) const;
    // Every slot of the paragraph word whose position lies past the body's stored length takes
    // the position.
    void RepairPositions(uint16_t paragraphWord, int32_t position, int32_t bodyLength);

    // Reads the record body (at least 684 bytes): the valid entries of boxes 0-6 become the
    // slots, footnote-text anchors first, each group by falling stored position. 1, or -2 for a
    // short body or read (the slots are then empty).
    [[nodiscard]] int32_t Read(plat::IStream* stream, uint32_t bodyLength);
    // Writes the 684-byte body: for box i its first slot, else an empty entry. 1 with the body
    // length in *length, or -3 when a write fails.
    [[nodiscard]] int32_t Write(plat::IStream* stream, uint32_t* length) const;

private:
    void Sort();
    bool Holds(int32_t slot) const { return slot >= 0 && static_cast<size_t>(slot) < count_; }
    int32_t NextOfText(bool footnoteText, const int32_t* limit);

    std::array<Slot, kSlotCount> slots_{};
    size_t count_ = 0;
    int32_t walk_ = -1;
    int32_t dropped_ = 0;
};

}  // namespace vlk
