/*
 * Describes the page style and text style images as layouts that CPackedWalk runs in either
 * direction. The two page style layouts share PageStyleCommon and differ only in how they treat
 * the last 216 working bytes, the area-font entries. Each layout must step through exactly the
 * stored and working sizes of its record, so a step added or resized needs a matching change
 * elsewhere in the same layout.
 */
#include "control/records/packed_style_records.h"

#include "control/records/packed_sub_blocks.h"

namespace vlk {
namespace {

constexpr size_t kNameSize = 34;
constexpr size_t kPartTextSize = 51;
constexpr size_t kAreaFontEntriesSize = 9 * 24;

// A header or footer: its position, then four parts of two 2-bit values and a text
// (218 / 226).
void ColumnBlock(CPackedWalk& walk) {
    // After these two bytes each part takes 54 stored and 56 working bytes: 2 + 4 * 54 = 218 and 2
    // + 4 * 56 = 226.
    walk.Copy(2);
    for (int part = 0; part < 4; ++part) {
        walk.Bits({2, 2});
        walk.Zero(1);
        walk.Copy(kPartTextSize);
        walk.Zero(1);
        walk.Spare(3);
    }
}

// The first 640 stored bytes, the first 554 working bytes.
void PageStyleCommon(CPackedWalk& walk) {
    walk.Bits({1, 1, 1, 1});
    walk.Zero(5);
    walk.Copy(kNameSize);
    packed_block::PageBlockA(walk);
    packed_block::PageBlockB(walk);
    // These stored bytes have no working counterpart: whatever an image holds here is dropped on
    // reading and comes back as zeros on writing.
    walk.Zero(102);
    ColumnBlock(walk);
    ColumnBlock(walk);
}

void PageStyle640(CPackedWalk& walk) {
    PageStyleCommon(walk);
    // The image ends at 640, but the walk must still reach working byte 770 (554 + 216). Writing
    // this form therefore drops the area-font entries.
    walk.Spare(kAreaFontEntriesSize);
}

void PageStyle912(CPackedWalk& walk) {
    PageStyleCommon(walk);
    walk.Zero(16);
    walk.Copy(kAreaFontEntriesSize);
    walk.Zero(40);
}

void TextStyle128(CPackedWalk& walk) {
    walk.Bits({1, 1, 1});
    // The spare steps cover working bytes 3, 49 and 53, which have no place in the image; the zero
    // steps are the reverse, stored bytes with no working field. The two offsets therefore drift
    // apart and end at 128 and 86.
    walk.Spare(1);
    walk.Zero(5);
    walk.Copy(kNameSize);
    packed_block::PairU16(walk);
    walk.Copy(4);
    walk.Bits({1, 1, 2});
    walk.Spare(1);
    walk.Zero(1);
    walk.Bits({1, 2});
    walk.Copy(1);
    walk.Spare(1);
    walk.Copy(2);
    walk.Zero(2);
    walk.Copy(8);
    walk.Bits({1, 1, 1, 1});
    walk.Zero(7);
    packed_block::QuadPair(walk);
    walk.Copy(2);
    walk.Zero(38);
}

}  // namespace

void ReadPageStyle640(std::span<const uint8_t, kPageStyleStored640> stored,
                      std::span<uint8_t, kPageStyleWorkingSize> working) {
    CPackedWalk::Unpack(PageStyle640, stored, working);
}

void ReadPageStyle912(std::span<const uint8_t, kPageStyleStored912> stored,
                      std::span<uint8_t, kPageStyleWorkingSize> working) {
    CPackedWalk::Unpack(PageStyle912, stored, working);
}

size_t WritePageStyle640(std::span<const uint8_t, kPageStyleWorkingSize> working,
                         std::span<uint8_t, kPageStyleStored640> stored) {
    return CPackedWalk::Pack(PageStyle640, working, stored);
}

size_t WritePageStyle912(std::span<const uint8_t, kPageStyleWorkingSize> working,
                         std::span<uint8_t, kPageStyleStored912> stored) {
    return CPackedWalk::Pack(PageStyle912, working, stored);
}

void ReadTextStyle128(std::span<const uint8_t, kTextStyleStoredSize> stored,
                      std::span<uint8_t, kTextStyleWorkingSize> working) {
    CPackedWalk::Unpack(TextStyle128, stored, working);
}

size_t WriteTextStyle128(std::span<const uint8_t, kTextStyleWorkingSize> working,
                         std::span<uint8_t, kTextStyleStoredSize> stored) {
    return CPackedWalk::Pack(TextStyle128, working, stored);
}

}  // namespace vlk
