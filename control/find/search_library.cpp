/*
 * Wraps the search expression library's calls in owning objects and plain results. An engine comes
 * first; rules are read and set on it, and a parser is opened on it for one expression, then fed,
 * queried and closed. An engine word of 0 means there is none. The parser and the rule guard keep
 * only the engine's word, so the engine must outlive both.
 */
#include "control/find/search_library.h"

#include "control/core/runtime/runtime_library_entries.h"

namespace vlk {

plat::ModuleWord CreateSearchEngine() {
    if (!plat::EnsureSearchExpressionLibraryRegistered(plat::TheModuleTable())) return 0;
    return rtlib::DAVA_Create();
}

CSearchEngineHandle::~CSearchEngineHandle() {
    if (engine_ != 0) static_cast<void>(rtlib::DAVA_Destroy(engine_));
}

// The engine is created at the first request. A failed creation leaves 0 behind, so the next call
// tries again.
plat::ModuleWord CSearchEngineHandle::Get() {
    if (engine_ == 0) engine_ = CreateSearchEngine();
    return engine_;
}

std::optional<uint32_t> GetSearchRules(plat::ModuleWord engine) {
    plat::SearchRuleRecord record;
    if (engine == 0 || rtlib::DAVA_GetRule(engine, &record) == 0) return std::nullopt;
    return record.ruleBits;
}

bool SetSearchRules(plat::ModuleWord engine, uint32_t bits) {
    if (engine == 0) return false;
    plat::SearchRuleRecord record;
    // The record carries the version the engine itself reports, next to the new bits.
    record.version = static_cast<uint16_t>(rtlib::DAVA_VersionGet(engine));
    record.ruleBits = bits;
    return rtlib::DAVA_SetRule(engine, &record) != 0;
}

CSearchRulesOff::CSearchRulesOff(plat::ModuleWord engine, bool off) : engine_(engine) {
    if (!off) return;
    saved_ = GetSearchRules(engine);
    // The saved rules are kept only when clearing worked, so the destructor restores nothing that
    // was not changed.
    if (saved_ && !SetSearchRules(engine, 0)) saved_.reset();
}

CSearchRulesOff::~CSearchRulesOff() {
    if (saved_) static_cast<void>(SetSearchRules(engine_, *saved_));
}

int32_t SearchExpressionErrorPosition(plat::ModuleWord engine, const std::u16string& expression) {
    int32_t offset = 0;
    if ((rtlib::DAVA_CheckSearchExp(engine, expression.c_str(), &offset) & 0xFFFF) == 0) return 0;
    // The engine's offset counts from 0 and the result from 1, because 0 already means no error:
    // offset 4 gives 5, and a negative offset gives 1.
    return offset < 0 ? 1 : offset + 1;
}

bool CSearchParser::Open(plat::ModuleWord engine, const std::u16string& expression) {
    // The old parser has to be closed while engine_ still holds the engine it was opened on.
    Close();
    engine_ = engine;
    parser_ = rtlib::DAVA_ParserOpen(engine, expression.c_str());
    return parser_ != 0;
}

void CSearchParser::Close() {
    if (parser_ != 0) static_cast<void>(rtlib::DAVA_ParserClose(engine_, parser_));
    parser_ = 0;
}

void CSearchParser::ClearMatches() const { static_cast<void>(rtlib::DAVA_AllClear(engine_, parser_)); }

const plat::SearchTermTable* CSearchParser::Terms() const {
    return reinterpret_cast<const plat::SearchTermTable*>(rtlib::DAVA_TableGet(engine_, parser_));
}

uint16_t CSearchParser::Feed(plat::SearchMatchRequest& request) const {
    return static_cast<uint16_t>(rtlib::DAVA_PaternMatching(engine_, parser_, &request));
}

std::u16string CSearchParser::TermText(uint16_t index) const {
    const auto* text = reinterpret_cast<const char16_t*>(rtlib::DAVA_TextGet(engine_, parser_, index));
    return text == nullptr ? std::u16string() : std::u16string(text);
}

std::optional<std::vector<int16_t>> CSearchParser::WildcardMap(const std::u16string& matched, uint16_t index,
                                                               int32_t& groupCount) const {
    // The map gets one element more than the text has units, and that last one is dropped after
    // the call: for "abc" 4 are passed and 3 returned. Elements the engine does not write stay -1.
    std::vector<int16_t> map(matched.size() + 1, -1);
    const plat::ModuleWord count = rtlib::DAVA_GetWildCardMap(engine_, parser_, matched.c_str(), map.data(), index);
    if (count < 0) return std::nullopt;
    groupCount = static_cast<int32_t>(count);
    map.pop_back();
    return map;
}

int32_t CSearchParser::ItemCode(std::u16string_view name) const {
    // A string view need not end in a null, so the name is copied to get a terminated string.
    const std::u16string text(name);
    return static_cast<int32_t>(rtlib::DAVA_GetCodeAttrib(engine_, text.c_str()));
}

const plat::SearchCodePair* CSearchParser::ItemTerms(int32_t& count) const {
    count = 0;
    return reinterpret_cast<const plat::SearchCodePair*>(rtlib::DAVA_GetCodeList(engine_, parser_, &count));
}

bool CSearchParser::MarkItem(uint16_t id, int32_t position) const {
    return rtlib::DAVA_IdSet(engine_, parser_, id, 0, 1, position, 0) != 0;
}

bool CSearchParser::SpanSatisfied() const {
    // Both answers must be exactly 1, and the second question is not asked when the first fails.
    return rtlib::DAVA_NotKakutei(engine_, parser_) == 1 && rtlib::DAVA_RonriHyouka(engine_, parser_) == 1;
}

}  // namespace vlk
