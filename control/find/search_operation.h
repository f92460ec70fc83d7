#pragma once
// The search operations of a document: one string or style search from the caret, replace-all
// from the caret, and the core call SearchDocument. Each leaves its outcome in the document's
// search result state and answers one result code (search_result_codes.h).
//
// Forward searches walk from the caret; backward ones walk the text before the caret forward and
// take the last hit (one pass). A forward replace-all goes on behind each new text, so a new text
// that holds the search string is not searched again. Long runs can be stopped with Esc when the
// caller enables it: the control tells the host with xvlWaitGuidance (2, then 0) and the matchers
// poll for Esc between chunks (the poll takes Esc key-downs only; other keys stay queued).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/find/search_result_state.h"
#include "control/find/search_pattern.h"
#include "control/find/string_matcher.h"
#include "platform/modules/module_table.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk {

class CEditPublic;
class CStyleMatcher;

// Takes the pending Esc key-downs of the thread's queue; true when there was one.
bool EscPressed();

class CSearchOperation {
public:
    CSearchOperation(CEditPublic& root, CSearchResultState& result, plat::ModuleWord engine);

    // The poll for Esc (EscPressed unless a test gives its own).
    void SetEscPoll(std::function<bool()> poll) { escPoll_ = std::move(poll); }

    // nextChar 0: the search starts behind the caret; else at it.
    int32_t SearchString(const std::u16string& text, int32_t direction, int32_t useExpression, int32_t nextChar,
                         bool enableStop);
    int32_t SearchStyle(int32_t style, int32_t detail, int32_t direction, int32_t nextChar, bool enableStop);
    int32_t ReplaceStringAll(const std::u16string& search, const std::u16string& replacement, int32_t direction,
                             int32_t useExpression, bool enableStop);
    // A forward replace-all over the characters [start, end) of one text (a range's scope): the
    // end follows the replacements; the caret moves only when it stands in that text.
    int32_t ReplaceStringAllIn(const std::u16string& search, const std::u16string& replacement, int32_t useExpression,
                               bool enableStop, uint16_t textId, int32_t start, int32_t end);
    // Characters [start, end) of a text.
    struct Span {
        int32_t start = 0;
        int32_t end = 0;
    };
    // The same over several stretches of one text, in text order and apart (a box range's rows):
    // one run with one undo step and one count, each stretch following the replacements before
    // it; no stretch: nothing replaced (0, count 0).
    int32_t ReplaceStringAllIn(const std::u16string& search, const std::u16string& replacement, int32_t useExpression,
                               bool enableStop, uint16_t textId, std::span<const Span> spans);

    // Select-all (search_select_all.cpp): every hit from the caret to the text's end (backward:
    // from the text's start to the caret) becomes one of the caret's selected ranges (the selection
    // before is dropped); hits of length 0 are passed over. ReplaceCount is the number
    // selected, the hit fields those of the last one selected. 0 done, 0x1010672 stopped,
    // 0x1010610 bad expression, 0x1010001 other failure.
    int32_t SelectStringAll(const std::u16string& text, int32_t direction, int32_t useExpression, bool enableStop);
    int32_t SelectStyleAll(int32_t style, int32_t detail, int32_t direction, bool enableStop);
    // Style replace-all (style_replace_all.cpp): the character attributes (the first 32
    // arguments of `attributes`, see style_replace.h) on every run that the style test finds from
    // the caret (backward: before it); runs that hold correction items are passed over. 0 done,
    // 0x1010643 stopped or failed; ReplaceCount the runs restyled.
    int32_t ReplaceStyleAll(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail, int32_t direction,
                            bool enableStop);
    // The same forward over the characters [start, end) of one text (a range's scope).
    int32_t ReplaceStyleAllIn(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail, bool enableStop,
                              uint16_t textId, int32_t start, int32_t end);
    // The same over several stretches of one text, in text order (a box range's rows).
    int32_t ReplaceStyleAllIn(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail, bool enableStop,
                              uint16_t textId, std::span<const Span> spans);

    // The core search. Kind 4: forward from `from` in the text; any other kind: the span test of
    // from..to of the body text. The result: 0 ran, 0x101060F stopped, 0x1010610 bad expression,
    // 0x1010001 other failure; foundOrResult gets the found flag (0 or 1) when it ran, else the
    // same code.
    int32_t SearchDocument(const std::u16string& text, int32_t useExpression, int32_t kind, int32_t from, int32_t to,
                           uint16_t textId, int32_t& foundOrResult, int32_t& start, int32_t& endPlusOne);

    // A series of span tests of the body text for one string, with one matcher kept open (the
    // expression is compiled once, not for each test).
    class CSpanTests {
    public:
        CSpanTests(CSearchOperation& operation, CDocTextStores& stores, const std::u16string& text,
                   int32_t useExpression);
        CSpanTests(const CSpanTests&) = delete;
        CSpanTests& operator=(const CSpanTests&) = delete;
        // As SearchDocument's span test of from..to.
        int32_t Test(int32_t from, int32_t to, int32_t& foundOrResult);

    private:
        CSearchOperation& operation_;
        CSearchPattern pattern_;
        CStringMatcher matcher_;
    };
    // Null when the document has no texts.
    std::unique_ptr<CSpanTests> OpenSpanTests(const std::u16string& text, int32_t useExpression);

    // A series of kind-4 searches for one string, forward from a place of a text each, with one
    // matcher kept open (the expression is compiled once; a search after a hit reads little
    // past it).
    class CFindSeries {
    public:
        CFindSeries(CSearchOperation& operation, CDocTextStores& stores, const std::u16string& text,
                    int32_t useExpression, bool series);
        CFindSeries(const CFindSeries&) = delete;
        CFindSeries& operator=(const CFindSeries&) = delete;
        // As SearchDocument's kind 4 from `from` of the text.
        int32_t Find(uint16_t textId, int32_t from, int32_t& foundOrResult, int32_t& start, int32_t& endPlusOne);
        // Every hit from `from` of a text that does not change meanwhile, in text order, as Finds
        // each started behind the hit before would give them; `each` (the hit's start and end
        // plus one) ends the series by answering false. SearchDocument's result code.
        int32_t FindAll(uint16_t textId, int32_t from, const std::function<bool(int32_t, int32_t)>& each);

    private:
        CSearchOperation& operation_;
        CSearchPattern pattern_;
        CStringMatcher matcher_;
    };
    // Null when the document has no texts.
    std::unique_ptr<CFindSeries> OpenFindSeries(const std::u16string& text, int32_t useExpression);

private:
    struct Caret {
        uint16_t textId = 0;
        int32_t index = 0;
    };
    // Where a replace-all works: from `index` of the text, forward up to `end` (exclusive; -1 the
    // text's end).
    struct ReplaceScope {
        Caret from;
        int32_t end = -1;
    };
    // A found span as a select-all or style replace-all keeps it: characters start..end of a
    // text, and the length the search reports.
    struct SearchHit {
        uint16_t textId = 0;
        int32_t start = 0;
        int32_t end = 0;
        int32_t length = 0;
    };
    // One run of a select-all's or style replace-all's matcher from `from` up to `limit`.
    enum class RunOutcome { kRan, kStopped, kFailed };
    using MatcherRun = std::function<RunOutcome(uint16_t textId, int32_t from, int32_t limit)>;
    // The hits of a series of runs, in the order a search in the direction meets them: forward
    // from the scope's start to its end, backward from before the scope's start to the text's
    // start. Stops at the first run that is not kRan (its outcome answered).
    RunOutcome CollectHits(const CSearchPattern& pattern, const MatcherRun& run, int32_t direction,
                           const ReplaceScope& scope, std::vector<SearchHit>& hits) const;
    // The scopes of the stretches of one text.
    static std::vector<ReplaceScope> ScopesOf(uint16_t textId, std::span<const Span> spans);
    // The request of a string or style search with this operation's library and Esc poll.
    CSearchPattern StringPattern(const std::u16string& text, int32_t direction, int32_t nextChar,
                                 int32_t useExpression, bool enableStop) const;
    CSearchPattern StylePattern(int32_t style, int32_t detail, int32_t direction, int32_t nextChar,
                                bool enableStop) const;
    // The runs of a style matcher, as a series of runs takes them.
    static MatcherRun StyleRuns(CStyleMatcher& matcher);
    int32_t SelectAll(const CSearchPattern& pattern, const MatcherRun& run, int32_t style, bool enableStop);
    // Lists the hits (of some length) as the selected ranges in place of the selection made
    // before; the count listed, with the last one listed in the record.
    int32_t ListHits(const std::vector<SearchHit>& hits, CSearchResultRecord& record);
    // Over the scopes in text order (a backward run: before the first scope's start).
    int32_t ReplaceStyles(const kelto::CMacroArgs& attributes, int32_t style, int32_t detail, int32_t direction,
                          bool enableStop, std::span<const ReplaceScope> scopes);
    int32_t ReplaceAll(const std::u16string& search, const std::u16string& replacement, int32_t direction,
                       int32_t useExpression, bool enableStop, std::span<const ReplaceScope> scopes);
    // The request of SearchDocument.
    CSearchPattern DocumentPattern(const std::u16string& text, int32_t useExpression) const;
    // Fills the result state after a SearchDocument run (keeping the caller's string and style
    // statuses and search kind); the run's code.
    int32_t FinishDocumentSearch(const CSearchPattern& pattern, int32_t run, bool spanTest);
    Caret CaretPlace() const;
    bool CorrectionMode() const;
    void NotifyWait(bool enableStop, int32_t mode) const;

    CEditPublic& root_;
    CSearchResultState& result_;
    plat::ModuleWord engine_;
    std::function<bool()> escPoll_;
};

}  // namespace vlk
