#pragma once
// The texts in which a document's information object gives its moments ("yyyy/mm/dd hh:mm:ss")
// and its editing time ("h:mm:ss.hh"), read back as numbers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace klib {

struct MomentParts {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// The parts of a moment text; none for a text of another form or with a part out of its range.
std::optional<MomentParts> ParseMomentText(std::u16string_view text);
// Whole minutes of a duration text, a minute counted from 30 seconds on; none for a text of
// another form.
std::optional<int32_t> MinutesOfDurationText(std::u16string_view text);

}  // namespace klib
