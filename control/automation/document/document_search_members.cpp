// The IDocument search members: each reads its arguments, runs the search operation of the edit
// root object over the document's search result object and answers the operation's code.

#include <new>
#include <string>

#include "common/macro_string.h"
#include "control/automation/document/index_page_table.h"
#include "control/automation/document/search_arguments.h"
#include "control/find/index_table_scanner.h"
#include "control/find/ruby_scanner.h"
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

// SetRuby and xvlSetRuby (String, Reading, EvenlySpacing, Position, Command): from the caret on,
// every occurrence of Reading gets String as its ruby (or loses its ruby, by Command); the
// number of hits changed, 0 when the scanner cannot start.
void CVireonDocument::CallSetRuby(CMacroArgs& args, CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    AnswerDocumentSearchOperation(*this, result, 0, [&args, root](CSearchOperation& operation) {
        return CRubyScanner(*root, operation)
            .SetAll(SearchLongArgument(args, 4), SearchTextArgument(args, 1), SearchTextArgument(args, 0),
                    SearchBoolArgument(args, 2), SearchLongArgument(args, 3));
    });
}

// xvlCreateIndexEntryTable and xvlCreateIndexStringTable (PageOffset, PageMode): the pages of
// the document's index entries from the body's index-entry items or from their words; the
// count, or -1.
void CVireonDocument::CallXvlCreateIndexEntryTable(CMacroArgs& args, CMacroValue& result) {
    RunIndexTableScan(args, result, &CIndexTableScanner::CreateEntryTable);
}

void CVireonDocument::CallXvlCreateIndexStringTable(CMacroArgs& args, CMacroValue& result) {
    RunIndexTableScan(args, result, &CIndexTableScanner::CreateStringTable);
}

void CVireonDocument::RunIndexTableScan(CMacroArgs& args, CMacroValue& result,
                                        int32_t (CIndexTableScanner::*scan)(IIndexPageTable&, int32_t, int32_t)) {
    CEditPublic* root = GetEditRoot(control_);
    CIndexEntries* entries = IndexEntries();
    if (entries == nullptr) {
        result.SetLong(-1);
        return;
    }
    const int32_t offset = SearchLongArgument(args, 0);
    const int32_t modes = SearchLongArgument(args, 1);
    AnswerDocumentSearchOperation(*this, result, -1, [&](CSearchOperation& operation) {
        CIndexPageTable table(*entries);
        return (CIndexTableScanner(*root, operation).*scan)(table, offset, modes);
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

#define KELTO_DEFINE_SEARCH_RULE_SWITCH(name, bits)                            \
    void CVireonDocument::Get##name(CMacroArgs&, CMacroValue& result) {        \
        result.SetBool(ReadRule(searchEngine_, rules::bits));                  \
    }                                                                          \
    void CVireonDocument::Put##name(CMacroArgs& args, CMacroValue&) {          \
        WriteRule(searchEngine_, rules::bits, args.GetPutValue()->ToBool());   \
    }
KELTO_SEARCH_RULE_SWITCHES(KELTO_DEFINE_SEARCH_RULE_SWITCH)
#undef KELTO_DEFINE_SEARCH_RULE_SWITCH

}  // namespace vlk
