// The style replace-all (see search_operation.h): the runs that a style test finds get the call's
// character attributes.

#include "common/macro_args.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "control/find/style_matcher.h"
#include "control/find/style_replace.h"
#include "control/find/text_replacer.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

constexpr int32_t kStyleReplaceWaitRunning = 2;
constexpr int32_t kStyleReplaceWaitEnded = 0;

}  // namespace

int32_t CSearchOperation::ReplaceStyleAll(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail,
                                          int32_t direction, bool enableStop) {
    // One scope from the caret, with -1 as its end where the span forms below pass a real one.
    const ReplaceScope scope{CaretPlace(), -1};
    return ReplaceStyles(attributes, style, detail, direction, enableStop, std::span<const ReplaceScope>(&scope, 1));
}

int32_t CSearchOperation::ReplaceStyleAllIn(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail,
                                            bool enableStop, uint16_t textId, int32_t start, int32_t end) {
    // ReplaceStyles only gets a view of this local, which is enough because the view is used
    // within the call.
    const ReplaceScope scope{Caret{textId, start}, end};
    return ReplaceStyles(attributes, style, detail, 0, enableStop, std::span<const ReplaceScope>(&scope, 1));
}

int32_t CSearchOperation::ReplaceStyleAllIn(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail,
                                            bool enableStop, uint16_t textId, std::span<const Span> spans) {
    return ReplaceStyles(attributes, style, detail, 0, enableStop, ScopesOf(textId, spans));
}

int32_t CSearchOperation::ReplaceStyles(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail,
                                        int32_t direction, bool enableStop, std::span<const ReplaceScope> scopes) {
    CSearchResultRecord record;
    // Set before the first return, so that even a call without text stores reports its style.
    record.style = style;
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) {
        // The running notice has not gone out yet, so this return owes no ended notice. Past it,
        // the function has a single exit behind that notice.
        result_.Fill(record);
        return search_code::kReplaceStopped;
    }
    CSearchPattern pattern = StylePattern(style, detail, direction, direction == 0 ? 1 : 0, enableStop);
    NotifyWait(enableStop, kStyleReplaceWaitRunning);
    CStyleMatcher matcher(pattern, *stores);
    const MatcherRun run = StyleRuns(matcher);
    // The runs are all found before any is restyled: a restyled run may pass the test again.
    std::vector<SearchHit> hits;
    RunOutcome outcome = RunOutcome::kRan;
    // A collection that breaks off skips the remaining scopes, but the hits already in the list
    // are still restyled below; only the return code tells of the stop.
    for (size_t k = 0; outcome == RunOutcome::kRan && k < scopes.size(); ++k) {
        outcome = CollectHits(pattern, run, direction, scopes[k], hits);
    }
    CStyleReplacer replacer(root_);
    CUndoJournal* journal = root_.GetControl().GetUndoJournal();
    int32_t count = 0;
    bool failed = false;
    for (const SearchHit& hit : hits) {
        // No further step is stored once a hit has been applied, so the restyled runs share one
        // undo step.
        if (count == 0 && journal != nullptr) journal->StoreUndoStep();
        // The positions are used as they were collected, so restyling one hit must not shift the
        // characters of those after it.
        const CStyleReplacer::Outcome applied = replacer.Apply(attributes, hit.textId, hit.start, hit.end);
        if (applied == CStyleReplacer::Outcome::kFailed) {
            failed = true;
            break;
        }
        // Hits left alone for their correction items are recorded too, but not counted. Of three
        // hits with the second one skipped, the count is 2 and the record describes the third. A
        // failed hit leaves the record at the one before.
        record.textId = hit.textId;
        record.start = hit.start;
        record.end = hit.end;
        record.length = hit.length;
        if (applied == CStyleReplacer::Outcome::kApplied) ++count;
    }
    // The layout is reset once for all hits, and the journal gets its reset record behind the
    // attribute changes. With nothing applied, layout and view stay as they are.
    if (count > 0) {
        ResetLayoutAfterReplacements(root_);
        if (journal != nullptr) static_cast<void>(journal->AddRecord(undo_code::kLayoutReset));
        root_.RedrawView(0);
    }
    record.status = count > 0 ? 1 : 0;
    record.replaceCount = count;
    result_.Fill(record);
    NotifyWait(enableStop, kStyleReplaceWaitEnded);
    // A failure part of the way does not take back earlier hits: the code says stopped while the
    // record still carries their count.
    return outcome == RunOutcome::kRan && !failed ? search_code::kDone : search_code::kReplaceStopped;
}

}  // namespace vlk
