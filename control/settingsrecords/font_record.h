#pragma once
// The 4-byte font record of the settings records (vertical-writing byte, size code, 16-bit
// size in 1/40 mm) and the size codes that the stream's base sizes stand for.

#include <cstdint>
#include <span>

#include "control/records/doc_serializer.h"

namespace vlk::settings_records {

inline constexpr size_t kFontRecordSize = 4;
inline constexpr uint8_t kSizeGiven = 3;  // the size code of a record that states its size

struct FontRecordSource {
    int32_t size;     // 1/100 mm
    uint16_t hRatio;  // width percentage
    uint16_t vRatio;  // height percentage
    bool vertical;
};

// Whose range codes a failed check answers.
enum class FontRecordChecks { kDocument, kPageStyle };

// Fills the record. The percentages must agree (else the ratio code) and the scaled size lie in
// 176..1765 (else the size code). With coded sizes the size becomes code 1 (up to 253), 0
// (254..338) or 2 (above), each with its nominal size; otherwise code 3 with the size.
[[nodiscard]] int32_t WriteFontRecord(std::span<uint8_t, kFontRecordSize> record, const FontRecordSource& source,
                                      bool codedSizes, FontRecordChecks checks);

// The size (1/100 mm) of a size code and a stored size: code 0 the normal, 1 the small and 2
// the large base size (the stream's when it gave positive ones, else 135, 101, 169), 3 the
// stored size; any other code reads as code 0.
int32_t SizeOfCode(uint8_t code, int16_t stored, const CDocSerializer& serializer);
int32_t ReadFontRecordSize(std::span<const uint8_t, kFontRecordSize> record, const CDocSerializer& serializer);

}  // namespace vlk::settings_records
