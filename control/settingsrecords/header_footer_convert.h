#pragma once
// A header or a footer between its page-decoration areas and its record of the record streams.
// An area with separate page types has a second area for the second page type; a mirrored area
// shows its parts with left and right exchanged on the second page type.

#include <array>
#include <cstdint>
#include <string>

#include "control/settingsrecords/header_footer_parts.h"

namespace vlk {
class CTextStore;
}

namespace vlk::settings_records {

// What the writer needs of an area (filled by the caller from the page layout's decoration
// records).
struct HeaderFooterAreaSource {
    CTextStore* store = nullptr;        // the area's text
    CTextStore* secondStore = nullptr;  // the second page type's text, with separate page types
    bool enabled = false;
    uint8_t positionMode = 0;  // 0 or 3: the distance; 1 from the bottom margin; 2 from the left
    int32_t distance = 0;
    int32_t offset = 0;
    bool separatePageTypes = false;
    bool mirrored = false;
    uint8_t alignmentMode = 0;  // the area's alignment (left, centre, right)
    uint8_t textAlignment = 0;  // the paragraph alignment of its text, which places a single part
};

// The page values a position derives from.
struct HeaderFooterPage {
    int32_t bottomMargin = 0;
    int32_t leftMargin = 0;
    int32_t charHeight = 0;
    int32_t charWidth = 0;
};

// The record of an area (and its second area): its position, and its parts with their codes
// and kinds (at most four; a disabled area's codes are all unused). kOk; kMissingLayout without
// a store; kNoMemory when a text cannot be read.
[[nodiscard]] int32_t WriteHeaderFooter(const HeaderFooterAreaSource& area, const HeaderFooterPage& page,
                                        HeaderFooterParts& out);

// What the reader makes of the header and footer records, for areas 1 and 2 (the header's two
// page types) and 5 and 6 (the footer's).
struct HeaderFooterAreaText {
    uint8_t enabled = 0;    // 0 none, 1 every page, 2 and 3 the first and second page type
    uint8_t alignment = 0;  // left, centre, right: how a single text stands
    std::u16string text;    // parts joined by tabs, fields as codes
};
struct HeaderFooterReading {
    int32_t headerDistance = 0;
    int32_t footerDistance = 0;
    bool separatePageTypes = false;  // shared by every area
    uint32_t presence = 0;  // bits i, 4 + i: header, footer part i present; 16 + i, 20 + i: first of its kind
    std::array<HeaderFooterAreaText, 2> header;
    std::array<HeaderFooterAreaText, 2> footer;
};

// Reads both records. defaultCharHeight: the height of size code 0 (1/100 mm).
HeaderFooterReading ReadHeaderFooter(const HeaderFooterParts& header, const HeaderFooterParts& footer,
                                     int32_t bottomMargin, int32_t defaultCharHeight);

}  // namespace vlk::settings_records
