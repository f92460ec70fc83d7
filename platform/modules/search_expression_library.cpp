/*
 * Compiles search expressions and matches chunked text against them for callers that hold only
 * integer handles. One process-wide library owns the engines, each engine owns its parsers, and a
 * single mutex guards them all. A caller creates an engine, may set its rule bits, opens a parser,
 * feeds it text or reports item hits, then reads the verdict and the term table. Feeding and IdSet
 * write the same terms and the same settled and satisfied flags, which stay until AllClear.
 * Tables, texts and code lists handed out belong to the parser and die with it or its engine.
 */
#include "platform/modules/search_expression_library.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/modules/search_expression.h"
#include "platform/util/process_wide.h"

namespace plat {

namespace {

namespace expr = search_expression;

// What ParserOpen builds and later calls work on. It stays at one heap address, so pointers to its
// table, terms and texts can be handed to callers. The vectors must not grow after opening, or
// those pointers could dangle.
struct Parser {
    expr::Expression expression;
    // The engine's rule bits at opening time. A later SetRule leaves them alone, so wildcard maps
    // use the rules the expression was compiled under.
    uint32_t rules = 0;
    std::unique_ptr<expr::StreamMatcher> matcher;
    std::vector<SearchTerm> terms;
    SearchTermTable table;
    std::vector<std::u16string> texts;
    std::vector<SearchCodePair> codes;
    bool settled = false;
    // Set only together with settled, so satisfied without settled does not occur.
    bool satisfied = false;
};

struct Engine {
    uint32_t rules = 0;
    // Each key is the address of the object its value owns, which is what makes a handle
    // checkable.
    std::map<Parser*, std::unique_ptr<Parser>> parsers;
    // Item names of the open parsers and their codes (from 1, never reused while the engine lives).
    std::map<std::u16string, uint16_t> itemCodes;
};

struct Library {
    std::mutex mutex;
    std::map<Engine*, std::unique_ptr<Engine>> engines;
};

Library& TheLibrary() {
    static plat::ProcessWide<Library> library;
    return *library;
}

// The word is only compared with the map's keys and never dereferenced, so a zero, stale or
// made-up handle gives nullptr instead of a bad read.
Engine* FindEngine(Library& library, ModuleWord word) {
    const auto found = library.engines.find(reinterpret_cast<Engine*>(word));
    return found == library.engines.end() ? nullptr : found->second.get();
}

// Searches this engine's parsers alone: a live parser handle passed with another engine's handle
// is not found.
Parser* FindParser(Engine& engine, ModuleWord word) {
    const auto found = engine.parsers.find(reinterpret_cast<Parser*>(word));
    return found == engine.parsers.end() ? nullptr : found->second.get();
}

// Runs body(engine, parser) under the library's lock for a known engine and parser; else `refused`.
template <class Body>
ModuleWord WithParser(std::span<const ModuleWord> arguments, ModuleWord refused, Body body) {
    Library& library = TheLibrary();
    // Held until body returns. std::mutex is not recursive, so body must not call another entry
    // that locks the library.
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindEngine(library, arguments[0]);
    if (engine == nullptr) return refused;
    Parser* parser = FindParser(*engine, arguments[1]);
    if (parser == nullptr) return refused;
    return body(*engine, *parser);
}

// Takes a null pointer as empty text. Other text is read up to its NUL and not copied, so the view
// is good only while the caller's buffer is.
std::u16string_view TextOf(ModuleWord word) {
    const auto* text = reinterpret_cast<const char16_t*>(word);
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

ModuleWord Create(std::span<const ModuleWord>) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    try {
        auto engine = std::make_unique<Engine>();
        // Taken before the move, which leaves `engine` empty. If the emplace runs out of memory,
        // the unique_ptr frees the new engine.
        Engine* handle = engine.get();
        library.engines.emplace(handle, std::move(engine));
        return reinterpret_cast<ModuleWord>(handle);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

ModuleWord Destroy(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    return library.engines.erase(reinterpret_cast<Engine*>(arguments[0])) == 1 ? 1 : 0;
}

ModuleWord VersionGet(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    return FindEngine(library, arguments[0]) == nullptr ? 0 : kSearchLibraryVersion;
}

ModuleWord GetRule(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindEngine(library, arguments[0]);
    auto* record = reinterpret_cast<SearchRuleRecord*>(arguments[1]);
    if (engine == nullptr || record == nullptr) return 0;
    // Stamped so that the caller can change ruleBits and pass the same record to SetRule, which
    // checks the version.
    record->version = kSearchLibraryVersion;
    record->ruleBits = engine->rules;
    return 1;
}

ModuleWord SetRule(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindEngine(library, arguments[0]);
    const auto* record = reinterpret_cast<const SearchRuleRecord*>(arguments[1]);
    if (engine == nullptr || record == nullptr || record->version != kSearchLibraryVersion) return 0;
    // Affects only expressions checked or opened from now on; open parsers keep their own copy.
    engine->rules = record->ruleBits;
    return 1;
}

// The answer is inverted against the other entries: 0 means good. On success and for an unknown
// engine errorOffset is left unwritten.
ModuleWord CheckSearchExp(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindEngine(library, arguments[0]);
    auto* errorOffset = reinterpret_cast<int32_t*>(arguments[2]);
    if (engine == nullptr) return 1;
    int32_t offset = 0;
    try {
        if (expr::Compile(TextOf(arguments[1]), engine->rules, offset)) return 0;
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as an error at offset 0, whatever Compile had stored
        // before it threw.
        offset = 0;
    }
    if (errorOffset != nullptr) *errorOffset = offset;
    return 1;
}

void ResetTerms(Parser& parser) {
    for (SearchTerm& term : parser.terms) {
        // Drops the one bit and keeps the term's kind: an item term with flags 0x11 goes back to
        // 0x01.
        term.flags &= static_cast<uint8_t>(~SearchTerm::kSatisfied);
        term.offset = 0;
        term.length = 0;
    }
}

ModuleWord ParserOpen(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindEngine(library, arguments[0]);
    if (engine == nullptr) return 0;
    try {
        int32_t offset = 0;
        std::optional<expr::Expression> expression = expr::Compile(TextOf(arguments[1]), engine->rules, offset);
        if (!expression) return 0;
        auto parser = std::make_unique<Parser>();
        // Moved in before the matcher is made, so the matcher is built from the parser's own
        // expression, whose address no longer changes.
        parser->expression = std::move(*expression);
        parser->rules = engine->rules;
        parser->matcher = std::make_unique<expr::StreamMatcher>(parser->expression, parser->rules);
        const auto& alternatives = parser->expression.alternatives;
        for (size_t index = 0; index < alternatives.size(); ++index) {
            const expr::Alternative& alternative = alternatives[index];
            SearchTerm term;
            term.id = static_cast<uint16_t>(index + 1);
            // Holds because both branches below push exactly one text for each alternative.
            term.textIndex = static_cast<uint16_t>(index);
            term.groupCount = alternative.groupCount;
            if (alternative.isItem) {
                term.flags = SearchTerm::kNamesItem;
                // A name shared by several alternatives or parsers of the engine keeps one code.
                // In a fresh engine, items A, B, A as the alternatives give the pairs (1, 1), (2,
                // 2), (1, 3) of code and term id.
                auto code = engine->itemCodes.try_emplace(alternative.itemName, 0).first;
                // Code 0 marks a name inserted just now, and the map's size, already counting it,
                // is the next free code. Erasing names from the map would break this, since a code
                // could then be given out twice.
                if (code->second == 0) code->second = static_cast<uint16_t>(engine->itemCodes.size());
                parser->codes.push_back({code->second, term.id});
                parser->texts.push_back(alternative.itemName);
            } else {
                parser->texts.push_back(alternative.source);
            }
            parser->terms.push_back(term);
        }
        // Must follow the loop, because push_back may move the terms to other memory.
        parser->table = {static_cast<uint16_t>(parser->terms.size()), parser->terms.data()};
        Parser* handle = parser.get();
        // Comes last, so a failure on the way never leaves a half-built parser behind a handle.
        engine->parsers.emplace(handle, std::move(parser));
        return reinterpret_cast<ModuleWord>(handle);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

ModuleWord ParserClose(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindEngine(library, arguments[0]);
    if (engine == nullptr) return 0;
    return engine->parsers.erase(reinterpret_cast<Parser*>(arguments[1])) == 1 ? 1 : 0;
}

// Makes the parser ready for a new feed: the verdict is undecided again, while the expression,
// rules, texts and codes stay.
ModuleWord AllClear(std::span<const ModuleWord> arguments) {
    return WithParser(arguments, 0, [](Engine&, Parser& parser) -> ModuleWord {
        parser.matcher->Clear();
        ResetTerms(parser);
        parser.settled = false;
        parser.satisfied = false;
        return 1;
    });
}

ModuleWord TableGet(std::span<const ModuleWord> arguments) {
    // The terms are changed in place, so a pointer fetched once also shows the results of later
    // feeds, IdSet and AllClear.
    return WithParser(arguments, 0,
                      [](Engine&, Parser& parser) { return reinterpret_cast<ModuleWord>(&parser.table); });
}

// Feeds the units one by one and stops at the first hit, so one call reports at most one. With
// feedOffset 10 and a hit on the third unit, consumed is 3, and the rest of the chunk goes in with
// a new call at feedOffset 13.
ModuleWord PaternMatching(std::span<const ModuleWord> arguments) {
    auto* request = reinterpret_cast<SearchMatchRequest*>(arguments[2]);
    return WithParser(arguments, kSearchMatchRefused, [request](Engine&, Parser& parser) -> ModuleWord {
        // A null units pointer passes when count is 0, so a feed can be ended with an empty last
        // chunk.
        if (request == nullptr || request->kind != 1 || request->count < 0 || request->feedOffset < 0 ||
            (request->units == nullptr && request->count > 0)) {
            return kSearchMatchRefused;
        }
        request->hitTerm = 0;
        request->consumed = request->count;
        request->pendingUnits = 0;
        ModuleWord result = 0;
        // Added in 64 bits, since the sum of two large int32_t values could overflow.
        const int64_t feedEnd = int64_t{request->feedOffset} + request->count;
        for (int32_t at = 0; at < request->count; ++at) {
            const int64_t offset = int64_t{request->feedOffset} + at;
            const std::optional<expr::TextHit> hit = parser.matcher->Feed(request->units[at], offset);
            if (!hit) continue;
            SearchTerm& term = parser.terms[static_cast<size_t>(hit->alternative)];
            term.flags |= SearchTerm::kSatisfied;
            term.offset = static_cast<int32_t>(hit->start);
            term.length = static_cast<int32_t>(hit->end - hit->start);
            request->hitTerm = term.id;
            request->consumed = at + 1;
            parser.settled = true;
            parser.satisfied = true;
            // Leaves before the lastChunk step: a hit in the last chunk returns without the
            // feed-ended bit and without clearing the matcher.
            return result | kSearchMatchHit;
        }
        const int64_t earliest = parser.matcher->EarliestPartialStart();
        // A partial match may have begun in an earlier chunk, so this can exceed count. With
        // feedOffset 100, count 8 and a start at 105, 3 units are pending.
        if (earliest >= 0) request->pendingUnits = static_cast<int32_t>(feedEnd - earliest);
        if (request->lastChunk != 0) {
            // Satisfied is left as it is: with no earlier hit the verdict becomes 0, otherwise it
            // stays 1.
            parser.settled = true;
            parser.matcher->Clear();
            request->pendingUnits = 0;
            result |= kSearchMatchFeedEnded;
        }
        return result;
    });
}

ModuleWord TextGet(std::span<const ModuleWord> arguments) {
    const ModuleWord index = arguments[2];
    return WithParser(arguments, 0, [index](Engine&, Parser& parser) -> ModuleWord {
        // The index counts from 0 while term ids count from 1, so the term with id 3 has its text
        // at index 2.
        if (index < 0 || static_cast<size_t>(index) >= parser.texts.size()) return 0;
        return reinterpret_cast<ModuleWord>(parser.texts[static_cast<size_t>(index)].c_str());
    });
}

ModuleWord GetWildCardMap(std::span<const ModuleWord> arguments) {
    const std::u16string_view text = TextOf(arguments[2]);
    auto* map = reinterpret_cast<int16_t*>(arguments[3]);
    const ModuleWord index = arguments[4];
    return WithParser(arguments, -1, [&](Engine&, Parser& parser) -> ModuleWord {
        const auto& alternatives = parser.expression.alternatives;
        // Failure is -1 here because 0 is a real answer, a match of a term without wildcard
        // groups.
        if (map == nullptr || index < 0 || static_cast<size_t>(index) >= alternatives.size()) return -1;
        const expr::Alternative& alternative = alternatives[static_cast<size_t>(index)];
        try {
            const std::optional<std::vector<uint16_t>> groups = expr::WildcardMap(alternative, text, parser.rules);
            if (!groups) return -1;
            for (size_t at = 0; at < groups->size(); ++at) map[at] = static_cast<int16_t>((*groups)[at]);
            // Groups 0, 1, 1 are written as 0, 1, 1, -1. The map is written only on a match, and
            // the caller must leave room for the end mark.
            map[groups->size()] = -1;
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return alternative.groupCount;
    });
}

ModuleWord GetCodeAttrib(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindEngine(library, arguments[0]);
    if (engine == nullptr) return 0;
    const auto found = engine->itemCodes.find(std::u16string(TextOf(arguments[1])));
    return found == engine->itemCodes.end() ? 0 : found->second;
}

ModuleWord GetCodeList(std::span<const ModuleWord> arguments) {
    auto* count = reinterpret_cast<int32_t*>(arguments[2]);
    return WithParser(arguments, 0, [count](Engine&, Parser& parser) -> ModuleWord {
        if (count != nullptr) *count = static_cast<int32_t>(parser.codes.size());
        // An empty list gives 0 explicitly, as data() of an empty vector need not be null. The
        // count is still written then, but not for an unknown parser.
        return parser.codes.empty() ? 0 : reinterpret_cast<ModuleWord>(parser.codes.data());
    });
}

ModuleWord TenkaiParserOpen(std::span<const ModuleWord>) { return 0; }

// Reports an item hit found by the caller, with the same effect on the verdict as a text hit. The
// other arguments are not looked at.
ModuleWord IdSet(std::span<const ModuleWord> arguments) {
    const ModuleWord id = arguments[2];
    const ModuleWord position = arguments[5];
    return WithParser(arguments, 0, [id, position](Engine&, Parser& parser) -> ModuleWord {
        // The upper bound on position keeps the narrowing to int32_t below exact.
        if (id < 1 || static_cast<size_t>(id) > parser.terms.size() || position < 0 || position > INT32_MAX) return 0;
        SearchTerm& term = parser.terms[static_cast<size_t>(id - 1)];
        // Text terms can be satisfied only by feeding text.
        if ((term.flags & SearchTerm::kNamesItem) == 0) return 0;
        term.flags |= SearchTerm::kSatisfied;
        term.offset = static_cast<int32_t>(position);
        term.length = 0;
        parser.settled = true;
        parser.satisfied = true;
        return 1;
    });
}

ModuleWord NotKakutei(std::span<const ModuleWord> arguments) {
    return WithParser(arguments, 0, [](Engine&, Parser& parser) -> ModuleWord { return parser.settled ? 1 : 0; });
}

// The alternatives are joined by "or": one satisfied term decides for 1 at once, while 0 has to
// wait for the last chunk.
ModuleWord RonriHyouka(std::span<const ModuleWord> arguments) {
    return WithParser(arguments, -1, [](Engine&, Parser& parser) -> ModuleWord {
        if (!parser.settled) return -1;
        return parser.satisfied ? 1 : 0;
    });
}

ModuleWord DecisionOff(std::span<const ModuleWord>) { return 0; }

// The functions index their arguments without checking the span's size, so a row's count must
// cover the highest index read: GetWildCardMap reads arguments[4] and has 5.
constexpr ModuleEntry kSearchEntries[] = {
    {"DAVA_Create", 0, &Create},
    {"DAVA_Destroy", 1, &Destroy},
    {"DAVA_ParserOpen", 2, &ParserOpen},
    {"DAVA_ParserClose", 2, &ParserClose},
    {"DAVA_PaternMatching", 3, &PaternMatching},
    {"DAVA_TableGet", 2, &TableGet},
    {"DAVA_NotKakutei", 2, &NotKakutei},
    {"DAVA_RonriHyouka", 2, &RonriHyouka},
    {"DAVA_TextGet", 3, &TextGet},
    {"DAVA_AllClear", 2, &AllClear},
    {"DAVA_IdSet", 7, &IdSet},
    {"DAVA_VersionGet", 1, &VersionGet},
    {"DAVA_TenkaiParserOpen", 4, &TenkaiParserOpen},
    {"DAVA_CheckSearchExp", 3, &CheckSearchExp},
    {"DAVA_DecisionOFF", 3, &DecisionOff},
    {"DAVA_GetWildCardMap", 5, &GetWildCardMap},
    {"DAVA_SetRule", 2, &SetRule},
    {"DAVA_GetRule", 2, &GetRule},
    {"DAVA_GetCodeAttrib", 2, &GetCodeAttrib},
    {"DAVA_GetCodeList", 3, &GetCodeList},
};

}  // namespace

bool EnsureSearchExpressionLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kSearchExpressionLibraryName, kSearchEntries});
}

}  // namespace plat
