#pragma once
// The room that an aligned laid-out line (centred, end-aligned or distributed) leaves before or
// after its text, in half-width columns: stored paragraph headers keep indents in columns, and
// the alignment's room must not count as indent twice.

#include <cstdint>

namespace vlk {

class CALayoutLine;

// The room of the line's first text segment before its text (beforeText) or of its last text
// segment after it, in half-width columns of the line's grid step; 0 for a line that is aligned
// to its start, has no text segment or no grid step.
int32_t AlignmentRoomColumns(const CALayoutLine& line, bool beforeText);

}  // namespace vlk
