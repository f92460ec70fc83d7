#pragma once
// The search-expression library "darazu.dll": our own module that compiles search expressions
// (search_expression.h gives the syntax and the rules) and matches them against text fed to it
// in chunks. Its entries are bound by name. Handles are addresses of the library's own objects
// and are checked against the live ones: an unknown handle gets the entry's failure answer.
//
//   DAVA_Create ()                           an engine handle (rule bits 0); 0 without memory
//   DAVA_Destroy (engine)                    frees the engine and its open parsers; 1, 0 unknown
//   DAVA_VersionGet (engine)                 kSearchLibraryVersion; 0 for an unknown engine
//   DAVA_GetRule (engine, SearchRuleRecord*) fills the record; 1, or 0
//   DAVA_SetRule (engine, SearchRuleRecord*) takes the rule bits when the record's version is
//                                            the library's; 1, or 0
//   DAVA_CheckSearchExp (engine, expression, int32_t* errorOffset)
//                                            0 when the NUL-terminated UTF-16 expression is
//                                            good; 1 with the 0-based offset of its first error
//   DAVA_ParserOpen (engine, expression)     a parser of the expression under the engine's
//                                            current rules; 0 for a bad expression
//   DAVA_ParserClose (engine, parser)        1, or 0 for an unknown parser
//   DAVA_AllClear (engine, parser)           drops partial matches and satisfied marks; 1 / 0
//   DAVA_TableGet (engine, parser)           the parser's SearchTermTable (one term a
//                                            alternative, in order); valid until the parser
//                                            closes
//   DAVA_PaternMatching (engine, parser, SearchMatchRequest*)
//                                            feeds the request's units; the result bits below
//   DAVA_TextGet (engine, parser, index)     the NUL-terminated text of term `index`: an item
//                                            term's name, else the alternative as written
//   DAVA_GetWildCardMap (engine, parser, text, int16_t* map, index)
//                                            for each unit of the NUL-terminated matched text
//                                            of term `index`, its wildcard group from 1 or 0,
//                                            then -1: map holds the text's length + 1 entries.
//                                            The term's number of groups; -1 when the text is
//                                            no match of the term
//   DAVA_GetCodeAttrib (engine, name)        the code of an item name that an open parser of
//                                            the engine names; 0 for any other name
//   DAVA_GetCodeList (engine, parser, int32_t* count)
//                                            the parser's item terms as SearchCodePair records
//                                            (count of them); valid until the parser closes
//   DAVA_TenkaiParserOpen (engine, parser, id, 0)
//                                            0: item terms carry no parameter expression
//   DAVA_IdSet (engine, parser, id, 0, 1, position, 0)
//                                            the item term `id` matched at position: 1, or 0
//   DAVA_NotKakutei (engine, parser)         1 when the span test is settled (a term was
//                                            satisfied, or the last chunk was fed)
//   DAVA_RonriHyouka (engine, parser)        the span test: 1 a term was satisfied, 0 settled
//                                            without one, -1 undecided
//   DAVA_DecisionOFF (engine, parser, flag)  0: nothing to switch off

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kSearchExpressionLibraryName = "darazu.dll";
inline constexpr uint16_t kSearchLibraryVersion = 0x0100;

struct SearchRuleRecord {
    uint16_t version = 0;
    uint32_t ruleBits = 0;
};

// One term of the term table.
struct SearchTerm {
    static constexpr uint8_t kNamesItem = 0x01;  // an item term
    static constexpr uint8_t kSatisfied = 0x10;  // matched in the last feed (or set by IdSet)
    uint8_t flags = 0;
    uint8_t reserved1 = 0;
    uint16_t id = 0;          // the term's id (its index + 1)
    uint16_t groupCount = 0;  // wildcard groups of a text term
    uint16_t textIndex = 0;   // at byte 6: the index DAVA_TextGet takes
    uint8_t reserved2[8] = {};
    int32_t offset = 0;  // at byte 16: feed offset of the hit's first unit (an item: its position)
    int32_t length = 0;  // at byte 20: units of the hit
    uint8_t reserved3[8] = {};
};
static_assert(sizeof(SearchTerm) == 32);
static_assert(offsetof(SearchTerm, textIndex) == 6 && offsetof(SearchTerm, offset) == 16 &&
              offsetof(SearchTerm, length) == 20);

struct SearchTermTable {
    uint16_t count = 0;
    const SearchTerm* terms = nullptr;
};

struct SearchCodePair {
    uint16_t code = 0;
    uint16_t id = 0;
};

// What one DAVA_PaternMatching call feeds and what it answers.
struct SearchMatchRequest {
    uint16_t kind = 1;  // 1: a text feed; any other kind is refused
    uint16_t unused = 0;
    const char16_t* units = nullptr;  // the chunk
    int32_t count = 0;                // units in the chunk
    int32_t continuation = 0;         // 0 (backward continuation is not needed by this library)
    int32_t feedOffset = 0;           // feed offset of the chunk's first unit
    int32_t zero = 0;
    uint16_t lastChunk = 0;  // 1 on the last chunk of the feed
    uint16_t zero2 = 0;
    uint16_t hitTerm = 0;      // out: the term of a hit, from 1; 0 none
    int32_t consumed = 0;      // out: units taken; a hit stops the feed behind its last unit
    int32_t pendingUnits = 0;  // out: units at the end of the feed that begin a partial match
};

// Result bits of DAVA_PaternMatching.
inline constexpr uint16_t kSearchMatchNeedsMore = 0x1;  // never set: no backward continuation
inline constexpr uint16_t kSearchMatchFeedEnded = 0x2;  // the last chunk was fed
inline constexpr uint16_t kSearchMatchHit = 0x4;        // a hit ends in this chunk
// The answer to a bad request, engine or parser.
inline constexpr uint16_t kSearchMatchRefused = 0x8000;

// Registers the module in the table unless a module of that name is there already (an earlier
// registration, or a stand-in of a test); true when the name can be loaded afterwards.
[[nodiscard]] bool EnsureSearchExpressionLibraryRegistered(ModuleTable& table);

}  // namespace plat
