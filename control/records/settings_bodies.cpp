/*
 * Converts settings between the fixed-size block held in memory and the packed body kept in a
 * stream, and reads and writes font and anchor entries. One layout function per form drives both
 * packing and unpacking, so a change to it alters both directions together. kForms ties each
 * layout to its two sizes, which are checked before a walk starts. Font and anchor entries do
 * without the walk and are handled field by field or as raw bytes. The stream functions answer a
 * byte count, or 0 on failure.
 */
#include "control/records/settings_bodies.h"

#include <algorithm>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/packed_sub_blocks.h"
#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Each form is a layout of the packed walk (packed_walk.h); the page blocks are those the style
// and frame records share (packed_sub_blocks.h).
void PageFormatBody(CPackedWalk& walk) { packed_block::PageBlockA(walk); }
// Units 0-3 and 5-10 travel as they are; the font record's two bytes and the four setting bytes
// are packed.
void LineBody(CPackedWalk& walk) {
    // This part turns the 48 block bytes into 46 body bytes; the zeros fill the body up to 64.
    packed_block::PageBlockB(walk);
    walk.Zero(18);
}
// Eight bytes are copied, two block bytes share one body byte and seven zeros follow: 10 block
// bytes against 8 + 1 + 7 = 16 in the body.
void PrintBody(CPackedWalk& walk) {
    walk.Copy(8);
    walk.Bits({1, 1});
    walk.Zero(7);
}
// Spare counts bytes that only the block has, Zero bytes that only the body has: 5 + 3 + 12 = 20
// against 1 + 1 + 12 + 2 = 16.
void AreaSettingsBody(CPackedWalk& walk) {
    walk.Bits({1, 1, 2, 1, 1});
    walk.Spare(3);
    walk.Zero(1);
    walk.Copy(12);
    walk.Zero(2);
}
// The body's second flags byte keeps two more flags in bits 5 and 6 that the block does not.
void SplitBody(CPackedWalk& walk) {
    walk.Bits({1, 1, 1});
    walk.Spare(1);
    walk.Zero(1);
    walk.Copy(2);
    walk.Spare(2);
    walk.Zero(4);
    walk.Bits({2, 1, 1, 1});
    walk.Zero(7);
}
void GapBody(CPackedWalk& walk) {
    walk.Copy(4);
    walk.Zero(12);
}
// Each of the four parts takes 4 block bytes, two of them spare, and 2 body bytes, so the sizes
// are 4 + 16 = 20 and 2 + 8 = 10.
void HeaderFooterBody(CPackedWalk& walk) {
    walk.Copy(2);
    walk.Spare(2);
    for (int part = 0; part < 4; ++part) {
        walk.Bits({2, 2});
        walk.Zero(1);
        walk.Spare(2);
    }
}
void HeaderFooterTextsBody(CPackedWalk& walk) { walk.Copy(204); }
void AreaFontsBody(CPackedWalk& walk) {
    walk.Copy(216);
    walk.Zero(24);
}
void ForbiddenHalfBody(CPackedWalk& walk) {
    walk.Copy(60);
    walk.Narrow(2, 1);
}
void BaseSizesBody(CPackedWalk& walk) {
    walk.Copy(6);
    walk.Zero(10);
}
void TabColumnsBody(CPackedWalk& walk) { walk.Copy(34); }
void TabStopsBody(CPackedWalk& walk) { walk.Copy(13); }
void StyleFlagsBody(CPackedWalk& walk) { walk.Copy(26); }

struct FormLayout {
    SettingsBodyShape shape;
    CPackedWalk::Layout layout;
};

// Indexed by the value of SettingsBodyForm, so the rows must keep the order of its enumerators.
// Each row gives the block size, then the body size, and both must match what its walk covers.
constexpr FormLayout kForms[] = {
    {{16, 16}, PageFormatBody},      {{48, 64}, LineBody},          {{10, 16}, PrintBody},
    {{20, 16}, AreaSettingsBody},    {{12, 16}, SplitBody},         {{4, 16}, GapBody},
    {{20, 10}, HeaderFooterBody},    {{204, 204}, HeaderFooterTextsBody}, {{216, 240}, AreaFontsBody},
    {{61, 62}, ForbiddenHalfBody},   {{6, 16}, BaseSizesBody},      {{34, 34}, TabColumnsBody},
    {{13, 13}, TabStopsBody},        {{26, 26}, StyleFlagsBody},
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kForms) == static_cast<size_t>(SettingsBodyForm::kStyleFlags) + 1);

// There is no range check: form must be one of the enumerators.
const FormLayout& LayoutOf(SettingsBodyForm form) { return kForms[static_cast<size_t>(form)]; }

bool HasShape(const FormLayout& form, std::span<const uint8_t> block, std::span<const uint8_t> body) {
    return block.size() == form.shape.blockSize && body.size() == form.shape.bodySize;
}

}  // namespace

SettingsBodyShape ShapeOfSettingsBody(SettingsBodyForm form) { return LayoutOf(form).shape; }

bool PackSettingsBody(SettingsBodyForm form, std::span<const uint8_t> block, std::span<uint8_t> body) {
    const FormLayout& layout = LayoutOf(form);
    if (!HasShape(layout, block, body)) return false;
    CPackedWalk::Pack(layout.layout, block, body);
    return true;
}

bool UnpackSettingsBody(SettingsBodyForm form, std::span<const uint8_t> body, std::span<uint8_t> block) {
    const FormLayout& layout = LayoutOf(form);
    if (!HasShape(layout, block, body)) return false;
    // The block's spare bytes read as zero.
    std::fill(block.begin(), block.end(), uint8_t{0});
    CPackedWalk::Unpack(layout.layout, body, block);
    return true;
}

// The block's size is checked before the read, so a mismatch leaves the stream where it was, and
// block changes only after the full body has arrived.
uint32_t ReadSettingsBody(plat::IStream* stream, SettingsBodyForm form, std::span<uint8_t> block) {
    const SettingsBodyShape shape = ShapeOfSettingsBody(form);
    if (stream == nullptr || block.size() != shape.blockSize) return 0;
    // 240 is the largest body in kForms (AreaFontsBody); a larger form needs a larger array here
    // and in WriteSettingsBody.
    std::array<uint8_t, 240> body{};
    const std::span<uint8_t> bytes(body.data(), shape.bodySize);
    if (ReadRecordBytes(stream, bytes) != engine_result::kOk) return 0;
    return UnpackSettingsBody(form, bytes, block) ? static_cast<uint32_t>(shape.bodySize) : 0;
}

uint32_t WriteSettingsBody(plat::IStream* stream, SettingsBodyForm form, std::span<const uint8_t> block) {
    const SettingsBodyShape shape = ShapeOfSettingsBody(form);
    std::array<uint8_t, 240> body{};
    const std::span<uint8_t> bytes(body.data(), shape.bodySize);
    if (stream == nullptr || !PackSettingsBody(form, block, bytes)) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written))) return 0;
    // After a short write this is less than the body size, so callers must compare it.
    return written;
}

namespace {

// Bytes 22 to 31 are cleared in both directions, so what an entry holds there is neither stored
// nor returned.
constexpr size_t kFontEntryClearedAt = 22;
constexpr size_t kFontEntryClearedLength = 10;

void ClearFontEntryGap(StoredFontEntry& entry) {
    std::fill_n(entry.begin() + kFontEntryClearedAt, kFontEntryClearedLength, uint8_t{0});
}

}  // namespace

// The caller's entry is assigned after a complete read and keeps its old value on failure.
uint32_t ReadStoredFontEntry(plat::IStream* stream, StoredFontEntry& entry) {
    StoredFontEntry read{};
    if (stream == nullptr || ReadRecordBytes(stream, read) != engine_result::kOk) return 0;
    ClearFontEntryGap(read);
    entry = read;
    return kStoredFontEntrySize;
}

uint32_t WriteStoredFontEntry(plat::IStream* stream, const StoredFontEntry& entry) {
    StoredFontEntry body = entry;
    ClearFontEntryGap(body);
    uint32_t written = 0;
    if (stream == nullptr || plat::Failed(stream->Write(body.data(), kStoredFontEntrySize, &written))) return 0;
    return written;
}

uint32_t ReadStoredAnchorEntry(plat::IStream* stream, StoredAnchorEntry& entry) {
    std::array<uint8_t, kStoredAnchorEntrySize> body{};
    if (stream == nullptr || ReadRecordBytes(stream, body) != engine_result::kOk) return 0;
    plat::ByteReader<plat::ByteOrder::kLittle> reader(body);
    StoredAnchorEntry read;
    read.position = reader.Read<uint32_t>();
    read.paragraphWord = reader.Read<uint16_t>();
    read.secondWord = reader.Read<uint16_t>();
    read.thirdWord = reader.Read<uint16_t>();
    read.flags = reader.Read<uint16_t>();
    // The name is taken from the end of the body, not from where the reader stands after its 12
    // bytes.
    std::copy(body.end() - kStoredAnchorNameSize, body.end(), read.name.begin());
    entry = read;
    return kStoredAnchorEntrySize;
}

uint32_t WriteStoredAnchorEntry(plat::IStream* stream, const StoredAnchorEntry& entry) {
    std::array<uint8_t, kStoredAnchorEntrySize> body{};
    plat::ByteWriter<plat::ByteOrder::kLittle> writer(body);
    writer.Write<uint32_t>(entry.position);
    writer.Write<uint16_t>(entry.paragraphWord);
    writer.Write<uint16_t>(entry.secondWord);
    writer.Write<uint16_t>(entry.thirdWord);
    writer.Write<uint16_t>(entry.flags);
    // Body bytes between the 12 written above and the name, if the sizes leave any, stay zero.
    std::copy(entry.name.begin(), entry.name.end(), body.end() - kStoredAnchorNameSize);
    uint32_t written = 0;
    if (stream == nullptr || plat::Failed(stream->Write(body.data(), kStoredAnchorEntrySize, &written))) return 0;
    return written;
}

}  // namespace vlk
