#pragma once
// What the ruled-line drawing reads of a table row: the row's vertical and horizontal ruled
// lines as records, its cells, and the line's upper, split and lower y. The records come from
// the row's line grid (the grid item of the row's text, one flag word and line record per half
// position); x values are already positions in the line.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vlk {

class CALayoutCommonInterface;
struct CALineCellShading;
struct LineGridEntry;

// One ruled line of a row. span 1: the upper part (an upper vertical from the upper y to the
// split y, or a horizontal at the split y); any other span the lower part.
struct KeisenRuleRecord {
    int32_t span = 1;
    int32_t x = 0;       // a vertical's x, a horizontal's start x
    int32_t endX = 0;    // a horizontal's end x
    int32_t kind = 0;    // pen kind 0-16
    uint32_t colour = 0;  // 0: the character colour
    bool null = false;    // a null ruled line: there, but not drawn unless the view shows them
    bool startFlag = false;
    bool endFlag = false;
    uint8_t startJoint = 0;  // bit 0 up, bit 1 down: double-line markers at the start
    uint8_t endJoint = 0;
};

// A cell of the row: its brush source and the x of its first and last character. An unshaded
// cell fills nothing.
struct KeisenCellSource {
    bool shaded = false;
    int32_t style = 0;      // 0: shaded, shade per mille of the colour over white; else a pattern + 1
    uint32_t colour = 0;    // low 24 bits; 0: the character colour
    int32_t shade = 0;
    int32_t firstX = 0;
    int32_t lastX = 0;
    bool firstKind = false;  // the cell starts in this line
};

struct KeisenRowLines {
    int32_t upperY = 0;
    int32_t splitY = 0;
    int32_t lowerY = 0;
};

struct KeisenRowRecords {
    std::vector<KeisenRuleRecord> verticals;    // ordered by x
    std::vector<KeisenRuleRecord> horizontals;  // ordered by x
    std::vector<KeisenCellSource> cells;        // in row order
    int32_t baseCharSize = 0;
};

// The brush source of a cell of the given shading (no x values): unshaded when the shading is
// unset; a shade (style 0, shade per mille) or a pattern number as style; the colour 0 (the
// character colour) when it is unset.
KeisenCellSource CellSourceOf(const CALineCellShading& shading);

// The ruled lines of a row's grid entries (one a half position): the verticals of each position
// and the horizontals over runs of positions with one style, colour and back-colour switch that
// no corner mark closes, x from xOf (half position to x). A line of style 0 is a single line;
// styles outside 0-16 draw nothing; a line with its back-colour switch set is a null ruled line;
// a run's corner marks at its ends give its start and end joints.
void ReadKeisenRules(std::span<const LineGridEntry> entries, const std::function<int32_t(int32_t)>& xOf,
                     KeisenRowRecords& out);
// The upper, split and lower y of the line the layout stands on (layout coordinates); zeros
// without a line.
KeisenRowLines ReadKeisenRowLines(CALayoutCommonInterface& layout);
// The ruled lines and cells of the table row of the line the layout stands on: 1, or 0 (out
// empty) when the line is no table row or its grid cannot be read.
[[nodiscard]] int ReadKeisenRow(CALayoutCommonInterface& layout, KeisenRowRecords& out);

}  // namespace vlk
