#pragma once
// A postcard address in two lines: a long first line broken after its leading administrative
// parts or at a change between numerals and words, and the second line indented under it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

// The most units the leading parts of a broken first line may hold, and the longest first line
// that stays whole.
inline constexpr size_t kAddressLeadUnits = 13;
inline constexpr size_t kAddressLineUnits = 14;

// The positions i (1 <= i <= length - 2) of text where a numeral meets a non-numeral (exactly one
// of the units at i - 1 and i is a numeral), unless the pair is bound: the unit at i is one of
// 丁号番階 or the one before it one of 第目. At most `limit` positions, in order. In the vertical
// areas 201, 203 and 207 the text is first made full-width as their address is; no positions
// when that conversion fails.
[[nodiscard]] std::vector<size_t> FindNumeralBreaks(std::u16string_view text, uint16_t areaKind, size_t limit);

// When line 2 is empty and line 1 longer than 14 units, line 1 is broken: after its leading
// parts (prefecture, city, town, block; as many as fit in 13 units), or, when that keeps less than
// half of it, at the farthest of the first two numeral breaks of the saved address (the first
// address line before any conversion) beyond them; the end goes to line 2. A break that would
// leave line 1 empty, or one with nowhere to go (hasSecondLine false), leaves line 1 whole.
// Then a non-empty line 2 is indented with spaces by twice the width of line 1 when that is
// less than 28 - 1.4 x its own width, else by 28 - 2 x its own width when that is positive.
void SplitAddressLines(std::u16string& line1, std::u16string& line2, std::u16string_view savedAddress,
                       uint16_t areaKind, bool hasSecondLine = true);

}  // namespace vlk
