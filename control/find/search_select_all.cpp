// Select-all of strings and styles, and the hit collection that select-all and the style
// replace-all share (see search_operation.h).

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "control/editing/span_selection.h"
#include "control/find/string_matcher.h"
#include "control/find/style_matcher.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

constexpr int32_t kSelectWaitRunning = 2;
constexpr int32_t kSelectWaitEnded = 0;
constexpr int32_t kSelectRangeEventType = 1;
constexpr int32_t kSelectRangesConfirmed = 2;

}  // namespace

// The callable holds the matcher by reference, so the matcher must outlive each run made through
// it. Whether a run hit something is read from the pattern, not from the outcome.
CSearchOperation::MatcherRun CSearchOperation::StyleRuns(CStyleMatcher& matcher) {
    return [&matcher](uint16_t textId, int32_t from, int32_t limit) {
        return matcher.Run(textId, from, limit) == CStyleMatcher::kStopped ? RunOutcome::kStopped : RunOutcome::kRan;
    };
}

// Hits arrive through the pattern the run's matcher writes to, so the pattern passed here must be
// that very object and not a copy. One run yields one hit; hits gathered before a stop or a
// failure stay in the list.
CSearchOperation::RunOutcome CSearchOperation::CollectHits(const CSearchPattern& pattern, const MatcherRun& run,
                                                           int32_t direction, const ReplaceScope& scope,
                                                           std::vector<SearchHit>& hits) const {
    const uint16_t textId = scope.from.textId;
    // A backward collection walks forward too, from the text's start up to the scope's start, and
    // turns the list round at the end.
    const int32_t from = direction == 0 ? scope.from.index : 0;
    const int32_t limit = direction == 0 ? scope.end : scope.from.index;
    RunOutcome outcome = RunOutcome::kRan;
    // A negative limit means no end, and the walk then lasts until a run finds nothing, stops or
    // fails. After a hit from 5 to 7 the next run starts at 8; the next + 1 keeps the walk moving
    // should a hit end before the run's start.
    for (int32_t next = from; limit < 0 || next < limit;) {
        outcome = run(textId, next, limit);
        if (outcome != RunOutcome::kRan || pattern.found == 0) break;
        hits.push_back(SearchHit{pattern.textId, pattern.start, pattern.end, pattern.length});
        // Every run starts behind the last hit, so the walk stays linear.
        next = std::max(pattern.end + 1, next + 1);
    }
    // Backward: the hits before the scope's start, nearest first.
    if (direction != 0) std::reverse(hits.begin(), hits.end());
    return outcome;
}

int32_t CSearchOperation::SelectStringAll(const std::u16string& text, int32_t direction, int32_t useExpression,
                                          bool enableStop) {
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) return search_code::kIllegal;
    CSearchPattern pattern = StringPattern(text, direction, direction == 0 ? 1 : 0, useExpression, enableStop);
    CStringMatcher matcher(pattern, *stores, CStringMatcher::kModeSearch);
    // In a series the parser stays open between runs, so the expression is not compiled again for
    // each hit.
    matcher.SetSeries(true);
    const MatcherRun run = [&matcher](uint16_t textId, int32_t from, int32_t limit) {
        const int32_t outcome = matcher.Run(textId, from, limit);
        if (outcome == CStringMatcher::kStopped) return RunOutcome::kStopped;
        return outcome == CStringMatcher::kFailed ? RunOutcome::kFailed : RunOutcome::kRan;
    };
    // The style -1 makes the result state file this record as a string operation.
    return SelectAll(pattern, run, -1, enableStop);
}

int32_t CSearchOperation::SelectStyleAll(int32_t style, int32_t detail, int32_t direction, bool enableStop) {
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) return search_code::kIllegal;
    CSearchPattern pattern = StylePattern(style, detail, direction, direction == 0 ? 1 : 0, enableStop);
    CStyleMatcher matcher(pattern, *stores);
    return SelectAll(pattern, StyleRuns(matcher), style, enableStop);
}

int32_t CSearchOperation::ListHits(const std::vector<SearchHit>& hits, CSearchResultRecord& record) {
    // Returning before the old selection is cancelled leaves that selection in place when nothing
    // was hit.
    if (hits.empty()) return 0;
    CEditCaret& caret = root_.GetCaret();
    // The selection made before is replaced by the hits.
    static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
    std::vector<std::unique_ptr<CRangeUnit>> ranges;
    ranges.reserve(hits.size());
    // The end of a hit is inclusive, so a hit from 10 to 12 gives a range of length 3. The ranges
    // keep the order of the hits, which lets the index handed back below address the hit list.
    for (const SearchHit& hit : hits) ranges.push_back(TakeSpanRange(root_, hit.textId, hit.start, hit.end - hit.start + 1));
    // Ranges waiting for the end of a selection are listed first, as any selection's end does.
    static_cast<void>(caret.EndRange(CEditCaret::kEndKeepStates));
    int32_t last = -1;
    const int32_t count = root_.GetRanges().AddOrderedRanges(std::move(ranges), last);
    if (last >= 0) {
        const SearchHit& hit = hits[static_cast<size_t>(last)];
        record.textId = hit.textId;
        record.start = hit.start;
        record.end = hit.end;
        record.length = hit.length;
    }
    return count;
}

int32_t CSearchOperation::SelectAll(const CSearchPattern& pattern, const MatcherRun& run, int32_t style,
                                    bool enableStop) {
    NotifyWait(enableStop, kSelectWaitRunning);
    std::vector<SearchHit> hits;
    const RunOutcome outcome = CollectHits(pattern, run, pattern.direction, ReplaceScope{CaretPlace(), -1}, hits);
    // Hits of length 0, such as the string matcher's item hits, have no text to select and are
    // dropped before the ranges are built.
    std::erase_if(hits, [](const SearchHit& hit) { return hit.length == 0; });
    CSearchResultRecord record;
    record.style = style;
    const int32_t count = ListHits(hits, record);
    record.status = count > 0 ? 1 : 0;
    record.replaceCount = count;
    int32_t code = search_code::kDone;
    // A stop does not undo the work: the hits found so far stay selected and the status stays 1 if
    // there are any.
    if (outcome == RunOutcome::kStopped) {
        code = search_code::kSelectStopped;
    } else if (outcome == RunOutcome::kFailed) {
        // A failure reports status 0 even when earlier hits were listed. A positive error position
        // tells an expression that does not compile from other failures.
        record.status = 0;
        record.errorPosition = pattern.errorPosition;
        code = pattern.errorPosition > 0 ? search_code::kBadExpression : search_code::kIllegal;
    }
    // The result is stored before the event is fired, so a handler that reads it sees this
    // operation's values.
    result_.Fill(record);
    if (count > 0) {
        root_.RedrawView(0);
        root_.GetControl().FireRangeStatusChanged(kSelectRangeEventType, kSelectRangesConfirmed);
    }
    NotifyWait(enableStop, kSelectWaitEnded);
    return code;
}

}  // namespace vlk
