/*
 * Turns header or footer parts into two fixed-size byte records, one for position, codes and
 * kinds, the other for texts, and back. A part keeps its index in both, which ties a text to its
 * code. Both records start zeroed, and the reader relies on the NUL this leaves after each text.
 */
#include "control/settingsrecords/header_footer_parts.h"

#include <algorithm>
#include <cstring>

namespace vlk::settings_records {

bool HeaderFooterParts::HasText() const {
    return std::any_of(parts.begin(), parts.end(), [](const HeaderFooterPart& part) { return !part.text.empty(); });
}

Record<kHeaderFooterRecordSize> WriteHeaderFooterRecord(const HeaderFooterParts& parts) {
    Record<kHeaderFooterRecordSize> record{};
    Put16(record, 0, parts.position);
    // Part 2 has its code at byte 12 and its kind at byte 13; bytes 14 and 15 stay 0.
    for (size_t i = 0; i < kHeaderFooterPartCount; ++i) {
        record[4 + 4 * i] = parts.parts[i].code;
        record[5 + 4 * i] = parts.parts[i].kind;
    }
    return record;
}

Record<kHeaderFooterTextsSize> WriteHeaderFooterTexts(const HeaderFooterParts& parts) {
    Record<kHeaderFooterTextsSize> texts{};
    for (size_t i = 0; i < kHeaderFooterPartCount; ++i) {
        const std::string& text = parts.parts[i].text;
        // At most 50 of the slot's 51 bytes are filled, so a NUL always ends it.
        std::memcpy(texts.data() + i * kHeaderFooterTextSize, text.data(), std::min(text.size(), kMaxPartTextBytes));
    }
    return texts;
}

HeaderFooterParts ReadHeaderFooterParts(const Record<kHeaderFooterRecordSize>& record,
                                        const Record<kHeaderFooterTextsSize>* texts) {
    HeaderFooterParts parts;
    parts.position = Get16(record, 0);
    for (size_t i = 0; i < kHeaderFooterPartCount; ++i) {
        parts.parts[i].code = record[4 + 4 * i];
        parts.parts[i].kind = record[5 + 4 * i];
        // Without texts the codes and kinds still stand.
        if (texts == nullptr) continue;
        const auto* begin = reinterpret_cast<const char*>(texts->data() + i * kHeaderFooterTextSize);
        parts.parts[i].text.assign(begin, std::find(begin, begin + kMaxPartTextBytes, '\0'));
    }
    return parts;
}

uint8_t MirroredCode(uint8_t code) {
    if (code == kPartLeft) return kPartRight;
    if (code == kPartRight) return kPartLeft;
    return code;
}

}  // namespace vlk::settings_records
