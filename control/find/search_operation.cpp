/*
 * Runs string and style searches and string replace-alls over a document's texts and leaves the
 * outcome in the result state the operation shares with its owner. A call builds a search pattern,
 * gives it to a matcher and reads the hit back from that same pattern, because the matcher writes
 * its findings there. The replace-all entry points are reduced to scopes of one text that
 * ReplaceAll walks, carrying the offset earlier replacements cause. SearchDocument and the two
 * series classes share FinishDocumentSearch, which turns a run's outcome into a result code. The
 * operation and the series hold references, so the document root and the result state must outlive
 * them.
 */
#include "control/find/search_operation.h"

#include <algorithm>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/find/protected_spans.h"
#include "control/find/replacement_template.h"
#include "control/find/search_pattern.h"
#include "control/find/search_result_codes.h"
#include "control/find/string_matcher.h"
#include "control/find/style_matcher.h"
#include "control/find/text_replacer.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/win/message_filter.h"
#include "platform/win/virtual_keys.h"

namespace vlk {

namespace {

// xvlWaitGuidance modes around a run that can be stopped.
constexpr int32_t kWaitRunning = 2;
constexpr int32_t kWaitEnded = 0;

// Copies the hit out of the pattern, which the next run of the matcher overwrites. With nothing
// found the record keeps its defaults, so not even the style is set; string searches pass -1 as
// the style.
CSearchResultRecord RecordOfHit(const CSearchPattern& pattern, int32_t style) {
    CSearchResultRecord record;
    record.status = pattern.found;
    if (pattern.found == 0) return record;
    record.string1 = pattern.string1;
    record.string2 = pattern.string2;
    record.string3 = pattern.string3;
    record.style = style;
    record.textId = pattern.textId;
    record.start = pattern.start;
    record.end = pattern.end;
    record.length = pattern.length;
    record.groups = pattern.groups;
    return record;
}

CSearchResultRecord EmptyRecord(int32_t errorPosition = 0) {
    CSearchResultRecord record;
    record.errorPosition = errorPosition;
    return record;
}

}  // namespace

bool EscPressed() { return plat::win::TakeKeyDowns(plat::win::VK_ESCAPE); }

CSearchOperation::CSearchOperation(CEditPublic& root, CSearchResultState& result, plat::ModuleWord engine)
    : root_(root), result_(result), engine_(engine), escPoll_(&EscPressed) {}

CSearchPattern CSearchOperation::StringPattern(const std::u16string& text, int32_t direction, int32_t nextChar,
                                               int32_t useExpression, bool enableStop) const {
    CSearchPattern pattern;
    pattern.searchString = text;
    pattern.direction = direction;
    pattern.nextCharMode = nextChar;
    pattern.useExpression = useExpression;
    pattern.engine = engine_;
    pattern.stopFlag = enableStop;
    pattern.escPoll = escPoll_;
    return pattern;
}

CSearchPattern CSearchOperation::StylePattern(int32_t style, int32_t detail, int32_t direction, int32_t nextChar,
                                              bool enableStop) const {
    CSearchPattern pattern;
    pattern.styleCode = style;
    pattern.styleDetail = detail;
    pattern.direction = direction;
    pattern.nextCharMode = nextChar;
    pattern.stopFlag = enableStop;
    pattern.escPoll = escPoll_;
    return pattern;
}

// A negative text id or index becomes 0. The id has to be clamped before the cast: -1 would
// otherwise wrap to 65535 as a uint16_t.
CSearchOperation::Caret CSearchOperation::CaretPlace() const {
    const CEditCaret& caret = root_.GetCaret();
    Caret place;
    place.textId = static_cast<uint16_t>(caret.GetTextId() < 0 ? 0 : caret.GetTextId());
    place.index = std::max(caret.GetCharIndex(), 0);
    return place;
}

bool CSearchOperation::CorrectionMode() const {
    CEditParaCursor cursor(root_.GetLayoutState());
    return (cursor.DocumentStateWord() & IEditDocumentSite::kCorrectionModeBit) != 0;
}

// The host hears of a run only when that run can be stopped, so a kWaitRunning has to be followed
// by a kWaitEnded with the same enableStop on every way out.
void CSearchOperation::NotifyWait(bool enableStop, int32_t mode) const {
    if (enableStop) root_.GetControl().FireWaitGuidance(mode);
}

int32_t CSearchOperation::SearchString(const std::u16string& text, int32_t direction, int32_t useExpression,
                                       int32_t nextChar, bool enableStop) {
    CDocTextStores* stores = root_.GetTextStores();
    // Leaves before the result state is touched, so the outcome of an earlier search stays in it.
    if (stores == nullptr) return search_code::kIllegal;
    CSearchPattern pattern = StringPattern(text, direction, nextChar, useExpression, enableStop);
    NotifyWait(enableStop, kWaitRunning);
    CStringMatcher matcher(pattern, *stores, CStringMatcher::kModeSearch);
    const Caret caret = CaretPlace();
    // The start depends on nextChar: with the caret at 5, a forward run starts at 6 for nextChar 0
    // and at 5 otherwise, while a backward run gets 5 for nextChar 0 and 6 otherwise.
    const int32_t run = direction == 0 ? matcher.Run(caret.textId, caret.index + (nextChar == 0 ? 1 : 0), -1)
                                       : matcher.RunBackward(caret.textId, caret.index + (nextChar == 0 ? 0 : 1));
    NotifyWait(enableStop, kWaitEnded);
    if (run == CStringMatcher::kStopped) {
        result_.Fill(EmptyRecord());
        return search_code::kSearchStopped;
    }
    if (run == CStringMatcher::kFailed) {
        result_.Fill(EmptyRecord(pattern.errorPosition));
        // A failed run counts as a bad expression only when the matcher left a 1-based error
        // position; 0 means that it failed for another reason.
        return pattern.errorPosition > 0 ? search_code::kBadExpression : search_code::kIllegal;
    }
    result_.Fill(RecordOfHit(pattern, -1));
    return search_code::kDone;
}

int32_t CSearchOperation::SearchStyle(int32_t style, int32_t detail, int32_t direction, int32_t nextChar,
                                      bool enableStop) {
    CDocTextStores* stores = root_.GetTextStores();
    // A document without texts answers kSearchStopped here, where SearchString answers kIllegal;
    // the result state is left alone in both.
    if (stores == nullptr) return search_code::kSearchStopped;
    CSearchPattern pattern = StylePattern(style, detail, direction, nextChar, enableStop);
    NotifyWait(enableStop, kWaitRunning);
    CStyleMatcher matcher(pattern, *stores);
    const Caret caret = CaretPlace();
    const int32_t run = direction == 0 ? matcher.Run(caret.textId, caret.index + (nextChar == 0 ? 1 : 0), -1)
                                       : matcher.RunBackward(caret.textId, caret.index + (nextChar == 0 ? 0 : 1));
    NotifyWait(enableStop, kWaitEnded);
    if (run == CStyleMatcher::kStopped) {
        CSearchResultRecord record;
        // A stopped style search still reports which style was looked for; the other fields keep
        // their defaults.
        record.style = style;
        result_.Fill(record);
        return search_code::kSearchStopped;
    }
    result_.Fill(RecordOfHit(pattern, style));
    return search_code::kDone;
}

int32_t CSearchOperation::ReplaceStringAll(const std::u16string& search, const std::u16string& replacement,
                                           int32_t direction, int32_t useExpression, bool enableStop) {
    // The end of -1 lets a forward run go to the text's end. A backward run uses only the scope's
    // start, as the place before which hits are replaced.
    const ReplaceScope scope{CaretPlace(), -1};
    return ReplaceAll(search, replacement, direction, useExpression, enableStop, std::span<const ReplaceScope>(&scope, 1));
}

int32_t CSearchOperation::ReplaceStringAllIn(const std::u16string& search, const std::u16string& replacement,
                                             int32_t useExpression, bool enableStop, uint16_t textId, int32_t start,
                                             int32_t end) {
    const ReplaceScope scope{Caret{textId, start}, end};
    return ReplaceAll(search, replacement, 0, useExpression, enableStop, std::span<const ReplaceScope>(&scope, 1));
}

int32_t CSearchOperation::ReplaceStringAllIn(const std::u16string& search, const std::u16string& replacement,
                                             int32_t useExpression, bool enableStop, uint16_t textId,
                                             std::span<const Span> spans) {
    // ReplaceAll reads the first scope without a check, so an empty list has to be answered here.
    if (spans.empty()) {
        result_.Fill(CSearchResultRecord{});
        return search_code::kDone;
    }
    // The vector from ScopesOf is a temporary that lives until ReplaceAll returns, so the span
    // made from it stays valid for the whole call.
    return ReplaceAll(search, replacement, 0, useExpression, enableStop, ScopesOf(textId, spans));
}

std::vector<CSearchOperation::ReplaceScope> CSearchOperation::ScopesOf(uint16_t textId, std::span<const Span> spans) {
    std::vector<ReplaceScope> scopes;
    scopes.reserve(spans.size());
    for (const Span& span : spans) scopes.push_back(ReplaceScope{Caret{textId, span.start}, span.end});
    return scopes;
}

// Does the work of the three public replace-alls. The scopes must not be empty, must all lie in
// the first one's text and must be in ascending order without overlap, because one store, one
// replacer and one running shift serve them all. A backward run looks at the first scope alone.
int32_t CSearchOperation::ReplaceAll(const std::u16string& search, const std::u16string& replacement,
                                     int32_t direction, int32_t useExpression, bool enableStop,
                                     std::span<const ReplaceScope> scopes) {
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) return search_code::kBadExpression;
    CSearchPattern pattern = StringPattern(search, direction, direction == 0 ? 1 : 0, useExpression, enableStop);
    const Caret caret = scopes.front().from;
    CTextStore* store = nullptr;
    if (!stores->FindStore(caret.textId, store) || store == nullptr) return search_code::kBadExpression;
    int32_t limit = -1;
    // What the replacements so far moved the text behind them by.
    int32_t shift = 0;

    // From here on the function has a single exit, at its end, so that the host gets kWaitEnded;
    // failures set the code and break out of the loops instead of returning.
    NotifyWait(enableStop, kWaitRunning);
    CStringMatcher matcher(pattern, *stores, CStringMatcher::kModeReplace);
    matcher.SetSeries(true);
    // Made once for the whole run and pointed at each hit with Retarget; the range given here is
    // only a start value.
    CTextReplacer replacer(root_, caret.textId, 0, -1, CorrectionMode());
    CProtectedSpanList spans;
    bool spansBuilt = false;
    CUndoJournal* journal = root_.GetControl().GetUndoJournal();
    int32_t count = 0;
    // Where the caret ends: it keeps its place, moved by the replacements before it.
    int32_t caretIndex = CaretPlace().index;
    CSearchResultRecord last;
    int32_t code = search_code::kDone;

    // Replaces one hit; false on a failure (code set). `replaced` tells whether it was replaced.
    auto replaceHit = [&](const CSearchPattern& hit, bool& replaced, int32_t& newLength) {
        replaced = false;
        // The template is filled from this hit's own groups, so the new text can differ in length
        // from hit to hit. No text means that the template cannot be expanded, which ends the run.
        const std::optional<std::u16string> text = ExpandReplacementTemplate(hit.groups, replacement);
        if (!text) {
            code = search_code::kBadExpression;
            return false;
        }
        // Done at the first hit only, so a run that finds nothing neither collects spans nor
        // stores an undo step. The spans must be collected before the text changes, as the places
        // compared with them below are turned back into places of the old text.
        if (!spansBuilt) {
            if (!spans.Collect(*store, 0, store->GetCount() - 1)) {
                code = search_code::kBadExpression;
                return false;
            }
            spansBuilt = true;
            if (journal != nullptr) journal->StoreUndoStep();
        }
        // Recorded before the test below, so a hit that is then skipped also becomes the last one.
        last = RecordOfHit(hit, -1);
        // A hit that cuts a protected span is skipped, and so is one around an in-text item: the
        // walk leaves items out, but a replacement would take the item with the text.
        // The spans keep the text's places from before the first replacement: forward, every
        // earlier replacement lies before the hit; backward, after it.
        const int32_t before = direction == 0 ? shift : 0;
        if (!spans.Accepts(hit.start - before, hit.end - before) || !SpanIsPlain(*store, hit.start, hit.end)) {
            // Skipping is no failure: the caller sees replaced as false and goes on behind the old
            // text.
            return true;
        }
        replacer.Retarget(hit.start, hit.end);
        int32_t delta = 0;
        if (!replacer.Replace(*text, delta, false)) {
            code = search_code::kBadExpression;
            return false;
        }
        // Only a hit that starts before the caret moves it. With the caret at 10 and a delta of -2
        // it goes to 8; with the caret at 4 inside a hit 2..9 that is deleted, 4 - 8 is held at
        // the hit's start, 2.
        if (hit.start < caretIndex) caretIndex = std::max(hit.start, caretIndex + delta);
        // The end of the current scope follows the text, while -1 must stay as it is because it
        // stands for the text's end. For a scope 0..10 (end exclusive) and a hit 2..4 replaced by
        // five characters, delta is 2, limit becomes 12 and newLength 5.
        if (limit >= 0) limit += delta;
        shift += delta;
        newLength = hit.end - hit.start + 1 + delta;
        replaced = true;
        ++count;
        return true;
    };

    if (direction == 0) {
        for (const ReplaceScope& scope : scopes) {
            if (code != search_code::kDone) break;
            // Scopes are given in places of the unchanged text, so both ends are moved by the
            // shift so far: after a total shift of 2, the scope 20..30 is walked from 22 up to 32.
            limit = scope.end < 0 ? -1 : scope.end + shift;
            for (int32_t from = scope.from.index + shift;;) {
                const int32_t run = matcher.Run(caret.textId, from, limit);
                if (run == CStringMatcher::kStopped) {
                    // The replacements made so far stay and are counted. The code set here also
                    // keeps the outer loop from taking up the next scope.
                    code = search_code::kReplaceStopped;
                    break;
                }
                if (run == CStringMatcher::kFailed) {
                    code = search_code::kBadExpression;
                    break;
                }
                if (pattern.found == 0) break;
                bool replaced = false;
                int32_t newLength = 0;
                if (!replaceHit(pattern, replaced, newLength)) break;
                // Going on behind the new text keeps a replacement such as "cat" by "catcat" from
                // finding its own result again. In the example above, the hit at 2 with newLength
                // 5 continues at 7; a skipped hit 2..4 continues at 5.
                from = replaced ? pattern.start + newLength : pattern.end + 1;
            }
        }
    } else {
        // Backward: the hits before the caret, found in one forward pass, replaced from the last.
        std::vector<CSearchPattern> hits;
        // Nothing is replaced during this pass, so the places of the collected hits all belong to
        // the same text. A stop or failure here sets the code, and the loop below then replaces
        // none of them.
        for (int32_t from = 0; from < caret.index;) {
            const int32_t run = matcher.Run(caret.textId, from, caret.index);
            if (run != CStringMatcher::kCompleted) {
                code = run == CStringMatcher::kStopped ? search_code::kReplaceStopped : search_code::kBadExpression;
                break;
            }
            if (pattern.found == 0) break;
            // A copy is needed, since the next run writes its hit into the same pattern.
            hits.push_back(pattern);
            from = pattern.end + 1;
        }
        // Working from the last hit to the first changes only text behind the hits still to come,
        // so their stored places stay right without any shift.
        for (auto hit = hits.rbegin(); code == search_code::kDone && hit != hits.rend(); ++hit) {
            bool replaced = false;
            int32_t newLength = 0;
            if (!replaceHit(*hit, replaced, newLength)) break;
        }
    }
    // Tests the count and not the code, so a run that was stopped or failed halfway still has its
    // changes laid out and drawn.
    if (count > 0) {
        ResetLayoutAfterReplacements(root_);
        if (journal != nullptr) static_cast<void>(journal->AddRecord(undo_code::kLayoutReset));
        CEditCaret& caretObject = root_.GetCaret();
        if (caretObject.GetTextId() == caret.textId) {
            // Held to the last character of the store, whose count may have shrunk.
            static_cast<void>(caretObject.MoveToCharIndexQuiet(std::min(caretIndex, store->GetCount() - 1)));
        }
        root_.RedrawView(0);
    }
    // The record sums up the whole run: status tells whether anything was replaced, and the texts
    // and groups of the last hit are dropped.
    last.status = count > 0 ? 1 : 0;
    last.string1.clear();
    last.string2.clear();
    last.string3.clear();
    last.groups.clear();
    last.style = -1;
    // A completed run reports the caret's final place instead of the last hit; a stopped one keeps
    // the last hit's start and end.
    if (code == search_code::kDone) {
        last.start = caretIndex;
        last.end = caretIndex;
    }
    // On a failure the status is 0 even if hits were replaced before it; replaceCount still gives
    // their number.
    if (code == search_code::kBadExpression) {
        last.status = 0;
        last.errorPosition = pattern.errorPosition;
    }
    last.replaceCount = count;
    result_.Fill(last);
    NotifyWait(enableStop, kWaitEnded);
    return code;
}

// Differs from StringPattern in that Esc can stop the run without the caller asking for it, and
// the direction stays at its default. The callers of this pattern do not notify the host of a
// wait.
CSearchPattern CSearchOperation::DocumentPattern(const std::u16string& text, int32_t useExpression) const {
    CSearchPattern pattern;
    pattern.searchString = text;
    pattern.nextCharMode = 2;
    pattern.useExpression = useExpression;
    pattern.engine = engine_;
    pattern.stopFlag = true;
    pattern.escPoll = escPoll_;
    return pattern;
}

int32_t CSearchOperation::FinishDocumentSearch(const CSearchPattern& pattern, int32_t run, bool spanTest) {
    // Has to be copied before Fill, so that the three fields put back below are those the caller
    // had.
    const CSearchResultState kept = result_;
    // A span test reports only whether it was satisfied, through the status set further down, and
    // never a place or matched text.
    CSearchResultRecord record = spanTest ? EmptyRecord() : RecordOfHit(pattern, -1);
    int32_t code = search_code::kDone;
    if (run == CStringMatcher::kStopped) {
        code = search_code::kSearchStopped;
        record = EmptyRecord();
    } else if (run == CStringMatcher::kFailed) {
        code = pattern.errorPosition > 0 ? search_code::kBadExpression : search_code::kIllegal;
        record = EmptyRecord();
    }
    record.status = code == search_code::kDone ? pattern.found : 0;
    // The error position decides between the two failure codes above but is not passed on in the
    // result state.
    record.errorPosition = 0;
    record.replaceCount = 0;
    result_.Fill(record);
    // The string and style statuses and the search kind are the caller's, not this call's.
    result_.stringStatus = kept.stringStatus;
    result_.styleStatus = kept.styleStatus;
    result_.searchKind = kept.searchKind;
    return code;
}

int32_t CSearchOperation::SearchDocument(const std::u16string& text, int32_t useExpression, int32_t kind, int32_t from,
                                         int32_t to, uint16_t textId, int32_t& foundOrResult, int32_t& start,
                                         int32_t& endPlusOne) {
    foundOrResult = 0;
    start = 0;
    endPlusOne = 0;
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) {
        foundOrResult = search_code::kIllegal;
        return search_code::kIllegal;
    }
    // The span test ignores textId and leaves start and endPlusOne at 0. Both helpers are
    // temporaries here, so the matcher is used for this one call only; repeated searches should
    // use OpenSpanTests or OpenFindSeries.
    if (kind != 4) return CSpanTests(*this, *stores, text, useExpression).Test(from, to, foundOrResult);
    return CFindSeries(*this, *stores, text, useExpression, false).Find(textId, from, foundOrResult, start, endPlusOne);
}

// The matcher works on pattern_ itself, so pattern_ has to be declared before matcher_ in the
// class, and a copied series would share the first one's pattern.
CSearchOperation::CFindSeries::CFindSeries(CSearchOperation& operation, CDocTextStores& stores,
                                           const std::u16string& text, int32_t useExpression, bool series)
    : operation_(operation),
      pattern_(operation.DocumentPattern(text, useExpression)),
      matcher_(pattern_, stores, CStringMatcher::kModeSearch) {
    matcher_.SetSeries(series);
}

int32_t CSearchOperation::CFindSeries::Find(uint16_t textId, int32_t from, int32_t& foundOrResult, int32_t& start,
                                            int32_t& endPlusOne) {
    foundOrResult = 0;
    start = 0;
    endPlusOne = 0;
    // The run is an argument and so finishes before FinishDocumentSearch reads the pattern, which
    // is passed by reference and by then holds the hit.
    const int32_t code = operation_.FinishDocumentSearch(pattern_, matcher_.Run(textId, from, -1), false);
    foundOrResult = code == search_code::kDone ? pattern_.found : code;
    // The places stay 0 unless there is a hit. The pattern's end is the last matched character, so
    // a hit 7..9 gives start 7 and endPlusOne 10.
    if (code == search_code::kDone && pattern_.found != 0) {
        start = pattern_.start;
        endPlusOne = pattern_.end + 1;
    }
    return code;
}

int32_t CSearchOperation::CFindSeries::FindAll(uint16_t textId, int32_t from,
                                               const std::function<bool(int32_t, int32_t)>& each) {
    // The callback takes the places from pattern_, which the matcher has filled for the current
    // hit. The result state is written once, after the series, so the callback must not expect the
    // current hit there.
    const int32_t run = matcher_.RunAll(textId, from, -1, [&] { return each(pattern_.start, pattern_.end + 1); });
    return operation_.FinishDocumentSearch(pattern_, run, false);
}

std::unique_ptr<CSearchOperation::CFindSeries> CSearchOperation::OpenFindSeries(const std::u16string& text,
                                                                                int32_t useExpression) {
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) return nullptr;
    // The series refers to this operation and to the stores, so the caller must drop it before
    // either goes.
    return std::make_unique<CFindSeries>(*this, *stores, text, useExpression, true);
}

CSearchOperation::CSpanTests::CSpanTests(CSearchOperation& operation, CDocTextStores& stores,
                                         const std::u16string& text, int32_t useExpression)
    : operation_(operation),
      pattern_(operation.DocumentPattern(text, useExpression)),
      matcher_(pattern_, stores, CStringMatcher::kModeSpanTest) {
    matcher_.SetSeries(true);
}

int32_t CSearchOperation::CSpanTests::Test(int32_t from, int32_t to, int32_t& foundOrResult) {
    // Tests text 0. The matcher's limit is exclusive while `to` is the last character, so 3..8
    // runs with limit 9; a negative `to` means the text's end.
    const int32_t run = matcher_.Run(0, from, to < 0 ? -1 : to + 1);
    const int32_t code = operation_.FinishDocumentSearch(pattern_, run, true);
    foundOrResult = code == search_code::kDone ? pattern_.found : code;
    return code;
}

std::unique_ptr<CSearchOperation::CSpanTests> CSearchOperation::OpenSpanTests(const std::u16string& text,
                                                                              int32_t useExpression) {
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) return nullptr;
    return std::make_unique<CSpanTests>(*this, *stores, text, useExpression);
}

}  // namespace vlk
