#pragma once
// The header or footer record of the record streams: a 16-bit position (1/40 mm), two reserved
// bytes and four parts of four bytes (code, kind, two reserved bytes), with the four texts
// apart, 51 bytes each (at most 50 bytes of code-page 932 text and a NUL).

#include <array>
#include <cstdint>
#include <string>

#include "control/settingsrecords/record_bytes.h"

namespace vlk::settings_records {

inline constexpr size_t kHeaderFooterRecordSize = 20;
inline constexpr size_t kHeaderFooterTextSize = 51;
inline constexpr size_t kHeaderFooterTextsSize = 4 * kHeaderFooterTextSize;
inline constexpr size_t kHeaderFooterPartCount = 4;
inline constexpr size_t kMaxPartTextBytes = 50;

// Part codes.
inline constexpr uint8_t kPartLeft = 0;
inline constexpr uint8_t kPartCentre = 1;
inline constexpr uint8_t kPartRight = 2;
inline constexpr uint8_t kPartUnused = 3;
// Part kinds: the first page type only, the second only, every page.
inline constexpr uint8_t kFirstPageType = 0;
inline constexpr uint8_t kSecondPageType = 1;
inline constexpr uint8_t kEveryPage = 2;

struct HeaderFooterPart {
    uint8_t code = kPartUnused;
    uint8_t kind = kEveryPage;
    std::string text;  // code page 932, at most 50 bytes
};

struct HeaderFooterParts {
    int16_t position = 0;
    std::array<HeaderFooterPart, kHeaderFooterPartCount> parts;

    bool HasText() const;
};

Record<kHeaderFooterRecordSize> WriteHeaderFooterRecord(const HeaderFooterParts& parts);
Record<kHeaderFooterTextsSize> WriteHeaderFooterTexts(const HeaderFooterParts& parts);
// The record, with the texts when given (each up to its first NUL, at most 50 bytes).
HeaderFooterParts ReadHeaderFooterParts(const Record<kHeaderFooterRecordSize>& record,
                                        const Record<kHeaderFooterTextsSize>* texts);

// The left and right codes exchanged; centre and unused stay.
uint8_t MirroredCode(uint8_t code);

}  // namespace vlk::settings_records
