#include "platform/modules/search_expression.h"

#include <algorithm>

namespace plat::search_expression {

namespace {

// Half-width katakana U+FF66..U+FF9D as full-width katakana.
constexpr char16_t kHalfKatakana[] =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
static_assert(sizeof(kHalfKatakana) / sizeof(char16_t) == 0xFF9D - 0xFF66 + 2);

bool HasRule(uint32_t rules, uint32_t rule) { return (rules & rule) == rule; }

// The largest table of the wildcard map: text units times pattern states.
constexpr size_t kMaxWildcardCells = size_t{1} << 26;

}  // namespace

bool IsSpaceUnit(char16_t unit) { return unit == u' ' || unit == u'\u3000'; }

char16_t FoldUnit(char16_t unit, uint32_t rules) {
    if (HasRule(rules, kRuleWidth)) {
        if (unit >= 0xFF01 && unit <= 0xFF5E) {
            unit = static_cast<char16_t>(unit - 0xFEE0);
        } else if (unit == 0x3000) {
            unit = u' ';
        } else if (unit >= 0xFF66 && unit <= 0xFF9D) {
            unit = kHalfKatakana[unit - 0xFF66];
        } else if (unit == 0xFF9E) {
            unit = 0x309B;
        } else if (unit == 0xFF9F) {
            unit = 0x309C;
        }
    }
    if (HasRule(rules, kRuleCase)) {
        if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xFF21 && unit <= 0xFF3A)) unit = static_cast<char16_t>(unit + 0x20);
    }
    if (HasRule(rules, kRuleHiraKata) && unit >= 0x30A1 && unit <= 0x30F6) unit = static_cast<char16_t>(unit - 0x60);
    return unit;
}

namespace {

// Compiles the alternative text[begin, end); false with errorOffset on an error.
bool CompileAlternative(std::u16string_view text, size_t begin, size_t end, uint32_t rules, Alternative& out,
                        int32_t& errorOffset) {
    out.source.assign(text.substr(begin, end - begin));
    if (begin < end && text[begin] == u'<') {
        const size_t close = text.find(u'>', begin + 1);
        if (close == std::u16string_view::npos || close >= end || close == begin + 1) {
            errorOffset = static_cast<int32_t>(begin);
            return false;
        }
        if (close + 1 != end) {
            errorOffset = static_cast<int32_t>(close + 1);
            return false;
        }
        out.isItem = true;
        out.itemName.assign(text.substr(begin + 1, close - begin - 1));
        return true;
    }
    bool inGroup = false;
    bool matchesSomething = false;
    for (size_t at = begin; at < end; ++at) {
        char16_t unit = text[at];
        Token token;
        if (unit == u'?' || unit == u'*') {
            if (!inGroup) ++out.groupCount;
            inGroup = true;
            token.kind = unit == u'?' ? TokenKind::kAnyOne : TokenKind::kAnyRun;
            token.group = out.groupCount;
            matchesSomething = matchesSomething || token.kind == TokenKind::kAnyOne;
            out.tokens.push_back(token);
            continue;
        }
        if (unit == u'\\') {
            if (++at >= end) {
                errorOffset = static_cast<int32_t>(at - 1);
                return false;
            }
            unit = text[at];
        }
        inGroup = false;
        if (HasRule(rules, kRuleIgnoreSpace) && IsSpaceUnit(unit)) continue;
        token.unit = FoldUnit(unit, rules);
        matchesSomething = true;
        out.tokens.push_back(token);
    }
    if (!matchesSomething) {
        errorOffset = static_cast<int32_t>(begin);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Expression> Compile(std::u16string_view text, uint32_t rules, int32_t& errorOffset) {
    Expression expression;
    size_t begin = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size()) {
            if (text[at] == u'\\') {
                // An escaped unit never ends the alternative; a lone one at the end is reported
                // by the alternative.
                if (at + 1 < text.size()) ++at;
                continue;
            }
            if (text[at] != u'|') continue;
        }
        Alternative alternative;
        if (!CompileAlternative(text, begin, std::min(at, text.size()), rules, alternative, errorOffset)) {
            return std::nullopt;
        }
        expression.alternatives.push_back(std::move(alternative));
        begin = at + 1;
    }
    return expression;
}

StreamMatcher::StreamMatcher(const Expression& expression, uint32_t rules) : expression_(expression), rules_(rules) {
    for (const Alternative& alternative : expression.alternatives) {
        base_.push_back(stateCount_);
        if (!alternative.isItem) stateCount_ += alternative.tokens.size() + 1;
    }
    starts_.assign(stateCount_, -1);
    next_.assign(stateCount_, -1);
}

void StreamMatcher::Clear() { std::fill(starts_.begin(), starts_.end(), -1); }

void StreamMatcher::Close(std::vector<int64_t>& starts) const {
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        const Alternative& alternative = expression_.alternatives[a];
        if (alternative.isItem) continue;
        const size_t base = base_[a];
        for (size_t j = 0; j < alternative.tokens.size(); ++j) {
            if (alternative.tokens[j].kind == TokenKind::kAnyRun && starts[base + j] >= 0) {
                starts[base + j + 1] = std::max(starts[base + j + 1], starts[base + j]);
            }
        }
    }
}

std::optional<TextHit> StreamMatcher::Feed(char16_t unit, int64_t offset) {
    if (stateCount_ == 0) return std::nullopt;
    // A passed-over space leaves every partial match where it is and starts none.
    if (HasRule(rules_, kRuleIgnoreSpace) && IsSpaceUnit(unit)) return std::nullopt;
    const char16_t folded = FoldUnit(unit, rules_);
    std::fill(next_.begin(), next_.end(), -1);
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        if (!expression_.alternatives[a].isItem) starts_[base_[a]] = offset;
    }
    Close(starts_);
    std::optional<TextHit> hit;
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        const Alternative& alternative = expression_.alternatives[a];
        if (alternative.isItem) continue;
        const size_t base = base_[a];
        for (size_t j = 0; j < alternative.tokens.size(); ++j) {
            const int64_t start = starts_[base + j];
            if (start < 0) continue;
            const Token& token = alternative.tokens[j];
            switch (token.kind) {
            case TokenKind::kLiteral:
                if (token.unit == folded) next_[base + j + 1] = std::max(next_[base + j + 1], start);
                break;
            case TokenKind::kAnyOne:
                if (unit != kBreakUnit) next_[base + j + 1] = std::max(next_[base + j + 1], start);
                break;
            case TokenKind::kAnyRun:
                if (unit != kBreakUnit) next_[base + j] = std::max(next_[base + j], start);
                break;
            }
        }
    }
    Close(next_);
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        const Alternative& alternative = expression_.alternatives[a];
        if (alternative.isItem) continue;
        const int64_t start = next_[base_[a] + alternative.tokens.size()];
        if (start >= 0 && (!hit || start > hit->start)) hit = TextHit{static_cast<int32_t>(a), start, offset + 1};
    }
    if (hit) {
        Clear();
        return hit;
    }
    starts_.swap(next_);
    return std::nullopt;
}

int64_t StreamMatcher::EarliestPartialStart() const {
    int64_t earliest = -1;
    for (const int64_t start : starts_) {
        if (start >= 0 && (earliest < 0 || start < earliest)) earliest = start;
    }
    return earliest;
}

std::optional<std::vector<uint16_t>> WildcardMap(const Alternative& alternative, std::u16string_view text,
                                                 uint32_t rules) {
    if (alternative.isItem) return std::nullopt;
    const std::vector<Token>& tokens = alternative.tokens;
    const size_t width = tokens.size() + 1;
    const size_t length = text.size();
    if ((length + 1) > kMaxWildcardCells / width) return std::nullopt;
    const bool passSpaces = HasRule(rules, kRuleIgnoreSpace);
    std::vector<uint8_t> reach((length + 1) * width, 0);
    auto cell = [&](size_t i, size_t j) -> uint8_t& { return reach[i * width + j]; };
    auto close = [&](size_t i) {
        for (size_t j = 0; j < tokens.size(); ++j) {
            if (tokens[j].kind == TokenKind::kAnyRun && cell(i, j)) cell(i, j + 1) = 1;
        }
    };
    auto consumes = [&](size_t j, char16_t unit) {
        const Token& token = tokens[j];
        if (token.kind == TokenKind::kLiteral) return token.unit == FoldUnit(unit, rules);
        return unit != kBreakUnit;
    };
    auto passes = [&](char16_t unit) { return passSpaces && IsSpaceUnit(unit); };
    cell(0, 0) = 1;
    close(0);
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        for (size_t j = 0; j < width; ++j) {
            if (!cell(i, j)) continue;
            if (passes(unit)) {
                cell(i + 1, j) = 1;
                continue;
            }
            if (j == tokens.size() || !consumes(j, unit)) continue;
            cell(i + 1, tokens[j].kind == TokenKind::kAnyRun ? j : j + 1) = 1;
        }
        close(i + 1);
    }
    if (!cell(length, tokens.size())) return std::nullopt;
    std::vector<uint16_t> map(length, 0);
    size_t i = length;
    size_t j = tokens.size();
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && tokens[j - 1].kind != TokenKind::kAnyRun && cell(i - 1, j - 1) && !passes(text[i - 1]) &&
            consumes(j - 1, text[i - 1])) {
            map[i - 1] = tokens[j - 1].group;
            --i;
            --j;
        } else if (i > 0 && j < tokens.size() && tokens[j].kind == TokenKind::kAnyRun && cell(i - 1, j) &&
                   !passes(text[i - 1]) && consumes(j, text[i - 1])) {
            map[i - 1] = tokens[j].group;
            --i;
        } else if (i > 0 && passes(text[i - 1]) && cell(i - 1, j)) {
            --i;
        } else if (j > 0 && tokens[j - 1].kind == TokenKind::kAnyRun && cell(i, j - 1)) {
            --j;
        } else {
            return std::nullopt;  // cannot happen: every reached cell has a reached predecessor
        }
    }
    return map;
}

}  // namespace plat::search_expression
