#pragma once
// The pieces every stored record of a chart is made of, little-endian: counts checked against a
// bound and against the bytes left before anything is allocated, texts as a 32-bit count of
// UTF-16 units and the units, and one-byte flags that are 0 or 1.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/chart/chart_model.h"
#include "platform/util/byte_order.h"

namespace plat::chart {

// A 32-bit count that the bound allows and that the bytes left can back at `each` bytes an
// item; false, the count untouched, otherwise.
[[nodiscard]] bool ReadBoundedCount(LittleEndianReader& in, size_t bound, size_t each, size_t& count);

void AppendText(LittleEndianAppender& out, std::u16string_view text);
// A text of at most `bound` units (the model's text bound unless given).
[[nodiscard]] bool ReadText(LittleEndianReader& in, std::u16string& out, size_t bound = kMaxTextUnits);

// A flag byte: false for a value other than 0 and 1, or bytes run out.
[[nodiscard]] bool ReadFlag(LittleEndianReader& in, bool& out);

}  // namespace plat::chart
