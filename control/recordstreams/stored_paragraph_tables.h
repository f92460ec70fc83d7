#pragma once
// The tables a stored-paragraph reader keeps: one entry per paragraph (stored line group) with
// the values of its header, one entry per frame item that the side frames read, and the
// characters a paragraph measurement met.

#include <cstdint>

namespace vlk {

struct StoredParagraphEntry {
    int32_t start = -1;          // stored position of the paragraph
    uint16_t length = 0;         // stored bytes of its lines
    uint8_t pageStyle = 0;       // low byte of the header's page-style value
    uint8_t styleNumber = 255;   // text style number of the attribute state
    int32_t lineWidth = 0;       // layout values of the header
    int32_t columnWidth = 0;
    int32_t allColumnsWidth = 0;
    int16_t leftIndentOffset = 0;
    int16_t rightIndentOffset = 0;
    int32_t lineHeight = 0;
    uint16_t gapCode = 0;
    uint16_t gapValue = 0;
    int32_t beforeFlags = -1;    // the 32-bit value in front of the flag word
    uint32_t flags = 0;          // the header's paragraph flags and kEntryMeasured
    uint32_t attrFlags = 0;      // the attribute state's bits
    int32_t firstItem = 0;       // the paragraph's items in the item table
    int32_t itemCount = 0;
    int32_t writerPosition = -1; // import: the document position the paragraph went to
    uint8_t tableState = 0;      // the header's table word
};

// Bits of StoredParagraphEntry::flags above the header's own.
inline constexpr uint32_t kEntryMeasured = 1u << 24;  // the reader's own line-measurement flag

struct StoredItemEntry {
    uint32_t position = 0;  // stored position of the item
    uint32_t frame = 0;     // frame number
    uint16_t lineCount = 0;
    uint16_t width = 0;
    uint8_t leftGap = 0;
    uint8_t rightGap = 0;
    uint8_t placement = 0;  // 0 left, 1 right, 2 centre
};

struct StoredMeasuredChar {
    uint32_t position = 0;
    uint8_t lineCode = 0;  // second byte of a 0xFD code or of a 0xFE code below 80; else 0
    uint32_t word = 0;     // attribute word of the character
    int16_t column = -1;   // column of a line code; -1 for other characters
};

}  // namespace vlk
