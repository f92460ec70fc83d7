/*
 * Converts frame entries, object entries and object descriptions between their working structs and
 * fixed-size stored images. Each entry reader and its writer walk the same fields in the same
 * order through a moving cursor, so a change of order or width in one must be made in the other.
 * Descriptions are copied as whole byte blocks, with a small gap forced to zero in both
 * directions.
 */
#include "control/records/object_table_entries.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Bits 0-4 of the first flag byte and bit 0 of the second carry bits 0-4 and 8 of the flags.
constexpr uint32_t kStoredFrameLowFlags = 0x1F;
constexpr uint32_t kStoredFrameHighFlag = 0x100;

// The description's zero bytes between its word at 56 and its five values at 60.
constexpr size_t kObjectDescriptionGap = 58;
constexpr size_t kObjectDescriptionGapSize = 2;
constexpr size_t kObjectDescriptionValidWord = 468;

}  // namespace

// Both bytes at 468 and 469 must be 0xFF to mark no object, so a default, all-zero description
// counts as valid.
bool ObjectDescription::IsValid() const {
    return plat::LoadLittle<uint16_t>(bytes.data() + kObjectDescriptionValidWord) != 0xFFFF;
}

// The reads and skips add up to the full 26 bytes. The vertical and exactAlong members have no
// place in the image and keep their defaults, so a caller that needs them must set them
// afterwards.
FrameTableEntry ReadStoredFrameEntry(std::span<const uint8_t, kStoredFrameEntrySize> stored) {
    plat::LittleEndianReader in(stored);
    FrameTableEntry entry;
    StoredFrameItem& item = entry.item;
    entry.sortKey = in.U16();
    item.entryNumber = in.U16();
    item.storedKind = in.U16();
    item.index = in.U16();
    item.placement = in.U8();
    (void)in.Skip(1);  // the direction flag is not stored
    item.acrossExtent = in.U16();
    item.alongExtent = in.U16();
    // A braced list is evaluated left to right, which ties the first byte to margins[0]; function
    // arguments would not promise that order.
    item.margins = {in.U8(), in.U8()};
    item.type = in.U8();
    (void)in.Skip(1);
    item.fixedWord = in.U16();
    item.fixedByte = in.U8();
    (void)in.Skip(1);
    // Despite its name this member takes two bytes.
    item.boxByte = in.U16();
    const uint8_t low = in.U8();
    const uint8_t high = in.U8();
    // Bits outside the stored set are dropped: bytes 0xFF and 0x03 give 0x11F.
    item.flags = (low & kStoredFrameLowFlags) | ((high & 1u) << 8);
    return entry;
}

void WriteStoredFrameEntry(const FrameTableEntry& entry, std::span<uint8_t, kStoredFrameEntrySize> stored) {
    const StoredFrameItem& item = entry.item;
    plat::LittleEndianWriter out(stored);
    out.Write(entry.sortKey);
    out.Write(item.entryNumber);
    out.Write(item.storedKind);
    out.Write(item.index);
    out.Write(item.placement);
    // Each byte the reader skips must still be written, or the later fields would all shift.
    out.Write(uint8_t{0});
    out.Write(item.acrossExtent);
    out.Write(item.alongExtent);
    out.Write(item.margins[0]);
    out.Write(item.margins[1]);
    out.Write(item.type);
    out.Write(uint8_t{0});
    out.Write(item.fixedWord);
    out.Write(item.fixedByte);
    out.Write(uint8_t{0});
    out.Write(item.boxByte);
    // Flags of 0x3A5 are stored as bytes 0x05 and 0x01 and read back as 0x105.
    out.Write(static_cast<uint8_t>(item.flags & kStoredFrameLowFlags));
    out.Write(static_cast<uint8_t>((item.flags & kStoredFrameHighFlag) != 0 ? 1 : 0));
}

ObjectTableEntry ReadStoredObjectEntry(std::span<const uint8_t, kStoredObjectEntrySize> stored) {
    plat::LittleEndianReader in(stored);
    ObjectTableEntry entry;
    (void)in.ReadInts(std::span<uint16_t>(entry.words));
    const uint8_t first = in.U8();
    const uint8_t second = in.U8();
    entry.firstFlag = first & 1u;
    entry.secondFlag = second & 1u;
    // The second and third flags share a byte, in bits 0 and 4, so 0x11 sets both. The last two
    // bytes of the image are not read.
    entry.thirdFlag = (second >> 4) & 1u;
    return entry;
}

void WriteStoredObjectEntry(const ObjectTableEntry& entry, std::span<uint8_t, kStoredObjectEntrySize> stored) {
    plat::LittleEndianWriter out(stored);
    out.WriteInts(std::span<const uint16_t>(entry.words));
    // Flags are reduced to one bit, so a working value of 5 reads back as 1.
    out.Write(static_cast<uint8_t>(entry.firstFlag != 0 ? 1 : 0));
    out.Write(static_cast<uint8_t>((entry.secondFlag != 0 ? 1 : 0) | (entry.thirdFlag != 0 ? 0x10 : 0)));
    // Six words and two flag bytes make 14 bytes; this word fills the entry to 16.
    out.Write(uint16_t{0});
}

ObjectDescription ReadStoredObjectDescription(std::span<const uint8_t, kObjectDescriptionSize> stored) {
    ObjectDescription description;
    std::copy(stored.begin(), stored.end(), description.bytes.begin());
    // Clearing after the copy keeps stray stored values in bytes 58 and 59 out of the working
    // form.
    std::fill_n(description.bytes.begin() + kObjectDescriptionGap, kObjectDescriptionGapSize, uint8_t{0});
    return description;
}

void WriteStoredObjectDescription(const ObjectDescription& description,
                                  std::span<uint8_t, kObjectDescriptionSize> stored) {
    std::copy(description.bytes.begin(), description.bytes.end(), stored.begin());
    // The gap is cleared again because the byte array is public and may have been changed since it
    // was read.
    std::fill_n(stored.begin() + kObjectDescriptionGap, kObjectDescriptionGapSize, uint8_t{0});
}

}  // namespace vlk
