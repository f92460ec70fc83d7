#pragma once
// The number formats in the settings stream: the seven levels of the numbering format of the
// pass (0x30E1, 742 bytes), the page-reference format (0x30F1, 36 bytes) and the footnote
// format with the footnote size code (0x3101, 40 bytes), from which the two footnote styles
// are made on load. Each format text travels as a short stored text (short_stored_text.h).
//
// Readers have the record-reader shape (stream at the body, body length): 1 read (a short
// 0x30E1 applies nothing, a short 0x3101 keeps what it applied), -2 a short 0x30F1. Writers have
// the record-body-writer shape: 1 with the body length, 0 nothing to write, -3 a failed write.

#include <cstdint>

#include "control/recordstreams/record_pass.h"
#include "platform/storage/storage.h"

namespace vlk {

class CFootnoteManager;
class CLayoutStyleSheet;
class CNumberingSettings;
class CPageRefManager;

namespace link_format_tag {
inline constexpr uint16_t kNumberingFormat = 0x30E1;
inline constexpr uint16_t kPageReferFormat = 0x30F1;
inline constexpr uint16_t kFootnoteSettings = 0x3101;
}  // namespace link_format_tag

// The footnote styles of a footnote size code: width and height in percent and the baseline
// shift. 0 and 0xFFFF give 100, 100, 0.
struct FootnoteStyleValues {
    uint16_t widthPercent = 100;
    uint16_t heightPercent = 100;
    int16_t baseShift = 0;
    bool operator==(const FootnoteStyleValues&) const = default;
};
FootnoteStyleValues FootnoteStyleValuesOf(uint16_t sizeCode);
// The size code of the footnote mark's style: 0x0111, 0x0011, 0x0200, or 0xFFFF when the style
// is not found or keeps its full size.
uint16_t FootnoteSizeCodeOf(uint16_t widthPercent, uint16_t heightPercent, uint8_t position, int16_t baseShift);

class CLinkFormatRecords {
public:
    explicit CLinkFormatRecords(const RecordPass& pass) : pass_(pass) {}

    [[nodiscard]] int32_t ReadNumberingFormat(plat::IStream* stream, uint32_t bodyLength,
                                              CNumberingSettings* numbering);
    [[nodiscard]] int32_t WriteNumberingFormat(plat::IStream* stream, CNumberingSettings* numbering, uint32_t* length);
    [[nodiscard]] int32_t ReadPageReferFormat(plat::IStream* stream, uint32_t bodyLength,
                                              CPageRefManager* pageReferences);
    [[nodiscard]] int32_t WritePageReferFormat(plat::IStream* stream, const CPageRefManager* pageReferences,
                                               uint32_t* length);
    [[nodiscard]] int32_t ReadFootnoteSettings(plat::IStream* stream, uint32_t bodyLength, CFootnoteManager* footnotes,
                                               CLayoutStyleSheet* styleSheet);
    [[nodiscard]] int32_t WriteFootnoteSettings(plat::IStream* stream, CFootnoteManager* footnotes,
                                                const CLayoutStyleSheet* styleSheet, uint32_t* length);

    // Set once a whole 0x3101 was read (the footnote link record then leaves the styles alone).
    bool FootnoteSettingsRead() const { return footnoteSettingsRead_; }
    // The size code the last 0x3101 gave.
    uint16_t FootnoteSizeCode() const { return footnoteSizeCode_; }

private:
    RecordPass pass_;
    bool footnoteSettingsRead_ = false;
    uint16_t footnoteSizeCode_ = 0xFFFF;
};

}  // namespace vlk
