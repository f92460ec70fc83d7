#pragma once
// The search-expression library as the search code calls it: the run-time library entry 2,
// bound entry by entry by name (runtime_library_entries.h). CreateSearchEngine registers our
// library module on first use and makes the per-document engine handle; CSearchParser owns one
// parser of an expression and closes it when it goes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/module_table.h"
#include "platform/modules/search_expression_library.h"

namespace vlk {

// A new engine handle of the library; 0 when the library cannot be had.
plat::ModuleWord CreateSearchEngine();

// A document's engine handle: made on first use, destroyed with its holder.
class CSearchEngineHandle {
public:
    CSearchEngineHandle() = default;
    ~CSearchEngineHandle();
    CSearchEngineHandle(const CSearchEngineHandle&) = delete;
    CSearchEngineHandle& operator=(const CSearchEngineHandle&) = delete;

    // The handle; 0 when the library cannot be had.
    plat::ModuleWord Get();

private:
    plat::ModuleWord engine_ = 0;
};

// The engine's rule bits; nullopt when they cannot be read.
std::optional<uint32_t> GetSearchRules(plat::ModuleWord engine);
bool SetSearchRules(plat::ModuleWord engine, uint32_t bits);

// Sets the engine's rule bits to 0 for its lifetime when asked, and puts the old ones back.
class CSearchRulesOff {
public:
    CSearchRulesOff(plat::ModuleWord engine, bool off);
    ~CSearchRulesOff();
    CSearchRulesOff(const CSearchRulesOff&) = delete;
    CSearchRulesOff& operator=(const CSearchRulesOff&) = delete;

private:
    plat::ModuleWord engine_;
    std::optional<uint32_t> saved_;
};

// The 1-based position of the first error of a bad expression; 0 for a good one.
int32_t SearchExpressionErrorPosition(plat::ModuleWord engine, const std::u16string& expression);

class CSearchParser {
public:
    CSearchParser() = default;
    ~CSearchParser() { Close(); }
    CSearchParser(const CSearchParser&) = delete;
    CSearchParser& operator=(const CSearchParser&) = delete;

    // Opens a parser of the expression (one open before is closed); false when it cannot.
    [[nodiscard]] bool Open(plat::ModuleWord engine, const std::u16string& expression);
    void Close();
    bool IsOpen() const { return parser_ != 0; }
    void ClearMatches() const;

    const plat::SearchTermTable* Terms() const;
    // The bits of DAVA_PaternMatching.
    uint16_t Feed(plat::SearchMatchRequest& request) const;
    std::u16string TermText(uint16_t index) const;
    // The wildcard group (from 1, 0 none) of each unit of the matched text of term `index` and
    // the term's number of groups; nullopt when the library cannot give them.
    std::optional<std::vector<int16_t>> WildcardMap(const std::u16string& matched, uint16_t index,
                                                    int32_t& groupCount) const;
    int32_t ItemCode(std::u16string_view name) const;
    // The {code, id} pairs of the item terms.
    const plat::SearchCodePair* ItemTerms(int32_t& count) const;
    bool MarkItem(uint16_t id, int32_t position) const;
    // The span test: settled and true.
    bool SpanSatisfied() const;

private:
    plat::ModuleWord engine_ = 0;
    plat::ModuleWord parser_ = 0;
};

}  // namespace vlk
