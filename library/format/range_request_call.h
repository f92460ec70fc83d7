#pragma once
// The range query ("PluralRangeQ") called with its arguments as a command gives them: the start
// unit, the allowed units and any of the later arguments, each given or left empty.

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace klib {

// One of the query's arguments from the third on: a long, a boolean or nothing.
struct RangeQueryArgument {
    enum class Kind { kEmpty, kLong, kBool };
    Kind kind = Kind::kEmpty;
    int32_t value = 0;
};
inline constexpr RangeQueryArgument kQueryEmpty{};
inline constexpr RangeQueryArgument QueryLong(int32_t value) { return {RangeQueryArgument::Kind::kLong, value}; }
inline constexpr RangeQueryArgument QueryBool(bool value) { return {RangeQueryArgument::Kind::kBool, value ? 1 : 0}; }

// "PluralRangeQ"(unit, {allowed}, later...): its answer.
int32_t RequestRanges(int32_t unit, std::initializer_list<int32_t> allowed,
                      std::initializer_list<RangeQueryArgument> later);

}  // namespace klib
