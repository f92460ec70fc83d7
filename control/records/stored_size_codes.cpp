/*
 * Translates between 16-bit size codes and the size, ratios and flags of a character's attribute
 * record. On load, ApplySizeCode decodes the code and sets either the size or the ratios. On save,
 * SizeCodeOf takes the point form for a record with a size and otherwise lets RatioCodeOf choose
 * the nearest ratio step, which may also rewrite the caller's character.
 */
#include "control/records/stored_size_codes.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint16_t kPointValueMask = 0x0FFF;
constexpr uint16_t kMinPointCode = 71;
constexpr uint16_t kMaxPointCode = 3528;
constexpr uint8_t kUnsetRatio = 0;

// The percentage of a width or height code.
int32_t PercentOfCode(uint32_t code) {
    if (code == 1) return 50;
    if (code == 2) return 200;
    return 100;
}

uint32_t BasePosition(const CTextAttrRecord& record) {
    return record.GetSwitch(CTextAttrRecord::kBasePositionShift);
}

void SetBasePositionSetting(CTextAttrRecord& record, uint32_t setting) {
    // Both bits of the setting are cleared first; setting must lie in 0-3 or it would spill into
    // neighbouring flags.
    record.Flags = (record.Flags & ~(3u << CTextAttrRecord::kBasePositionShift)) |
                   (setting << CTextAttrRecord::kBasePositionShift);
}

// The point form's size in the record's units, on the line grid through its rounding.
int64_t SizeOfPoints(int64_t points, bool onGrid) {
    // 100 points give 71 × 254 - 127 = 17907, then 17907 / 72 + 1 = 249 on the grid against 250
    // off it; StoredPointsOfSize takes both back to 100.
    if (onGrid) return ((points * 180 + 127) / 254 * 254 - 127) / 72 + 1;
    return SizeOfStoredPoints(points);
}

uint16_t PointCode(const CTextAttrRecord& record, int32_t width) {
    // Size 250 at width 200 counts as 500 and gives 200 points; the height ratio plays no part.
    const int64_t points = StoredPointsOfSize(int64_t{width} * record.CharSize / 100);
    // The upper bound 3528 fits in bits 0-11, so the size cannot touch the flag bits 14 and 15.
    auto code = static_cast<uint16_t>(kSizeCodePointForm | std::clamp<int64_t>(points, kMinPointCode, kMaxPointCode));
    if (record.GetSwitch(CTextAttrRecord::kAdjustmentShift) == 1) code |= kSizeCodeAdjustmentOff;
    return code;
}

// widens tells SizeCodeOf to replace a single-byte character by its full-width form.
struct RatioCode {
    uint16_t code;
    bool widens;
};

// The ratio code of a width and height; narrow: a character of half width that cannot widen.
RatioCode RatioCodeOf(int32_t width, int32_t height, bool narrow) {
    // The tests run from wide to narrow, so their order matters. The steps at 133 and 66 match
    // what the two-thirds bit yields on load: 150 by 150 gives 0x222, which loads as 133 by 133.
    if (width >= 200 && !narrow) return {static_cast<uint16_t>(height < 200 ? 0x002 : 0x022), true};
    if (width >= 133 && !narrow) return {static_cast<uint16_t>(height < 133 ? 0x202 : 0x222), true};
    if (width >= 100) return {static_cast<uint16_t>(height < 200 ? 0x000 : 0x020), false};
    // A narrow character never gets past this line, so its width is stored as 66 % at the least.
    if (width >= 66 || narrow) return {static_cast<uint16_t>(height < 133 ? 0x200 : 0x220), false};
    if (width >= 50) return {static_cast<uint16_t>(height >= 200 ? 0x021 : height >= 100 ? 0x001 : 0x011), true};
    return {static_cast<uint16_t>(height >= 133 ? 0x221 : height >= 66 ? 0x201 : 0x211), true};
}

}  // namespace

int64_t SizeOfStoredPoints(int64_t points) {
    // Only odd sizes leave a half to settle: 101 has remainder 584 and gives 253, 105 has
    // remainder 416 and gives 262.
    const bool roundUp = points % 2 != 0 && (points * 720) % 1016 > 511;
    return points * 5 / 2 + (roundUp ? 1 : 0);
}

int64_t StoredPointsOfSize(int64_t size) { return ((size * 72 + 127) / 254 * 127 + 45) / 90; }

SizeCodeParts DecodeSizeCode(uint16_t code) {
    SizeCodeParts parts = DecodeSizeCode2(code);
    // Replaces the low bits that DecodeSizeCode2 left in value: for 0x021 it had 1, the height
    // code is 2.
    if (parts.pointForm == 0) parts.value = (code >> 4) & 0xF;
    return parts;
}

SizeCodeParts DecodeSizeCode2(uint16_t code) {
    SizeCodeParts parts;
    if ((code & kSizeCodePointForm) != 0) {
        parts.pointForm = 1;
        parts.adjustmentOff = (code & kSizeCodeAdjustmentOff) != 0 ? 1 : 0;
        parts.value = code & kPointValueMask;
        return parts;
    }
    parts.twoThirds = (code & kSizeCodeTwoThirds) != 0 ? 1 : 0;
    parts.lowSetting = (code & kSizeCodeLowSetting) != 0 ? 1 : 0;
    parts.widthCode = code & 0xF;
    parts.value = code & 0x3;
    return parts;
}

size_t ParseSizeCode(std::span<const uint8_t> bytes, SizeCodeParts& parts) {
    if (bytes.size() < 2) return 0;
    parts = DecodeSizeCode(plat::LoadLittle<uint16_t>(bytes.data()));
    return 2;
}

void ApplySizeCode(uint16_t code, CTextAttrRecord& record, bool onGrid) {
    const SizeCodeParts parts = DecodeSizeCode(code);
    if (parts.pointForm != 0) {
        record.CharSize = static_cast<uint16_t>(SizeOfPoints(parts.value, onGrid));
        record.SetAdjustment(parts.adjustmentOff == 0);
        return;
    }
    int32_t width = PercentOfCode(parts.widthCode);
    int32_t height = PercentOfCode(parts.value);
    // Decided on the coded percentages, before the two-thirds scaling; afterwards a plain 100 %
    // would be 66 and would change the base position too.
    if (width < 100 && height < 100) SetBasePositionSetting(record, parts.lowSetting != 0 ? 3 : 1);
    if (parts.twoThirds != 0) {
        width = width * 2 / 3;
        height = height * 2 / 3;
    }
    record.CharHRatio = static_cast<uint8_t>(width);
    record.CharVRatio = static_cast<uint8_t>(height);
    record.Flags |= CTextAttrRecord::kNotBlank;
}

uint16_t SizeCodeOf(const CTextAttrRecord& record, StoredChar* character) {
    const int32_t width = record.CharHRatio == kUnsetRatio ? 100 : record.CharHRatio;
    const int32_t height = record.CharVRatio == kUnsetRatio ? 100 : record.CharVRatio;
    // A size wins over the ratios, and the character stays as it is.
    if (record.CharSize != 0) return PointCode(record, width);

    const std::span<const uint8_t> bytes = character != nullptr ? character->View() : std::span<const uint8_t>();
    // A single byte is not narrow, because it can still be widened below.
    const bool narrow = !IsStoredCharDoubleWidth(bytes) && character != nullptr && character->count != 1;
    RatioCode ratio = RatioCodeOf(width, height, narrow);
    // Height code 1 comes only with width code 1 from RatioCodeOf, the case in which ApplySizeCode
    // reads this bit.
    if (((ratio.code >> 4) & 0xF) == 1 && BasePosition(record) == 3) ratio.code |= kSizeCodeLowSetting;
    if (ratio.widens && character != nullptr && character->count == 1) {
        // When the byte has no full-width form it stays single while the code is kept; callers
        // must read count again after the call.
        if (const auto wide = FullWidthOfStoredByte(character->bytes[0])) {
            character->bytes[0] = (*wide)[0];
            character->bytes[1] = (*wide)[1];
            character->count = 2;
        }
    }
    return ratio.code;
}

}  // namespace vlk
