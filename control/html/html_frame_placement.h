#pragma once
// Where an embedded object goes in the text of an HTML page: a frame that floats over the page
// is put beside the text next to which it appears, found from the laid-out lines of the text
// area it lies over. The page layout itself lies above the conversion; the export site hands a
// snapshot of what the placement reads (HtmlFrameArea), and the placement works on that alone.

#include <cstdint>
#include <vector>

namespace vlk {

struct HtmlObjectFrame;

// One laid-out item of a line.
struct HtmlLaidItem {
    static constexpr uint32_t kSkipped = 0x40000000;  // an item the placement passes over
    int32_t Position = -1;          // its text position; -1 none
    int32_t Left = 0;               // its left edge relative to the area (top in vertical writing)
    uint32_t Flags = 0;
    uint16_t FieldKind = 0xFFFF;    // the field it lies inside; 0xFFFF none
    bool AfterParamEnd = false;     // it directly follows the end unit of a field parameter
};

// One cell segment of a line of a ruled-line table.
struct HtmlCellSegment {
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t Position = 0;  // the text position of the cell's start
};

// One laid-out line of the area, in the area's coordinates (axes turned in vertical writing).
struct HtmlLaidLine {
    bool Ruled = false;        // a line of a ruled-line table
    int32_t Top = 0;
    int32_t Height = 0;
    int32_t Spacing = 0;
    int32_t BandDepth = 0;     // ruled lines: the depth of the line's band
    int32_t FullAdvance = 0;   // ruled lines: the line's full advance
    int32_t RuleWidth = 0;     // ruled lines: the width of its rule; 0 none
    int32_t Start = 0;         // the text position of the line's start
    int32_t End = 0;           // the text position a frame takes at the line's end
    std::vector<HtmlLaidItem> Items;
    std::vector<HtmlCellSegment> Segments;
};

struct HtmlAreaRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// What the placement reads of one frame and the text area it lies over.
struct HtmlFrameArea {
    HtmlAreaRect Frame;            // relative to the area, axes turned in vertical writing
    bool AnchorLineRuled = false;  // the anchor's line is a line of a ruled-line table
    std::vector<HtmlLaidLine> Lines;
};

// Where a placed frame goes and the value that orders frames of one position.
struct HtmlFramePlace {
    int32_t Position = 0;
    int32_t Order = 0;  // the frame's left edge (top edge in vertical writing)
};

// The text position of the frame anchored at anchor; area null when the page layout has no
// object for the frame (the anchor then stays). Frames in line with the text stay at their
// anchor, and so do pictures aligned left or right of an ordinary line.
[[nodiscard]] HtmlFramePlace PlaceFrame(const HtmlObjectFrame& frame, const HtmlFrameArea* area, int32_t anchor);

}  // namespace vlk
