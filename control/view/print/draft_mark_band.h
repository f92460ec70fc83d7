#pragma once
// The mark band of the draft view: a line that carries a region mark (where a column layout, a
// page style, a sub-document, a table of contents, an index, an overlay or a summary starts or
// ends) shows, instead of its text and labels, one band across the side columns and the text
// with the mark's name in its middle and bars either side of it. Here: the name a mark shows,
// where in its line the band puts it, and the band drawn on one pane of the row.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

class CVireonControl;
struct CDraftBlockCanvas;

// The row of panes a mark band runs across (the side columns and the main text): the row's
// width and where the painted pane's client area starts in it, in pixels.
struct CDraftMarkRow {
    int32_t offset = 0;
    int32_t width = 0;
};

// Kinds of region marks.
namespace region_mark {
inline constexpr int32_t kColumnsStart = 0;  // value: the number of columns - 1
inline constexpr int32_t kColumnsEnd = 1;
inline constexpr int32_t kPageStyle = 16;    // value: the page style's id, 0 where one ends
inline constexpr int32_t kSubDocumentStart = 32;  // value: the sub-document's entry
inline constexpr int32_t kSubDocumentEnd = 33;
inline constexpr int32_t kSubDocument = 34;
inline constexpr int32_t kContentsStart = 48;
inline constexpr int32_t kContentsEnd = 49;
inline constexpr int32_t kIndexStart = 64;
inline constexpr int32_t kIndexEnd = 65;
inline constexpr int32_t kOverlayStart = 80;
inline constexpr int32_t kOverlayEnd = 81;
inline constexpr int32_t kSummaryStart = 96;
inline constexpr int32_t kSummaryEnd = 97;
}  // namespace region_mark

// The longest name a band shows, in code units.
inline constexpr size_t kMarkLabelCapacity = 49;

// What a mark's name takes from the document: the page style's name (for a starting style) and
// the sub-document's grouping-file name; nothing where the document has none.
struct MarkLabelNames {
    std::optional<std::u16string> pageStyle;
    std::optional<std::u16string> groupingFile;
};

// The name of a mark of `kind` with `value`, cut to kMarkLabelCapacity; nothing for a kind that
// has none. A column layout's start shows its number of columns (two places, three from ten
// columns on); a sub-document its grouping file's name when it has one.
std::optional<std::u16string> MarkLabel(int32_t kind, int32_t value, const MarkLabelNames& names);

// Where the name stands in its line (document units): its glyphs are the line's height less 50
// high (none below 50) from 25 below the line's top, half-width characters half as wide as
// full-width ones, and it is centred across the band.
struct MarkLabelPlace {
    int32_t glyphHeight = 0;
    int32_t top = 0;
    int32_t left = 0;
    int32_t halfWidthPlaces = 0;  // the name's width in half-width characters
};
MarkLabelPlace PlaceMarkLabel(std::u16string_view label, int32_t lineTop, int32_t lineHeight, int32_t bandWidth);

// The names a mark of `kind` with `value` takes from the control's document: the page style's
// name for a starting style, the grouping file's name for a sub-document; none where the
// document has none.
MarkLabelNames MarkLabelNamesOf(CVireonControl* control, int32_t kind, int32_t value);

// Draws the band of a line at draft y `top`, `height` high, that carries the mark (kind, value),
// on the painted pane of the row of panes: the name centred in the row, in the current block's
// character colour, and light grey bars with black edges from the row's left edge to it and
// from it to the row's right edge. The band stands still when the pane scrolls sideways. False,
// with nothing drawn, for a kind without a name.
bool DrawMarkBand(const CDraftBlockCanvas& draw, const CDraftMarkRow& row, int32_t kind, int32_t value, int32_t top,
                  int32_t height);

}  // namespace vlk
