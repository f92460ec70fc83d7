/*
 * Converts a frame's decoration to and from its working frame block. Both directions walk the
 * border's values through two parallel tables, one giving the offset and one the scale, and then
 * treat the line kinds that need more than scaling. Loading multiplies the stored values up and
 * splits combined line kinds into a basic kind plus style or double fields; saving divides and
 * combines them again. The two line block functions mirror each other, so a change to one kind's
 * handling has to be made in both.
 */
#include "control/recordstreams/frame_decoration_blocks.h"

#include <algorithm>
#include <array>

#include "control/frames/frame_decoration.h"
#include "control/recordstreams/stored_frame_units.h"
#include "platform/util/byte_order.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Offsets in the working frame block outside the line block.
constexpr size_t kFillKindWord = 0;
constexpr size_t kFlagByte = 338;
constexpr size_t kFillKind = frame_block::kFillBlock;

// Offsets in the working line block.
namespace line {
// Indexed like border.values and kScales. The first three values stand eight bytes apart because
// the small fields lie between them; from offset 24 on they follow each other directly.
constexpr std::array<size_t, 15> kValue = {0, 8, 16, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68};
constexpr size_t kStyle = 4;  // kept shifted left by two
constexpr size_t kPattern = 5;
constexpr size_t kChanged = 12;
constexpr size_t kBefore = 13;  // the byte before the line kind
constexpr size_t kKind = 14;
constexpr size_t kSecondSides = 20;
constexpr size_t kDouble = 21;
constexpr int kStyleShift = 2;
}  // namespace line

// Which of the border's values are stored in fiftieths, which in tenths, which as they are.
enum class Scale { kLength, kValue, kCopied, kDecorationOnly };
constexpr std::array<Scale, 15> kScales = {Scale::kValue,  Scale::kValue,  Scale::kValue,  Scale::kLength,
                                           Scale::kLength, Scale::kCopied, Scale::kCopied, Scale::kLength,
                                           Scale::kLength, Scale::kLength, Scale::kLength, Scale::kLength,
                                           Scale::kLength, Scale::kLength, Scale::kDecorationOnly};
constexpr size_t kFirstLength = 3;
constexpr size_t kSecondLength = 4;
// This value shares the stored slot of kFirstLength when the line kind is 4; its own slot is
// written as 0 and ignored on load.
constexpr size_t kKind4Length = 14;

namespace kind {
constexpr uint16_t kSingle = 1;
constexpr uint16_t kSecond = 2;
constexpr uint16_t kThird = 3;
constexpr uint16_t kFourth = 4;
constexpr uint16_t kDoubleSingle = 5;
constexpr uint16_t kStyledSingle = 9;
constexpr uint16_t kStyledSecond = 10;
constexpr uint16_t kStyledThird = 11;
constexpr uint16_t kShiftedA = 12;
constexpr uint16_t kShiftedB = 22;
}  // namespace kind
constexpr uint8_t kStyled = 2;
constexpr uint8_t kAllSides = 15;

int32_t Scaled(int32_t stored, int32_t factor) {
    // The product is formed in 64 bits and then limited: 100,000,000 times 50 would not fit in 32
    // bits.
    return plat::SaturateInt32(int64_t{stored} * factor);
}

int32_t LoadI32(const uint8_t* at) { return static_cast<int32_t>(plat::LoadLittle<uint32_t>(at)); }
void StoreI32(uint8_t* at, int32_t value) { plat::StoreLittle<uint32_t>(at, static_cast<uint32_t>(value)); }

// Scales all values first, so the moves between lengths in the switch below work on values already
// in the decoration's unit.
void BorderFromLineBlock(const uint8_t* in, CFrameBorder& border) {
    for (size_t i = 0; i < kScales.size(); ++i) {
        const int32_t stored = kScales[i] == Scale::kDecorationOnly ? 0 : LoadI32(in + line::kValue[i]);
        switch (kScales[i]) {
            case Scale::kLength: border.values[i] = Scaled(stored, kDecorationLineDivisor); break;
            case Scale::kValue: border.values[i] = Scaled(stored, kDecorationValueDivisor); break;
            default: border.values[i] = stored; break;
        }
    }
    // Set whatever the block's kChanged byte holds, as the values have just been multiplied up to
    // the finer unit.
    border.fineUnit = 1;
    border.byte68 = static_cast<uint8_t>(in[line::kStyle] >> line::kStyleShift);
    border.sides69 = in[line::kPattern];
    // Side bits imply style 1, whatever style was stored. This has to precede the switch, where
    // the styled kinds set style 2 and all sides themselves.
    if (border.sides69 != 0) border.byte68 = 1;
    border.byte71 = in[line::kBefore];
    border.sides74 = in[line::kSecondSides];
    border.byte75 = in[line::kDouble];
    uint16_t lineKind = plat::LoadLittle<uint16_t>(in + line::kKind);
    int32_t& first = border.values[kFirstLength];
    int32_t& second = border.values[kSecondLength];
    switch (lineKind) {
        case kind::kFourth:
            // Kind 4 keeps its length in the slot of value 3, so it is moved to value 14 and value
            // 3 is cleared.
            border.values[kKind4Length] = first;
            first = 0;
            break;
        case kind::kDoubleSingle:
            lineKind = kind::kSingle;
            border.byte75 = 1;
            break;
        case kind::kStyledSingle:
            lineKind = kind::kSingle;
            border.byte68 = kStyled;
            border.sides69 = kAllSides;
            // Kind 9 has one stored length, which belongs to the second value; the first becomes
            // 0. Kinds 10 and 11 below keep it in both.
            second = first;
            first = 0;
            break;
        case kind::kStyledSecond:
        case kind::kStyledThird:
            lineKind = lineKind == kind::kStyledSecond ? kind::kSecond : kind::kThird;
            border.byte68 = kStyled;
            border.sides69 = kAllSides;
            second = first;
            break;
        default: break;
    }
    border.value66 = lineKind;
}

void LineBlockFromBorder(const CFrameBorder& border, uint8_t* out) {
    // Starts as zeros, so value 14, which the loop does not convert, is stored as 0.
    std::array<int32_t, 15> stored{};
    for (size_t i = 0; i < kScales.size(); ++i) {
        switch (kScales[i]) {
            case Scale::kLength: stored[i] = DecorationValueToStored(border.values[i], kDecorationLineDivisor); break;
            case Scale::kValue: stored[i] = DecorationValueToStored(border.values[i], kDecorationValueDivisor); break;
            case Scale::kCopied: stored[i] = border.values[i]; break;
            case Scale::kDecorationOnly: break;
        }
    }
    uint16_t lineKind = border.value66;
    uint8_t style = border.byte68;
    // Side bits are dropped when the border has no style.
    uint8_t pattern = style == 0 ? 0 : border.sides69;
    uint8_t before = border.byte71;
    const bool styled = style == kStyled;
    // The combined kind number already says style 2 on all sides, so style and pattern are written
    // as 0 and only the second length is kept. A kind 2 border with a second length of 150 is
    // stored as kind 10 with 3 in the first slot, and loading gives 150 for both lengths. Style is
    // tested before the double flag, so a styled kind 1 becomes 9, not 5.
    if (styled && (lineKind == kind::kSingle || lineKind == kind::kSecond || lineKind == kind::kThird)) {
        lineKind = lineKind == kind::kSingle ? kind::kStyledSingle
                   : lineKind == kind::kSecond ? kind::kStyledSecond
                                               : kind::kStyledThird;
        stored[kFirstLength] = stored[kSecondLength];
        stored[kSecondLength] = 0;
        style = 0;
        pattern = 0;
    } else if (lineKind == kind::kSingle && border.byte75 != 0) {
        lineKind = kind::kDoubleSingle;
    } else if (lineKind == kind::kFourth) {
        stored[kFirstLength] = DecorationValueToStored(border.values[kKind4Length], kDecorationLineDivisor);
    }
    // For these two kinds 1 is stored as 0 and 3 as 2; loading does not reverse this.
    if ((lineKind == kind::kShiftedA || lineKind == kind::kShiftedB) && (before == 1 || before == 3)) --before;
    for (size_t i = 0; i < kScales.size(); ++i) StoreI32(out + line::kValue[i], stored[i]);
    out[line::kStyle] = static_cast<uint8_t>(style << line::kStyleShift);
    out[line::kPattern] = pattern;
    out[line::kChanged] = 0;
    out[line::kBefore] = before;
    plat::StoreLittle<uint16_t>(out + line::kKind, lineKind);
    out[line::kSecondSides] = border.sides74;
    out[line::kDouble] = border.byte75;
}

}  // namespace

void DecorationFromFrameBlock(ConstFrameBlockView block, CFrameDecoration& decoration) {
    CFrameBorder& border = decoration.border;
    BorderFromLineBlock(block.data() + frame_block::kLineBlock, border);
    const uint32_t fillKind = plat::LoadLittle<uint32_t>(block.data() + kFillKind);
    // Limited rather than truncated: 70000 becomes 65535, where a plain cast would give 4464.
    border.value72 = static_cast<uint16_t>(std::min<uint32_t>(fillKind, 0xFFFF));
    // Only a stored 1 counts as set, while saving writes 1 for any nonzero word2.
    border.word2 = block[kFlagByte] == 1 ? 1 : 0;
    border.backgroundPresent = plat::LoadLittle<uint16_t>(block.data() + kFillKindWord) != 0 ? 1 : 0;
    CFrameBackground& background = decoration.background;
    background.leadingWord = plat::LoadLittle<uint16_t>(block.data() + frame_block::kCopied);
    // The leading word takes the first two bytes of the copied block, so the data starts two bytes
    // in, here and on save.
    std::copy_n(block.data() + frame_block::kCopied + 2, background.data.size(), background.data.begin());
    decoration.ReleaseShapes();
}

void DecorationToFrameBlock(const CFrameDecoration& decoration, FrameBlockView block) {
    const CFrameBorder& border = decoration.border;
    LineBlockFromBorder(border, block.data() + frame_block::kLineBlock);
    block[kFlagByte] = border.word2 != 0 ? 1 : 0;
    // A zero word is what loading reads as no background, so value72 is written only when one is
    // present.
    plat::StoreLittle<uint16_t>(block.data() + kFillKindWord, border.backgroundPresent != 0 ? border.value72 : 0);
    const CFrameBackground& background = decoration.background;
    plat::StoreLittle<uint16_t>(block.data() + frame_block::kCopied, background.leadingWord);
    std::copy(background.data.begin(), background.data.end(), block.data() + frame_block::kCopied + 2);
}

}  // namespace vlk
