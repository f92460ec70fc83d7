#pragma once
// Selecting a found span: the caret goes into the span's text, and a span of some length becomes
// the caret's range (xvlRangeStatusChanged (1, 1) when the range opens); a span of length 0 only
// places the caret at its start.

#include <cstdint>
#include <memory>

#include "control/editing/range_unit.h"

namespace vlk {

class CEditPublic;

// 1 when the caret stands at the span (and the range is set up); 0 when the text cannot be
// entered or the caret refuses the place.
[[nodiscard]] int32_t SelectSpan(CEditPublic& root, uint16_t textId, int32_t start, int32_t length);

// A span of some length made a finished range for the range list (a select-all lists its hits
// together): the caret goes into the span's text and the span becomes its range, which is then
// taken from it. No event: the caller reports the whole selection once. Null when the caret
// refuses the place or the range.
[[nodiscard]] std::unique_ptr<CRangeUnit> TakeSpanRange(CEditPublic& root, uint16_t textId, int32_t start, int32_t length);

}  // namespace vlk
