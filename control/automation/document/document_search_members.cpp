// The IDocument search members: each reads its arguments, runs the search operation of the edit
// root object over the document's search result object and answers the operation's code.

#include <new>
#include <string>

#include "common/macro_string.h"
#include "control/automation/document/search_arguments.h"
#include "control/automation/document/search_result.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/find/search_library.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "platform/modules/search_expression.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
namespace rules = plat::search_expression;

int32_t SearchLongArgument(const CMacroArgs& args, uint32_t index) { return args.GetItem(index)->ToLong(); }
bool SearchBoolArgument(const CMacroArgs& args, uint32_t index) { return args.GetItem(index)->ToBool(); }

// Runs one search operation of the edit root over the document's search result object and answers
// its code; without either the member answers its own fallback code.
template <typename Run>
void AnswerDocumentSearchOperation(CVireonDocument& document, CMacroValue& result, int32_t missingCode, Run run) {
    CEditPublic* root = GetEditRoot(document.Control());
    CSrhResult* object = document.GetSearchResultObject();
    if (root == nullptr || object == nullptr) {
        result.SetLong(missingCode);
        return;
    }
    CSearchOperation operation(*root, object->State(), document.GetSearchEngine());
    result.SetLong(run(operation));
}

}  // namespace

CSrhResult* CVireonDocument::GetSearchResultObject() {
    if (searchResult_ == nullptr) {
        auto* made = new (std::nothrow) CSrhResult(control_);
        if (made == nullptr) return nullptr;
        searchResult_ = made;
        searchResultRef_ = kelto::AdoptDispatch(made);
    }
    return searchResult_;
}

void CVireonDocument::GetSearchResult(CMacroArgs&, CMacroValue& result) {
    if (CSrhResult* object = GetSearchResultObject()) {
        result.SetObject(&object->DispatchPart(), kelto::macro_ref::kAddRef);
    }
}

void CVireonDocument::CallSearchString(CMacroArgs& args, CMacroValue& result) {
    AnswerDocumentSearchOperation(*this, result, search_code::kIllegal, [&args](CSearchOperation& operation) {
        return operation.SearchString(SearchTextArgument(args, 0), SearchLongArgument(args, 1),
                                      SearchBoolArgument(args, 2) ? 1 : 0, SearchLongArgument(args, 3),
                                      SearchLongArgument(args, 4) == 1 || SearchBoolArgument(args, 4));
    });
}

void CVireonDocument::CallSearchStyle(CMacroArgs& args, CMacroValue& result) {
    AnswerDocumentSearchOperation(*this, result, search_code::kSearchStopped, [&args](CSearchOperation& operation) {
        const int32_t style = SearchLongArgument(args, 0);
        return operation.SearchStyle(style, StyleDetailArgument(args, 1, style), SearchLongArgument(args, 2),
                                     SearchLongArgument(args, 3), SearchBoolArgument(args, 4));
    });
}

void CVireonDocument::CallReplaceStringAll(CMacroArgs& args, CMacroValue& result) {
    AnswerDocumentSearchOperation(*this, result, search_code::kBadExpression, [&args](CSearchOperation& operation) {
        return operation.ReplaceStringAll(SearchTextArgument(args, 0), SearchTextArgument(args, 1),
                                          SearchLongArgument(args, 2), SearchBoolArgument(args, 3) ? 1 : 0,
                                          SearchBoolArgument(args, 4));
    });
}

void CVireonDocument::CallSelectStringAll(CMacroArgs& args, CMacroValue& result) {
    AnswerDocumentSearchOperation(*this, result, search_code::kIllegal, [&args](CSearchOperation& operation) {
        return operation.SelectStringAll(SearchTextArgument(args, 0), SearchLongArgument(args, 1),
                                         SearchBoolArgument(args, 2) ? 1 : 0, SearchBoolArgument(args, 3));
    });
}

// SelectStyleAll (Style, Direction, EnableStop, StyleDetail).
void CVireonDocument::CallSelectStyleAll(CMacroArgs& args, CMacroValue& result) {
    AnswerDocumentSearchOperation(*this, result, search_code::kIllegal, [&args](CSearchOperation& operation) {
        const int32_t style = SearchLongArgument(args, 0);
        return operation.SelectStyleAll(style, StyleDetailArgument(args, 3, style), SearchLongArgument(args, 1),
                                        SearchBoolArgument(args, 2));
    });
}

// ReplaceStyleAll (32 attribute values, Style, Direction, EnableStop, StyleDetail).
void CVireonDocument::CallReplaceStyleAll(CMacroArgs& args, CMacroValue& result) {
    constexpr uint32_t kStyleArg = 32;
    AnswerDocumentSearchOperation(*this, result, search_code::kReplaceStopped, [&args](CSearchOperation& operation) {
        const int32_t style = SearchLongArgument(args, kStyleArg);
        return operation.ReplaceStyleAll(args, style, StyleDetailArgument(args, kStyleArg + 3, style),
                                         SearchLongArgument(args, kStyleArg + 1),
                                         SearchBoolArgument(args, kStyleArg + 2));
    });
}

// xvlSearchString (string, direction read and not used, use-expression flag, start position): a
// forward search of the body text from the position; the found flag, or the search's code.
void CVireonDocument::CallXvlSearchString(CMacroArgs& args, CMacroValue& result) {
    AnswerDocumentSearchOperation(*this, result, search_code::kIllegal, [&args](CSearchOperation& operation) {
        static_cast<void>(SearchBoolArgument(args, 1));
        int32_t found = 0;
        int32_t start = 0;
        int32_t endPlusOne = 0;
        static_cast<void>(operation.SearchDocument(SearchTextArgument(args, 0), SearchBoolArgument(args, 2) ? 1 : 0,
                                                   4, SearchLongArgument(args, 3), -1, 0, found, start, endPlusOne));
        return found;
    });
}

namespace {

// The rule switches: true sets every bit of the switch, anything else clears them; a switch reads
// true only when all its bits are set. Without the library reads give false and writes nothing.
bool ReadRule(CSearchEngineHandle& engine, uint32_t bits) {
    const std::optional<uint32_t> current = GetSearchRules(engine.Get());
    return current && (*current & bits) == bits;
}

void WriteRule(CSearchEngineHandle& engine, uint32_t bits, bool on) {
    const std::optional<uint32_t> current = GetSearchRules(engine.Get());
    if (!current) return;
    static_cast<void>(SetSearchRules(engine.Get(), on ? (*current | bits) : (*current & ~bits)));
}

}  // namespace

void CVireonDocument::GetMatchCase(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleCase));
}
void CVireonDocument::PutMatchCase(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleCase, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchCode(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleWidth));
}
void CVireonDocument::PutMatchCode(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleWidth, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaHiraKata(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleHiraKata));
}
void CVireonDocument::PutMatchKanaHiraKata(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleHiraKata, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetIgnoreSpace(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleIgnoreSpace));
}
void CVireonDocument::PutIgnoreSpace(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleIgnoreSpace, args.GetPutValue()->ToBool());
}

void CVireonDocument::GetMatchKanaSmlLrg(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleSmallKana));
}
void CVireonDocument::PutMatchKanaSmlLrg(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleSmallKana, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaDiZi(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleDiZi));
}
void CVireonDocument::PutMatchKanaDiZi(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleDiZi, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaVaBa(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleVaBa));
}
void CVireonDocument::PutMatchKanaVaBa(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleVaBa, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaTliTi(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleTiChi));
}
void CVireonDocument::PutMatchKanaTliTi(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleTiChi, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchDliZi(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleDiJi));
}
void CVireonDocument::PutMatchDliZi(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleDiJi, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetIgnoreKanaTyouon(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleIgnoreLongVowel));
}
void CVireonDocument::PutIgnoreKanaTyouon(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleIgnoreLongVowel, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaMinTyo(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleMinusLongVowel));
}
void CVireonDocument::PutMatchKanaMinTyo(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleMinusLongVowel, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanjNewOld(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleOldNewKanji));
}
void CVireonDocument::PutMatchKanjNewOld(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleOldNewKanji, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetIgnoreDelimiter(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleIgnoreDelimiter));
}
void CVireonDocument::PutIgnoreDelimiter(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleIgnoreDelimiter, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchRepeat(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleRepeatMark));
}
void CVireonDocument::PutMatchRepeat(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleRepeatMark, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaNewOld(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleOldNewKana));
}
void CVireonDocument::PutMatchKanaNewOld(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleOldNewKana, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaFyuHyu(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleFyuHyu));
}
void CVireonDocument::PutMatchKanaFyuHyu(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleFyuHyu, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaSheSe(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleSheSe));
}
void CVireonDocument::PutMatchKanaSheSe(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleSheSe, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaEiyaEia(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleIyaIa));
}
void CVireonDocument::PutMatchKanaEiyaEia(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleIyaIa, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaKusaKisa(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleKusaKisa));
}
void CVireonDocument::PutMatchKanaKusaKisa(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleKusaKisa, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchKanaFoHo(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleFoHo));
}
void CVireonDocument::PutMatchKanaFoHo(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleFoHo, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchAlphKatuyou(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleInflection));
}
void CVireonDocument::PutMatchAlphKatuyou(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleInflection, args.GetPutValue()->ToBool());
}
void CVireonDocument::GetMatchAlphEiBei(CMacroArgs&, CMacroValue& result) {
    result.SetBool(ReadRule(searchEngine_, rules::kRuleBritishAmerican));
}
void CVireonDocument::PutMatchAlphEiBei(CMacroArgs& args, CMacroValue&) {
    WriteRule(searchEngine_, rules::kRuleBritishAmerican, args.GetPutValue()->ToBool());
}

}  // namespace vlk
