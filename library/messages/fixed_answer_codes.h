#pragma once
// The messages with a fixed behaviour while a macro runs: some are answered without being shown
// (a fixed result and query result), some are always shown; every other code follows the
// normal rules.

#include <cstdint>
#include <optional>

namespace klib {

struct FixedAnswer {
    int32_t result;
    int32_t queryResult;
};

enum class FixedCodeKind {
    kNormal,
    kAnswered,     // FixedAnswerFor gives the answer
    kAlwaysShown,  // shown while a macro runs too
};

FixedCodeKind ClassifyMessageCode(uint32_t code);
// The answer of an answered code; nullopt for any other.
std::optional<FixedAnswer> FixedAnswerFor(uint32_t code);

}  // namespace klib
