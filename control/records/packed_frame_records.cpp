/*
 * Describes the two stored record variants as layouts, lists of steps that CPackedWalk runs for
 * reading and for writing. Both layouts finish with FrameBlock, which nests LineBlock and
 * FillBlock, so a change there alters both record kinds in both directions. The read functions
 * unpack first and then call RefreshFrameMirrors on the frame block's part of the working record,
 * because the walk itself passes over the mirrors. The write functions only pack.
 */
#include "control/records/packed_frame_records.h"

#include "control/records/packed_sub_blocks.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

using WordBits = CPackedWalk::WordField;

// 36 stored bytes, 84 working bytes.
void LineBlock(CPackedWalk& walk) {
    // The second field is kept shifted left by 2: stored bits 10-11 holding 3 become the working
    // byte 12, and 12 is written back as 3.
    walk.Word16({WordBits{10, 4}, WordBits{2, 1, 2}, WordBits{4, 1}});
    walk.Clear(2);
    walk.Word16({WordBits{7, 4}, WordBits{1, 1}, WordBits{2, 1}, WordBits{6, 2}});
    // These fields use 15 bits, so bit 15 is ignored on reading and written as 0.
    walk.Word16({WordBits{10, 4}, WordBits{4, 1}, WordBits{1, 1}});
    walk.Clear(2);
    for (int i = 0; i < 2; ++i) walk.Widen(2, 4, true);
    for (int i = 0; i < 2; ++i) walk.Copy(4);
    for (int i = 0; i < 8; ++i) walk.Widen(2, 4, true);
    walk.Zero(2);
    walk.Clear(12);
}

// 640 stored bytes, 864 working bytes.
void FillBlock(CPackedWalk& walk) {
    // Five stored u16 fill the first five 32-bit head fields; the Clear below zeroes the other
    // three.
    for (int i = 0; i < 5; ++i) walk.Widen(2, 4, false);
    walk.Zero(6);
    walk.Clear(12);
    for (int i = 0; i < 104; ++i) {
        walk.Widen(2, 4, false);
        walk.Copy(4);
    }
}

// 956 stored bytes, 1218 working bytes.
void FrameBlock(CPackedWalk& walk) {
    walk.Copy(2);
    walk.Zero(2);
    walk.Copy(4);
    for (int colour = 0; colour < 2; ++colour) {
        walk.Copy(3);
        walk.Zero(1);
    }
    walk.Zero(16);
    LineBlock(walk);
    walk.Copy(242);
    walk.Zero(4);
    walk.Copy(2);
    FillBlock(walk);
    // Working offsets 1204-1211. Unpacking leaves them stale until RefreshFrameMirrors runs, and
    // packing skips them, so a change made only to a mirror is not stored.
    walk.Spare(8);  // the mirrors
    walk.Spare(6);
}

void LayoutBox(CPackedWalk& walk) {
    walk.Copy(20);
    walk.Zero(12);
    packed_block::PageBlockC(walk);
    FrameBlock(walk);
}

void MergeField(CPackedWalk& walk) {
    walk.Copy(16);
    packed_block::PageBlockC(walk);
    walk.Copy(12);
    packed_block::Flags4(walk);
    walk.Copy(2);
    FrameBlock(walk);
}

}  // namespace

void RefreshFrameMirrors(std::span<uint8_t, frame_image::kFrameBlockSize> frameBlock) {
    plat::StoreLittle<uint32_t>(frameBlock.data() + frame_block::kMirrorV,
                                plat::LoadLittle<uint16_t>(frameBlock.data() + frame_block::kValueV));
    // Three bytes are loaded and four stored, so the colour bytes 11 22 33 become 11 22 33 00.
    plat::StoreUnsigned<plat::ByteOrder::kLittle>(
        frameBlock.data() + frame_block::kMirrorColour2,
        plat::LoadUnsigned<plat::ByteOrder::kLittle>(frameBlock.data() + frame_block::kColour2, 3), 4);
}

void ReadLayoutBoxRecord(std::span<const uint8_t, frame_image::kStoredSize> stored,
                         std::span<uint8_t, frame_image::kLayoutBoxSize> working) {
    CPackedWalk::Unpack(LayoutBox, stored, working);
    RefreshFrameMirrors(working.subspan<frame_image::kLayoutBoxFrameBlock, frame_image::kFrameBlockSize>());
}

void ReadMergeFieldRecord(std::span<const uint8_t, frame_image::kStoredSize> stored,
                          std::span<uint8_t, frame_image::kMergeFieldSize> working) {
    CPackedWalk::Unpack(MergeField, stored, working);
    RefreshFrameMirrors(working.subspan<frame_image::kMergeFieldFrameBlock, frame_image::kFrameBlockSize>());
}

size_t WriteLayoutBoxRecord(std::span<const uint8_t, frame_image::kLayoutBoxSize> working,
                            std::span<uint8_t, frame_image::kStoredSize> stored) {
    return CPackedWalk::Pack(LayoutBox, working, stored);
}

size_t WriteMergeFieldRecord(std::span<const uint8_t, frame_image::kMergeFieldSize> working,
                             std::span<uint8_t, frame_image::kStoredSize> stored) {
    return CPackedWalk::Pack(MergeField, working, stored);
}

}  // namespace vlk
