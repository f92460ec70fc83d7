#pragma once
// The text a caret on a tag the document does not know reports to the host: the tag's text up to
// its first line feed, and when that is longer than kMostShownUnits, its first kKeptUnits units
// followed by "...".

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

namespace unknown_tag {
inline constexpr uint16_t kKindA = 74;
inline constexpr uint16_t kKindB = 75;
inline constexpr size_t kMostShownUnits = 40;
inline constexpr size_t kKeptUnits = 37;
}  // namespace unknown_tag

std::u16string UnknownTagReportText(std::u16string_view text);

}  // namespace vlk
