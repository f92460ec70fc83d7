#pragma once
// Makes the item view of a loaded line: the layout's shown items with their geometry, flag
// words and character types, and each character's resolved attributes from its area's text
// (decorations, colours, font, size, turn and effects), the border sides and the line's break
// positions (where its segments start).

namespace vlk {

class CALineItemArray;
class CDecoLine;

// Fills line from the loaded items (the array's iterator is moved); a line whose items have no
// area (or no line record) gets its items without an attribute source. The work is linear in
// the line's length: only the line's positions and their neighbours are read.
void BuildDecoLine(CALineItemArray& items, CDecoLine& line);

}  // namespace vlk
