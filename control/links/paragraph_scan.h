#pragma once
// Paragraph bounds in a text store, found by walking its units and stepping over its in-text
// items: the line, paragraph and page breaks (units 10-14) end a paragraph.

#include <cstdint>

namespace vlk {

class CTextStore;

// The position of the first unit of the paragraph that holds pos, 0 at the start of the text.
// A line or paragraph break (10-13) ends the walk back once a unit or another break was passed,
// unless a page break (14, or a code-48 item) was; a second page break ends it too. An attribute
// block starts a paragraph, or the field just before it does when the field's flags have bit 2
// set and bit 1 clear.
int32_t ParagraphStart(int32_t pos, CTextStore& store);

// The position of the unit that ends the paragraph that starts at or holds pos. Units 11, 12
// and 14 end it, and 10 and 13 too unless a code-48 item was passed on the way. When the unit
// after the break starts a field whose flags have bit 18 set (and 12 units on still lie before
// limit), the result is 3 further. The end-of-text unit gives its own position when inclusive,
// else the one before it; reaching limit gives limit - 1.
int32_t ParagraphEnd(int32_t pos, int32_t limit, CTextStore& store, bool inclusive);

}  // namespace vlk
