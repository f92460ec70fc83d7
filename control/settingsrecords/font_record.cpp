/*
 * Checks, scales and encodes a font size into the 4-byte record, and turns a size code back into a
 * size. Writing either states the scaled size itself or replaces it with the nominal size of one
 * of three codes; reading resolves such a code through the serializer's base sizes, so a coded
 * size can come back different from the one written.
 */
#include "control/settingsrecords/font_record.h"

#include <array>

#include "control/settingsrecords/record_bytes.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"

namespace vlk::settings_records {
namespace {

constexpr int32_t kMinSize = 176;
constexpr int32_t kMaxSize = 1765;

// Size codes and the nominal size (1/100 mm) each is written with.
struct SizeCode {
    uint8_t code;
    int32_t nominal;
};

SizeCode CodeOfSize(int32_t size) {
    if (size <= 253) return {1, 254};
    if (size <= 338) return {0, 339};
    return {2, 423};
}

}  // namespace

int32_t WriteFontRecord(std::span<uint8_t, kFontRecordSize> record, const FontRecordSource& source, bool codedSizes,
                        FontRecordChecks checks) {
    const bool document = checks == FontRecordChecks::kDocument;
    // Both checks come before the first write, so a failed call leaves the record untouched.
    if (source.hRatio != source.vRatio) return document ? kDocRatioDiffer : kStyleRatioDiffer;
    const int32_t scaled = ScaleByPercent(source.size, source.hRatio);
    if (scaled < kMinSize || scaled > kMaxSize) return document ? kDocSizeRange : kStyleSizeRange;
    // A scaled size of 300 lies in 254..338 and is written as code 0 with nominal 339.
    const SizeCode coded = codedSizes ? CodeOfSize(scaled) : SizeCode{kSizeGiven, scaled};
    record[0] = source.vertical ? 1 : 0;
    record[1] = coded.code;
    Put16(record, 2, SizeToRecord(coded.nominal));
    return kOk;
}

int32_t SizeOfCode(uint8_t code, int16_t stored, const CDocSerializer& serializer) {
    if (code == kSizeGiven) return SizeFromRecord(stored);
    // In record units of 1/40 mm: 135 is 3.375 mm.
    static constexpr std::array<int16_t, 3> kBuiltIn = {135, 101, 169};
    const size_t index = code < kBuiltIn.size() ? code : 0;
    int16_t size = kBuiltIn[index];
    if (serializer.HasBaseSizes()) {
        // The base-sizes record is normal, small, large; the codes are normal, small, large too.
        const int16_t base = serializer.BaseSizes()[index];
        // A base size of zero or less leaves the built-in one in use for that code alone.
        if (base > 0) size = base;
    }
    return SizeFromRecord(size);
}

int32_t ReadFontRecordSize(std::span<const uint8_t, kFontRecordSize> record, const CDocSerializer& serializer) {
    return SizeOfCode(record[1], Get16(record, 2), serializer);
}

}  // namespace vlk::settings_records
