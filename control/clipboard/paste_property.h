#pragma once
// The "PasteProperty" stream of a transfer document: what the copy side tells the paste side
// about the copied content, as 16-bit big-endian units in one of three layouts told apart by
// the first unit (the range type): 13 units for character and line-unit ranges, 9 for frame
// lists, and for rectangles a 10-unit header, 10 units a row and 2 units a frame tied to a row.
// Transfer documents of the version-7 writer name the stream "PastePropaties".

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

namespace paste_property {
inline constexpr char kStreamName[] = "PasteProperty";
inline constexpr char kVersion7StreamName[] = "PastePropaties";
inline constexpr uint16_t kRectangle = 5;
inline constexpr uint16_t kFrameList = 32;
inline constexpr uint32_t kTextUnits = 13;
inline constexpr uint32_t kFrameListUnits = 9;
inline constexpr uint32_t kBlockHeaderUnits = 10;
inline constexpr uint32_t kBlockRowUnits = 10;
inline constexpr uint32_t kBlockFrameUnits = 2;
}  // namespace paste_property

// Range types 0 and 1 hold characters; the others are rectangles, frames and whole structures.
constexpr bool IsCharacterRange(int32_t type) { return type == 0 || type == 1; }

// One row of a copied rectangle.
struct CPastePropertyRow {
    uint16_t width = 0;          // end column minus start column plus one
    uint16_t textUnits = 0;      // units the row's copy took in the transfer text
    bool crossesRules = false;   // the row crosses ruled lines
    int16_t rightAdjust = 0;
    int16_t leftAdjust = 0;
    uint16_t frameCount = 0;     // frames tied to the row (their indexes follow the rows)
    uint16_t leftEdge = 0;
    uint16_t rightEdge = 0;
    uint16_t footnoteUnits = 0;  // units the row's footnotes took in the footnote text
    bool onRules = false;        // the row lies on ruled lines
};

struct CPasteProperty {
    uint16_t rangeType = 0;       // 0-4, 6, 7 text; 5 rectangle; 32 frame list
    uint32_t sourceSerial = 0;    // the source control's place in the list of live controls
    uint32_t sourceProcess = 0;
    int16_t editState = 1;        // 1, or the deletability result of a render (-90, -92)
    // Character and line-unit ranges.
    uint16_t paraEnd = 0;         // 1 ends with a paragraph end, 2 holds a line end, else 0
    bool tableInLines = false;    // a ruled-line table paragraph in a line-unit range
    uint16_t lineMeasure = 0;     // doubled, when tableInLines
    uint16_t columnMeasure = 0;   // doubled, when tableInLines
    bool type2Frames = false;
    bool type1Frames = false;
    bool tablesCopied = false;    // also for rectangles
    // Frame lists.
    bool otherFrames = false;
    // Rectangles.
    uint16_t widestRow = 0;
    uint16_t startParity = 0;
    std::vector<CPastePropertyRow> rows;
    std::vector<uint32_t> rowFrames;  // the frames of every row, row by row
};

// The stream's bytes. A rectangle whose row frame counts do not add up to its frames, or with
// more rows or frames than 16 bits count, is not encodable: empty result. Memory shortage
// raises std::bad_alloc.
[[nodiscard]] std::vector<uint8_t> EncodePasteProperty(const CPasteProperty& property);

// Reads the stream's bytes: 1, or -2 (out unspecified) when the bytes are not exactly one of
// the layouts: an unknown range type, a length other than the layout's, row frame counts that
// do not match the frames present.
[[nodiscard]] int32_t DecodePasteProperty(std::span<const uint8_t> bytes, CPasteProperty& out);

}  // namespace vlk
