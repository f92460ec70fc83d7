#pragma once
// Selecting a found span: the caret goes into the span's text, and a span of some length becomes
// the caret's range (xvlRangeStatusChanged (1, 1) when the range opens); a span of length 0 only
// places the caret at its start.

#include <cstdint>

namespace vlk {

class CEditPublic;

// 1 when the caret stands at the span (and the range is set up); 0 when the text cannot be
// entered or the caret refuses the place.
[[nodiscard]] int32_t SelectSpan(CEditPublic& root, uint16_t textId, int32_t start, int32_t length);

// Adds a span of some length to the caret's selected ranges (a select-all): the caret goes into
// the span's text, the span becomes its range and range selection ends, so that the range joins
// the listed ones. No event: the caller reports the whole selection once. 1 when the span was
// listed, else 0.
[[nodiscard]] int32_t AddSpanToSelection(CEditPublic& root, uint16_t textId, int32_t start, int32_t length);

}  // namespace vlk
