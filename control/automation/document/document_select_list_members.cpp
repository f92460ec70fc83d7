// The IDocument select-list members: each takes the document's abstract-level table (made on
// demand) and runs the select list over the edit root with the document's search engine. A
// member that cannot have the table or the edit root answers the empty value.

#include <optional>
#include <string>

#include "common/macro_string.h"
#include "control/automation/document/search_arguments.h"
#include "control/automation/document/search_result.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/find/select_list.h"
#include "control/search/summary_interface.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

CAbstractLevelTable* LevelsOf(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetAbstractLevels(1) : nullptr;
}

// The summary shows its highlight or abstract: the select list must not narrow the display.
bool SummaryDisplayShown(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    const CSmIFace* summary = model != nullptr ? model->GetSmIFace(0) : nullptr;
    return summary != nullptr && summary->TestStatus(kSummaryAnyDisplay);
}

// Runs `run` on the select list of the document; false when the edit root, the level table or
// the search result state cannot be had.
template <typename Run>
bool WithSelectList(CVireonDocument& document, Run run) {
    CEditPublic* root = GetEditRoot(document.Control());
    CAbstractLevelTable* levels = LevelsOf(document.Control());
    CSrhResult* searchResult = document.GetSearchResultObject();
    if (root == nullptr || levels == nullptr || searchResult == nullptr) return false;
    CSearchOperation search(*root, searchResult->State(), document.GetSearchEngine());
    CSelectList list(*root, *levels, search);
    run(list);
    return true;
}

// Runs one select-list operation in an undo step of its own; its code, or the empty value
// without an answer. An operation that did not go through leaves no step behind: it put back
// what it had changed, so its records would only add an undo that does nothing.
template <typename Run>
void AnswerSelectListOperation(CVireonDocument& document, CMacroValue& result, Run run) {
    CUndoJournal* journal = document.Control().GetUndoJournal();
    const int32_t stepsBefore = journal != nullptr ? journal->GetChangedStepCount() : 0;
    if (journal != nullptr) journal->StoreUndoStep();
    std::optional<int32_t> answer;
    static_cast<void>(WithSelectList(document, [&](CSelectList& list) { answer = run(list); }));
    if (answer.has_value()) result.SetLong(*answer);
    if (journal != nullptr && answer != select_list_code::kDone && journal->GetChangedStepCount() > stepsBefore) {
        journal->DiscardLastRecord();
    }
}

}  // namespace

void CVireonDocument::CallSelectList(CMacroArgs& args, CMacroValue& result) {
    if (SummaryDisplayShown(control_)) {
        result.SetLong(select_list_code::kSummaryBusy);
        return;
    }
    const std::u16string text = SearchTextArgument(args, 0);
    const bool useExpression = args.GetItem(1)->ToLong() != 0;
    AnswerSelectListOperation(*this, result, [&](CSelectList& list) { return list.Add(text, useExpression); });
}

void CVireonDocument::CallCancelSelectList(CMacroArgs&, CMacroValue& result) {
    AnswerSelectListOperation(*this, result, [](CSelectList& list) { return list.Cancel(); });
}

void CVireonDocument::CallReplaySelectList(CMacroArgs& args, CMacroValue& result) {
    const int32_t level = args.GetItem(0)->ToLong();
    AnswerSelectListOperation(*this, result, [level](CSelectList& list) { return list.Replay(level); });
}

void CVireonDocument::CallGetSearchString(CMacroArgs& args, CMacroValue& result) {
    CAbstractLevelTable* levels = LevelsOf(control_);
    if (levels == nullptr) return;
    const std::u16string* text = levels->GetLevelString(args.GetItem(0)->ToLong());
    result.SetString(kelto::CMacroString::ConstructFromWide(text != nullptr ? text->c_str() : u""));
}

void CVireonDocument::GetSelectListLevel(CMacroArgs&, CMacroValue& result) {
    if (CAbstractLevelTable* levels = LevelsOf(control_)) result.SetShort(levels->GetCurrentLevel());
}

void CVireonDocument::GetSelectListCount(CMacroArgs&, CMacroValue& result) {
    if (CAbstractLevelTable* levels = LevelsOf(control_)) result.SetShort(levels->GetLevelCount());
}

void CVireonDocument::ReapplySelectListAfterLoad() {
    // Also with no level in force: the control may still be narrowed for its former document.
    CAbstractLevelTable* levels = LevelsOf(control_);
    if (levels == nullptr) return;
    const int32_t level = levels->GetCurrentLevel();
    static_cast<void>(WithSelectList(*this, [level](CSelectList& list) {
        if (list.ReapplyAfterLoad(level) == 0) static_cast<void>(list.Replay(0));
    }));
}

}  // namespace vlk
