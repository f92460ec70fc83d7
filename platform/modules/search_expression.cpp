/*
 * Compiles search text into alternatives of folded tokens, runs them as a state machine over a
 * stream of units, and works out afterwards which wildcard group took each unit of a matched text.
 * Tokens hold units already folded, so StreamMatcher and WildcardMap need the same rules that
 * Compile was given. The matcher keeps only a start offset per state, not the path taken, which is
 * why WildcardMap matches the text again with a full table. StreamMatcher refers to the expression
 * without owning it, so the expression must outlive it and stay unchanged.
 */
#include "platform/modules/search_expression.h"

#include <algorithm>

namespace plat::search_expression {

namespace {

// The largest table of the wildcard map: text units times pattern states.
constexpr size_t kMaxWildcardCells = size_t{1} << 26;

}  // namespace

namespace {

using SpellingClassList = std::vector<std::vector<std::u16string>>;

// Whether the plain literals tokens[at, at + spelling's size) spell the spelling.
bool SpellsAt(const std::vector<Token>& tokens, size_t at, const std::u16string& spelling) {
    if (at + spelling.size() > tokens.size()) return false;
    for (size_t k = 0; k < spelling.size(); ++k) {
        const Token& token = tokens[at + k];
        // Only plain literals count, so a spelling cannot reach across a wildcard or take in a
        // token that already stands for a class.
        if (token.kind != TokenKind::kLiteral || !token.spellings.empty() || token.unit != spelling[k]) return false;
    }
    return true;
}

// Replaces each literal run that spells a member of a spelling class, longest first from the
// left, by one token that matches every spelling of the class.
void ApplySpellings(std::vector<Token>& tokens, const SpellingClassList& spellingClasses) {
    if (spellingClasses.empty()) return;
    std::vector<Token> spelled;
    for (size_t at = 0; at < tokens.size();) {
        const std::vector<std::u16string>* best = nullptr;
        size_t bestSize = 0;
        for (const std::vector<std::u16string>& spellings : spellingClasses) {
            for (const std::u16string& spelling : spellings) {
                // The strict comparison lets the earlier class win a tie and never picks an empty
                // spelling, so a match always moves at forward. With the spellings "ab" and "abc",
                // the tokens a b c d become one class token and d.
                if (spelling.size() > bestSize && SpellsAt(tokens, at, spelling)) {
                    best = &spellings;
                    bestSize = spelling.size();
                }
            }
        }
        if (best == nullptr) {
            spelled.push_back(std::move(tokens[at++]));
            continue;
        }
        Token token;
        token.spellings = *best;
        spelled.push_back(std::move(token));
        at += bestSize;
    }
    tokens = std::move(spelled);
}

// The spellings a literal token matches: its own, or its unit alone.
template <typename Visit>
void ForEachSpelling(const Token& token, Visit&& visit) {
    if (token.spellings.empty()) {
        visit(std::u16string_view(&token.unit, 1));
        return;
    }
    for (const std::u16string& spelling : token.spellings) visit(std::u16string_view(spelling));
}

// Compiles the alternative text[begin, end); false with errorOffset on an error.
bool CompileAlternative(std::u16string_view text, size_t begin, size_t end, uint32_t rules,
                        const SpellingClassList& spellingClasses, Alternative& out, int32_t& errorOffset) {
    out.source.assign(text.substr(begin, end - begin));
    // Only a '<' at the very start opens an item term; further on, or escaped, it is an ordinary
    // literal.
    if (begin < end && text[begin] == u'<') {
        const size_t close = text.find(u'>', begin + 1);
        // The search for '>' runs over the whole text, so one found in a later alternative has to
        // be refused by close >= end.
        if (close == std::u16string_view::npos || close >= end || close == begin + 1) {
            errorOffset = static_cast<int32_t>(begin);
            return false;
        }
        if (close + 1 != end) {
            errorOffset = static_cast<int32_t>(close + 1);
            return false;
        }
        out.isItem = true;
        // The name is taken as written, with neither escapes nor folding applied.
        out.itemName.assign(text.substr(begin + 1, close - begin - 1));
        return true;
    }
    bool inGroup = false;
    bool matchesSomething = false;
    char16_t behind = kNoContext;
    for (size_t at = begin; at < end; ++at) {
        char16_t unit = text[at];
        Token token;
        if (unit == u'?' || unit == u'*') {
            // Neighbouring wildcards share a number: in "a?*b*" the '?' and the first '*' are
            // group 1 and the last '*' is group 2.
            if (!inGroup) ++out.groupCount;
            inGroup = true;
            token.kind = unit == u'?' ? TokenKind::kAnyOne : TokenKind::kAnyRun;
            token.group = out.groupCount;
            matchesSomething = matchesSomething || token.kind == TokenKind::kAnyOne;
            out.tokens.push_back(token);
            // What a wildcard will take is unknown here, so the next literal is folded as if
            // nothing stood behind it.
            behind = kNoContext;
            continue;
        }
        if (unit == u'\\') {
            // The increment has already stepped past the backslash, so at - 1 is the offset of the
            // backslash itself.
            if (++at >= end) {
                errorOffset = static_cast<int32_t>(at - 1);
                return false;
            }
            unit = text[at];
        }
        // The group ends before the passed-over test, so even a unit that yields no token
        // separates the wildcards on its two sides.
        inGroup = false;
        if (IsPassedUnit(unit, rules)) continue;
        token.unit = ContextFoldUnit(unit, behind, rules);
        // The unit is remembered unfolded, as Feed and FoldedText do; the three must agree or the
        // same characters would fold differently in expression and text.
        behind = unit;
        matchesSomething = true;
        out.tokens.push_back(token);
    }
    // Runs after the whole alternative is folded, because SpellsAt compares folded units with the
    // spellings.
    ApplySpellings(out.tokens, spellingClasses);
    // Catches an alternative with no tokens and one made of '*' alone. In "a||b" the middle
    // alternative is empty and the error offset is 2.
    if (!matchesSomething) {
        errorOffset = static_cast<int32_t>(begin);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Expression> Compile(std::u16string_view text, uint32_t rules, int32_t& errorOffset) {
    Expression expression;
    const SpellingClassList spellingClasses = SpellingClasses(rules);
    size_t begin = 0;
    // The loop also visits at == text.size(), where the last alternative is closed; an empty text
    // or a trailing '|' therefore compiles an empty alternative and fails.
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
        if (!CompileAlternative(text, begin, std::min(at, text.size()), rules, spellingClasses, alternative,
                                errorOffset)) {
            return std::nullopt;
        }
        expression.alternatives.push_back(std::move(alternative));
        begin = at + 1;
    }
    return expression;
}

StreamMatcher::StreamMatcher(const Expression& expression, uint32_t rules) : expression_(expression), rules_(rules) {
    size_t midCount = 0;
    for (const Alternative& alternative : expression.alternatives) {
        // Item alternatives get a base and an empty midBase as well, though no states, so both
        // lists stay indexed by alternative number. For "ab|c*" the bases are 0 and 3 and
        // stateCount_ is 6.
        base_.push_back(stateCount_);
        std::vector<size_t>& midBase = midBase_.emplace_back();
        if (alternative.isItem) continue;
        if (alternative.tokens.empty() || alternative.tokens.front().kind != TokenKind::kLiteral) {
            // A single alternative that starts with a wildcard lets nearly any unit begin a match,
            // so the first-unit shortcut is off for the whole expression.
            literalStarts_ = false;
        } else {
            ForEachSpelling(alternative.tokens.front(),
                            [&](std::u16string_view spelling) { firstUnits_.push_back(spelling[0]); });
        }
        stateCount_ += alternative.tokens.size() + 1;
        for (const Token& token : alternative.tokens) {
            midBase.push_back(midCount);
            // A spelling of n units needs n - 1 inner states, since its last unit leads to the
            // next token's state. Spellings must therefore not be empty.
            for (const std::u16string& spelling : token.spellings) midCount += spelling.size() - 1;
        }
    }
    starts_.assign(stateCount_, -1);
    next_.assign(stateCount_, -1);
    midStarts_.assign(midCount, -1);
    midNext_.assign(midCount, -1);
}

// Keeps behind_, unlike Clear: after a hit the stream goes on, and the next unit still needs its
// context for folding.
void StreamMatcher::DropPartials() {
    std::fill(starts_.begin(), starts_.end(), -1);
    std::fill(midStarts_.begin(), midStarts_.end(), -1);
    partials_ = false;
}

bool StreamMatcher::MayStart(char16_t folded) const {
    return !literalStarts_ || firstUnits_.find(folded) != std::u16string::npos;
}

void StreamMatcher::Clear() {
    DropPartials();
    behind_ = kNoContext;
}

void StreamMatcher::Close(std::vector<int64_t>& starts) const {
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        const Alternative& alternative = expression_.alternatives[a];
        if (alternative.isItem) continue;
        const size_t base = base_[a];
        // A '*' may match nothing, so a start before it also counts behind it. Going upwards
        // carries a start through several '*' in one pass: in "a**b" state 1 reaches 2 and then 3.
        for (size_t j = 0; j < alternative.tokens.size(); ++j) {
            if (alternative.tokens[j].kind == TokenKind::kAnyRun && starts[base + j] >= 0) {
                starts[base + j + 1] = std::max(starts[base + j + 1], starts[base + j]);
            }
        }
    }
}

namespace {

// With -1 for unreached, the maximum both marks a state and keeps the latest start, which gives
// the shortest hit.
void Reach(int64_t& state, int64_t start) { state = std::max(state, start); }

}  // namespace

std::optional<TextHit> StreamMatcher::Feed(char16_t unit, int64_t offset) {
    if (stateCount_ == 0) return std::nullopt;
    // A passed-over unit leaves every partial match where it is and starts none; a spelling is
    // never split by one.
    if (IsPassedUnit(unit, rules_)) {
        // Only the states inside spellings are lost. behind_ also stays, so folding looks past the
        // skipped unit.
        std::fill(midStarts_.begin(), midStarts_.end(), -1);
        return std::nullopt;
    }
    const char16_t folded = ContextFoldUnit(unit, behind_, rules_);
    behind_ = unit;
    // Must come after behind_ is updated, as a skipped unit is still context for the next one.
    // With no partial match alive, the arrays can stay untouched.
    if (!partials_ && !MayStart(folded)) return std::nullopt;
    std::fill(next_.begin(), next_.end(), -1);
    std::fill(midNext_.begin(), midNext_.end(), -1);
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        // Each unit may begin a new match, so every first state takes this offset, replacing an
        // older start a leading '*' left there. For "a*b" fed "aab" from offset 0, the second a
        // raises state 1 from 0 to 1, and b gives the hit [1, 3).
        if (!expression_.alternatives[a].isItem) starts_[base_[a]] = offset;
    }
    // The fresh starts have to pass a leading '*' before the unit is tried, or "*a" could not
    // begin at the a itself.
    Close(starts_);
    std::optional<TextHit> hit;
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        const Alternative& alternative = expression_.alternatives[a];
        if (alternative.isItem) continue;
        const size_t base = base_[a];
        for (size_t j = 0; j < alternative.tokens.size(); ++j) {
            const Token& token = alternative.tokens[j];
            size_t mid = midBase_[a][j];
            for (const std::u16string& spelling : token.spellings) {
                // Inside the spelling: the state after its unit k (from 0) waits for unit k + 1.
                for (size_t k = 0; k + 1 < spelling.size(); ++k) {
                    const int64_t start = midStarts_[mid + k];
                    if (start < 0 || spelling[k + 1] != folded) continue;
                    // Reads the old arrays and writes the new ones, so one unit advances a
                    // spelling by one step only. For "abc", b moves inner state 0 to 1 and c moves
                    // inner state 1 to the state behind the token.
                    Reach(k + 2 == spelling.size() ? next_[base + j + 1] : midNext_[mid + k + 1], start);
                }
                mid += spelling.size() - 1;
            }
            const int64_t start = starts_[base + j];
            if (start < 0) continue;
            switch (token.kind) {
            case TokenKind::kLiteral:
                // The loop above left mid behind the last spelling; entering the spellings starts
                // again from the first one's inner states.
                mid = midBase_[a][j];
                ForEachSpelling(token, [&](std::u16string_view spelling) {
                    if (spelling[0] == folded) Reach(spelling.size() == 1 ? next_[base + j + 1] : midNext_[mid], start);
                    if (!token.spellings.empty()) mid += spelling.size() - 1;
                });
                break;
            case TokenKind::kAnyOne:
                // Tests the unfolded unit, so that no folding rule can hide a paragraph break from
                // the wildcards.
                if (unit != kBreakUnit) Reach(next_[base + j + 1], start);
                break;
            case TokenKind::kAnyRun:
                if (unit != kBreakUnit) Reach(next_[base + j], start);
                break;
            }
        }
    }
    // Carries starts over a '*' at the end, so "a*" reports its hit at the a without waiting for
    // another unit.
    Close(next_);
    for (size_t a = 0; a < expression_.alternatives.size(); ++a) {
        const Alternative& alternative = expression_.alternatives[a];
        if (alternative.isItem) continue;
        const int64_t start = next_[base_[a] + alternative.tokens.size()];
        // The latest start wins; for equal starts the strict comparison keeps the alternative
        // written first.
        if (start >= 0 && (!hit || start > hit->start)) hit = TextHit{static_cast<int32_t>(a), start, offset + 1};
    }
    if (hit) {
        DropPartials();
        return hit;
    }
    starts_.swap(next_);
    midStarts_.swap(midNext_);
    const auto reached = [](int64_t start) { return start >= 0; };
    partials_ = std::any_of(starts_.begin(), starts_.end(), reached) ||
                std::any_of(midStarts_.begin(), midStarts_.end(), reached);
    return std::nullopt;
}

// Each state remembers only its latest start, so an earlier start that was replaced everywhere no
// longer counts. When partials_ is stale, the scan finds nothing and still gives -1.
int64_t StreamMatcher::EarliestPartialStart() const {
    int64_t earliest = -1;
    if (!partials_) return earliest;
    for (const std::vector<int64_t>* states : {&starts_, &midStarts_}) {
        for (const int64_t start : *states) {
            if (start >= 0 && (earliest < 0 || start < earliest)) earliest = start;
        }
    }
    return earliest;
}

namespace {

// The matched text under the rules: each unit folded with the unit behind it that no rule passes
// over. The first units before any such unit have no unit behind in the text: a unit whose fold
// depends on it there fits what it may stand for.
class FoldedText {
public:
    FoldedText(std::u16string_view text, uint32_t rules) : text_(text), rules_(rules) {
        char16_t behind = kNoContext;
        for (const char16_t unit : text) {
            const bool passed = IsPassedUnit(unit, rules);
            passed_.push_back(passed);
            // Marks units whose context may lie before the text, where the matcher saw it but this
            // class cannot.
            unknown_.push_back(behind == kNoContext && DependsOnContext(unit, rules));
            folded_.push_back(ContextFoldUnit(unit, behind, rules));
            if (!passed) behind = unit;
        }
    }

    bool Passed(size_t at) const { return passed_[at]; }

    bool Fits(size_t at, char16_t wanted) const {
        if (folded_[at] == wanted) return true;
        if (!unknown_[at]) return false;
        const char16_t unit = text_[at];
        // The fold without a unit behind was tried above; this tries the one after イ, and either
        // may give the wanted unit.
        if (unit == u'ヤ' || unit == u'や') return ContextFoldUnit(unit, u'イ', rules_) == wanted;
        return true;  // a repeat mark of an unknown unit
    }

    // Whether text[at, at + spelling's size) spells the spelling without a passed unit.
    bool Spells(size_t at, std::u16string_view spelling) const {
        if (at + spelling.size() > text_.size()) return false;
        for (size_t k = 0; k < spelling.size(); ++k) {
            // Refuses a passed unit within a spelling, matching Feed, which drops its inner states
            // at such a unit.
            if (passed_[at + k] || !Fits(at + k, spelling[k])) return false;
        }
        return true;
    }

private:
    std::u16string_view text_;
    uint32_t rules_;
    std::vector<bool> passed_;
    std::vector<bool> unknown_;
    std::u16string folded_;
};

}  // namespace

std::optional<std::vector<uint16_t>> WildcardMap(const Alternative& alternative, std::u16string_view text,
                                                 uint32_t rules) {
    if (alternative.isItem) return std::nullopt;
    const std::vector<Token>& tokens = alternative.tokens;
    const size_t width = tokens.size() + 1;
    const size_t length = text.size();
    // Also nullopt when the table would be too large, not just when the text does not match. With
    // three tokens width is 4, which allows length + 1 up to 16777216.
    if ((length + 1) > kMaxWildcardCells / width) return std::nullopt;
    const FoldedText folded(text, rules);
    std::vector<uint8_t> reach((length + 1) * width, 0);
    // Cell (i, j) tells whether the first j tokens can match exactly the first i units.
    auto cell = [&](size_t i, size_t j) -> uint8_t& { return reach[i * width + j]; };
    auto close = [&](size_t i) {
        for (size_t j = 0; j < tokens.size(); ++j) {
            if (tokens[j].kind == TokenKind::kAnyRun && cell(i, j)) cell(i, j + 1) = 1;
        }
    };
    auto wildcardTakes = [&](size_t i) { return !folded.Passed(i) && text[i] != kBreakUnit; };
    cell(0, 0) = 1;
    close(0);
    for (size_t i = 0; i < length; ++i) {
        for (size_t j = 0; j < width; ++j) {
            if (!cell(i, j)) continue;
            // A passed unit is skipped in any state, the final one included, and no token may take
            // it.
            if (folded.Passed(i)) {
                cell(i + 1, j) = 1;
                continue;
            }
            if (j == tokens.size()) continue;
            const Token& token = tokens[j];
            if (token.kind != TokenKind::kLiteral) {
                if (wildcardTakes(i)) cell(i + 1, token.kind == TokenKind::kAnyRun ? j : j + 1) = 1;
                continue;
            }
            ForEachSpelling(token, [&](std::u16string_view spelling) {
                // A spelling jumps several rows at once; Spells has checked that it ends inside
                // the text, so the row exists.
                if (folded.Spells(i, spelling)) cell(i + spelling.size(), j + 1) = 1;
            });
        }
        // Row i + 1 is complete here, as steps into it come from row i or earlier; its '*' states
        // must be closed before the next round reads them.
        close(i + 1);
    }
    if (!cell(length, tokens.size())) return std::nullopt;
    std::vector<uint16_t> map(length, 0);
    size_t i = length;
    size_t j = tokens.size();
    // Walks back from the final cell through reached cells, writing the group wherever a wildcard
    // took a unit. For "a?b*" on "axbyz" the map is 0 1 0 2 2. When several paths fit, the order
    // of the tests decides, literals first.
    while (i > 0 || j > 0) {
        size_t spelled = 0;
        if (j > 0 && tokens[j - 1].kind == TokenKind::kLiteral) {
            ForEachSpelling(tokens[j - 1], [&](std::u16string_view spelling) {
                if (spelled == 0 && spelling.size() <= i && cell(i - spelling.size(), j - 1) &&
                    folded.Spells(i - spelling.size(), spelling)) {
                    spelled = spelling.size();
                }
            });
        }
        if (spelled > 0) {
            i -= spelled;
            --j;
        } else if (i > 0 && j > 0 && tokens[j - 1].kind == TokenKind::kAnyOne && cell(i - 1, j - 1) &&
                   wildcardTakes(i - 1)) {
            map[i - 1] = tokens[j - 1].group;
            --i;
            // A '*' that takes a unit stays in the state before it, so j is unchanged and
            // tokens[j], not tokens[j - 1], is the wildcard.
            --j;
        } else if (i > 0 && j < tokens.size() && tokens[j].kind == TokenKind::kAnyRun && cell(i - 1, j) &&
                   wildcardTakes(i - 1)) {
            map[i - 1] = tokens[j].group;
            --i;
        } else if (i > 0 && folded.Passed(i - 1) && cell(i - 1, j)) {
            // The unit keeps 0 in the map, even when it lies between units of one group.
            --i;
        } else if (j > 0 && tokens[j - 1].kind == TokenKind::kAnyRun && cell(i, j - 1)) {
            // Steps back over a '*' without taking a unit, the reverse of close; any units it did
            // take are then found from the state before it.
            --j;
        } else {
            return std::nullopt;  // cannot happen: every reached cell has a reached predecessor
        }
    }
    return map;
}

}  // namespace plat::search_expression
