#pragma once
// The search expressions of the search-expression library (search_expression_library.h): the
// syntax, the character rules and the streaming matcher behind its entries.
//
// Syntax: alternatives separated by '|'; each alternative is either a text pattern or one item
// term. In a text pattern every unit stands for itself except
//   ?      any one character;
//   *      any run of characters, the empty run included;
//   \c     the character c itself ('\?', '\*', '\|', '\<', '\\');
// a maximal run of '?' and '*' forms one wildcard group, numbered from 1 in the alternative.
// Wildcards never take a paragraph break (unit 10), so a hit lies inside one paragraph and a
// partial match never outlives its paragraph. An item term "<name>" names an in-text item
// ("<索引項目>"). An alternative that could match the empty text, an empty item name, a '<'
// without its '>' and a backslash at the end are errors, reported at their 0-based offset.
//
// The rules (search_rules.h) fold both the text and the expression; units that a rule passes
// over are dropped from the expression and skipped in the text, and a literal run that spells a
// member of a spelling class matches every spelling of the class (never a part of one).
//
// Matching finds, unit by unit, the hit that ends first; among hits that end at the same unit it
// takes the shortest. Its cost is linear in the text fed: each unit moves a set of pattern states
// once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/search_rules.h"

namespace plat::search_expression {

enum class TokenKind : uint8_t { kLiteral, kAnyOne, kAnyRun };

struct Token {
    TokenKind kind = TokenKind::kLiteral;
    char16_t unit = 0;   // kLiteral: the folded unit
    uint16_t group = 0;  // wildcards: the group number from 1
    // kLiteral under a spelling rule: the folded spellings that match it, in place of unit.
    std::vector<std::u16string> spellings;
};

struct Alternative {
    std::u16string source;  // the alternative as written
    bool isItem = false;
    std::u16string itemName;    // isItem: the name between the brackets
    std::vector<Token> tokens;  // text patterns
    uint16_t groupCount = 0;
};

struct Expression {
    std::vector<Alternative> alternatives;
};

// The expression compiled under the rules, or nullopt with errorOffset at the first error.
std::optional<Expression> Compile(std::u16string_view text, uint32_t rules, int32_t& errorOffset);

// A hit of a text alternative: its feed offsets [start, end) and the alternative.
struct TextHit {
    int32_t alternative = -1;
    int64_t start = 0;
    int64_t end = 0;
};

// The streaming matcher of the text alternatives of one expression. Units are fed with their
// feed offsets (one after the other); partial matches survive from one feed to the next.
class StreamMatcher {
public:
    StreamMatcher(const Expression& expression, uint32_t rules);

    // Feeds one unit at the given feed offset; the hit that ends at it, if any. After a hit the
    // partial matches are dropped (the feed goes on behind the hit).
    std::optional<TextHit> Feed(char16_t unit, int64_t offset);
    // Drops every partial match and forgets the unit behind.
    void Clear();
    // The feed offset of the earliest start among the partial matches; -1 without any.
    int64_t EarliestPartialStart() const;

private:
    void Close(std::vector<int64_t>& starts) const;
    void DropPartials();

    // Whether a unit may start a hit: every text alternative begins with a literal, and the
    // folded unit is the first unit of one of its spellings.
    bool MayStart(char16_t folded) const;

    const Expression& expression_;
    uint32_t rules_;
    // The first units of the text alternatives when each begins with a literal; while no partial
    // match is alive, any other unit leaves the states as they are (all unreached).
    bool literalStarts_ = true;
    std::u16string firstUnits_;
    // False only while every state is unreached (true may be stale: the full step is then taken).
    bool partials_ = false;
    // The states of all text alternatives, one after the other: alternative a has tokens + 1
    // states from base_[a]; a state's value is the latest start that reaches it, -1 none.
    std::vector<size_t> base_;
    size_t stateCount_ = 0;
    std::vector<int64_t> starts_;
    std::vector<int64_t> next_;
    // The states inside the spellings of spelling tokens: for alternative a and token j, the
    // spelling s has size - 1 states from midBase_[a][j] + the sizes of the spellings before it.
    std::vector<std::vector<size_t>> midBase_;
    std::vector<int64_t> midStarts_;
    std::vector<int64_t> midNext_;
    char16_t behind_ = kNoContext;  // the last unit fed that no rule passed over
};

// The wildcard group (from 1) of each unit of text that a hit of the alternative matched, 0 for
// a unit outside the groups; nullopt when the alternative does not match the whole text.
std::optional<std::vector<uint16_t>> WildcardMap(const Alternative& alternative, std::u16string_view text,
                                                 uint32_t rules);

}  // namespace plat::search_expression
