#pragma once
// Copies a range of one text store, units with their attribute records, to the end of another
// (before its end mark), 1024 units at a time: what the HTML export's builders and the footnote
// block take of the document's texts.

#include <cstdint>

namespace vlk {

class CTextStore;

// [start, end) of from appended to to; false at the first short count (what was appended before
// it stays). An empty or reversed range copies nothing and succeeds.
[[nodiscard]] bool AppendTextRange(CTextStore& from, int32_t start, int32_t end, CTextStore& to);

}  // namespace vlk
