// Search expressions from outside (a host's search strings): the input's first byte picks the
// rule bits, then UTF-16 units split at the first NUL unit into an expression and a text. The
// expression is checked and compiled; a good one is matched over the text in chunks of a size
// the input picks, and every hit's wildcard map must cover exactly its text. A bad one must be
// refused by both the check and the parser, at an offset inside the expression.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/modules/search_expression.h"

namespace {

namespace expr = plat::search_expression;

constexpr uint32_t kRuleChoices[] = {0,
                                     expr::kRuleCase,
                                     expr::kRuleWidth,
                                     expr::kRuleHiraKata,
                                     expr::kRuleIgnoreSpace,
                                     expr::kRuleCase | expr::kRuleWidth | expr::kRuleHiraKata | expr::kRuleIgnoreSpace,
                                     // the spelling rules, the rules that look behind, the passing rules
                                     expr::kRuleVaBa | expr::kRuleTiChi | expr::kRuleFyuHyu | expr::kRuleKusaKisa |
                                         expr::kRuleBritishAmerican | expr::kRuleInflection,
                                     expr::kRuleRepeatMark | expr::kRuleIyaIa | expr::kRuleSmallKana,
                                     expr::kRuleIgnoreDelimiter | expr::kRuleIgnoreLongVowel | expr::kRuleIgnoreSpace,
                                     0xFFFFFFFFu};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint32_t rules = kRuleChoices[data[0] % std::size(kRuleChoices)];
    const size_t chunk = 1 + data[1] % 64;
    std::u16string units;
    for (size_t at = 2; at + 1 < size; at += 2) units.push_back(static_cast<char16_t>(data[at] | (data[at + 1] << 8)));
    const size_t split = units.find(u'\0');
    const std::u16string expression = units.substr(0, split);
    const std::u16string text = split == std::u16string::npos ? std::u16string() : units.substr(split + 1);

    int32_t errorOffset = -1;
    const std::optional<expr::Expression> compiled = expr::Compile(expression, rules, errorOffset);
    if (!compiled) {
        if (errorOffset < 0 || static_cast<size_t>(errorOffset) > expression.size()) std::abort();
        return 0;
    }
    expr::StreamMatcher matcher(*compiled, rules);
    int64_t offset = 0;
    for (size_t from = 0; from < text.size(); from += chunk) {
        const size_t end = std::min(text.size(), from + chunk);
        for (size_t at = from; at < end; ++at, ++offset) {
            const std::optional<expr::TextHit> hit = matcher.Feed(text[at], offset);
            if (!hit) continue;
            if (hit->start < 0 || hit->end != offset + 1 || hit->start >= hit->end) std::abort();
            const std::u16string matched =
                text.substr(static_cast<size_t>(hit->start), static_cast<size_t>(hit->end - hit->start));
            const auto& alternative = compiled->alternatives.at(static_cast<size_t>(hit->alternative));
            const std::optional<std::vector<uint16_t>> map = expr::WildcardMap(alternative, matched, rules);
            if (!map || map->size() != matched.size()) std::abort();
            for (const uint16_t group : *map) {
                if (group > alternative.groupCount) std::abort();
            }
        }
        const int64_t partial = matcher.EarliestPartialStart();
        if (partial > offset) std::abort();
    }
    return 0;
}
