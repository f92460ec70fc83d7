#pragma once
// The display width, in half-width columns, of stored text written so far: the item headers of
// a stored text carry the width of what they hold.

#include <cstdint>
#include <span>

namespace vlk {

class CStoredTextWriter;

// Measures count bytes of the writer's stored text from start, sequence by sequence (a
// character, an escape, an item or paragraph header). With a limit, the walk stops before the
// first sequence that would take the total past *limit. Answers the total; *limit (when given)
// receives it and *used (when given) the bytes measured. A sequence running past the range,
// or a header too short to be one, ends the walk.
int32_t MeasureStoredText(const CStoredTextWriter& writer, uint32_t start, uint32_t count, int32_t* limit,
                          uint32_t* used);
// The same measure of stored text held in memory, whole.
int32_t MeasureStoredBytes(std::span<const uint8_t> bytes);

}  // namespace vlk
