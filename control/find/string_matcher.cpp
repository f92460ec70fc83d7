/*
 * Runs a search expression over one text of the document and writes each hit into the shared
 * pattern. The public runs go through RunWith, which clears the old result, opens the parser,
 * finds the store and hands over to Walk. Walk reads the text in windows, feeds the units to the
 * library's parser and merges text hits with in-text items by position. The parser counts in units
 * fed, so Walk keeps recent units with their document positions to turn a hit back into a place in
 * the text.
 */
#include "control/find/string_matcher.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr char16_t kFedBreak = 10;

}  // namespace

CStringMatcher::CStringMatcher(CSearchPattern& pattern, CDocTextStores& stores, int32_t mode)
    : pattern_(pattern), stores_(stores), mode_(mode) {}

bool CStringMatcher::OpenParser() {
    // In a series the compiled expression is used again, and only the matches of the run before
    // are cleared.
    if (series_ && parser_.IsOpen()) {
        parser_.ClearMatches();
        return true;
    }
    if (pattern_.engine == 0) return false;
    if (parser_.Open(pattern_.engine, pattern_.searchString)) return true;
    // Only an expression that does not compile is refused by the open: ask where it fails.
    const int32_t errorPosition = SearchExpressionErrorPosition(pattern_.engine, pattern_.searchString);
    // SelectAll reads this field to tell a bad expression from other failures.
    if (errorPosition > 0) pattern_.errorPosition = errorPosition;
    return false;
}

void CStringMatcher::EndRun() {
    if (!series_) parser_.Close();
}

int32_t CStringMatcher::Run(uint16_t textId, int32_t from, int32_t limit) {
    return RunWith(textId, from, limit, nullptr);
}

// Reports several hits in one walk. The pattern holds the current hit while the callback runs;
// true goes on behind it, false ends the walk with that hit still in the pattern.
int32_t CStringMatcher::RunAll(uint16_t textId, int32_t from, int32_t limit, const std::function<bool()>& each) {
    return RunWith(textId, from, limit, &each);
}

int32_t CStringMatcher::RunWith(uint16_t textId, int32_t from, int32_t limit, const std::function<bool()>* each) {
    pattern_.ClearResult();
    // Stands before the open and lives until the return, so the setting spans both the compiling
    // and the walk.
    const CSearchRulesOff rulesOff(pattern_.engine, pattern_.useExpression == 0);
    if (!OpenParser()) return kFailed;
    CTextStore* store = nullptr;
    if (!stores_.FindStore(textId, store) || store == nullptr) {
        EndRun();
        return kFailed;
    }
    const int32_t result = Walk(*store, textId, from, limit, each);
    EndRun();
    return result;
}

// Finds the last hit before a place by running forward and remembering the latest one. With hits
// ending at 20 and 60 and before at 100, the runs start at 0, 21 and 61; the third finds nothing
// and the hit ending at 60 is put back.
int32_t CStringMatcher::RunBackward(uint16_t textId, int32_t before) {
    CSearchPattern last = pattern_;
    // Without this, a hit left from an earlier run would be reported when the loop finds none.
    last.found = 0;
    int32_t from = 0;
    while (from < before) {
        const int32_t result = Run(textId, from, before);
        if (result != kCompleted) return result;
        if (pattern_.found == 0) break;
        last = pattern_;
        from = pattern_.end + 1;
    }
    pattern_ = std::move(last);
    return kCompleted;
}

// Returns the index of the next item that matches a term and lies before the given position, or
// -1. The cursor next belongs to the caller and stays on the first item not yet handled, so later
// calls go on from there.
int32_t CStringMatcher::MatchItems(const std::vector<CTextScanWindow::ItemName>& items, size_t& next,
                                   int32_t before) {
    int32_t count = 0;
    const plat::SearchCodePair* terms = parser_.ItemTerms(count);
    for (; next < items.size() && items[next].selectPosition < before; ++next) {
        const CTextScanWindow::ItemName& item = items[next];
        const int32_t code = parser_.ItemCode(item.name);
        if (code == 0 || terms == nullptr) continue;
        for (int32_t term = 0; term < count; ++term) {
            if (terms[term].code != code || !parser_.MarkItem(terms[term].id, item.selectPosition)) continue;
            // The cursor steps past the item before returning, so an item that fits several terms
            // is reported once. A span test returns no item but marks every fitting term, as its
            // answer depends on all the marks together.
            if (mode_ != kModeSpanTest) return static_cast<int32_t>(next++);
        }
    }
    return -1;
}

bool CStringMatcher::StoreTextHit(const Kept& kept, uint16_t textId, const plat::SearchTerm& term) {
    // The term's offset counts all units fed, while the kept text starts at base: with base 40, an
    // offset of 43 and length 2 pick kept units 3 and 4. Their stored positions give the start and
    // the end of the hit.
    const int64_t first = term.offset - kept.base;
    if (first < 0 || term.length < 1 || first + term.length > static_cast<int64_t>(kept.units.size())) return false;
    const auto from = static_cast<size_t>(first);
    const auto count = static_cast<size_t>(term.length);
    std::u16string matched = kept.units.substr(from, count);
    int32_t groupCount = 0;
    const std::optional<std::vector<int16_t>> map = parser_.WildcardMap(matched, term.textIndex, groupCount);
    if (!map || map->size() != matched.size() || groupCount < 0) return false;
    std::vector<std::u16string> groups(static_cast<size_t>(groupCount));
    for (size_t unit = 0; unit < matched.size(); ++unit) {
        const int16_t group = (*map)[unit];
        // The map names a group, counted from 1, for each matched unit; other values belong to no
        // group. For "abcd" the map 0, 1, 1, 2 gives the groups "bc" and "d".
        if (group >= 1 && group <= groupCount) groups[static_cast<size_t>(group - 1)].push_back(matched[unit]);
    }
    pattern_.found = 1;
    pattern_.textId = textId;
    pattern_.start = kept.positions[from];
    pattern_.end = kept.positions[from + count - 1];
    pattern_.length = term.length;
    pattern_.string1 = parser_.TermText(term.textIndex);
    pattern_.string2 = std::move(matched);
    pattern_.string3.clear();
    pattern_.groups = std::move(groups);
    return true;
}

void CStringMatcher::StoreItemHit(CTextScanWindow& window, uint16_t textId, const CTextScanWindow::ItemName& item) {
    pattern_.found = 1;
    pattern_.textId = textId;
    pattern_.start = item.selectPosition;
    pattern_.end = item.selectPosition;
    pattern_.length = 0;
    pattern_.string1 = item.name;
    pattern_.string2.clear();
    pattern_.string3 = window.GetItemValueText(item.itemClass, item.kind, item.position);
    pattern_.groups.clear();
}

int32_t CStringMatcher::Walk(CTextStore& store, uint16_t textId, int32_t from, int32_t limit,
                             const std::function<bool()>* each) {
    const plat::SearchTermTable* table = parser_.Terms();
    if (table == nullptr) return kFailed;
    bool hasItems = false;
    bool hasText = false;
    // Sorts the expression's terms into items and text, so that Walk skips the item collection or
    // the feeding when no term needs it.
    for (uint16_t index = 0; index < table->count; ++index) {
        ((table->terms[index].flags & plat::SearchTerm::kNamesItem) != 0 ? hasItems : hasText) = true;
    }
    CTextScanWindow window(store, stores_.GetTextDocument());
    // The first windows are short and each next one twice as long, up to a full block: a search
    // that ends near its start (the next hit of a replace-all) reads little past it.
    int32_t blockUnits = kFirstWindowUnits;
    window.Setup(from, limit, blockUnits);
    CTextScanWindow::WindowText chunk;
    std::vector<CTextScanWindow::ItemName> items;
    Kept kept;
    int64_t feedOffset = 0;
    int32_t pending = 0;
    for (int16_t code = window.Step(); code != CTextScanWindow::kNothingLeft; code = window.Step()) {
        // Esc is polled once per window, so a stop takes effect at a window's start and not within
        // one.
        if (pattern_.StopRequested()) return kStopped;
        blockUnits = std::min(blockUnits * 2, CTextScanWindow::kBlockUnits);
        window.SetBlockUnits(blockUnits);
        window.GetWindowText(chunk);
        if (hasItems) window.CollectItemNames(items);
        // No match runs on past the text's end, a ruled-line break or a cell.
        const bool last = code == CTextScanWindow::kLastWindow;
        // Both cursors belong to this window: at is the first unit not yet fed, nextItem the first
        // item not yet tested. The loop below feeds the rest of the window again after each hit.
        size_t at = 0;
        size_t nextItem = 0;
        for (;;) {
            const plat::SearchTerm* textHit = nullptr;
            plat::SearchMatchRequest request;
            if (hasText) {
                request.units = chunk.units.data() + at;
                request.count = static_cast<int32_t>(chunk.units.size() - at);
                request.feedOffset = static_cast<int32_t>(feedOffset);
                request.lastChunk = last ? 1 : 0;
                const uint16_t bits = parser_.Feed(request);
                // The consumed count is checked before it serves as an iterator offset into the
                // window.
                if ((bits & plat::kSearchMatchRefused) != 0 || request.consumed < 0 ||
                    request.consumed > request.count) {
                    return kFailed;
                }
                // Units and positions grow by the same amount, so index i means the same unit in
                // both. Together with the offset below this keeps base plus the kept size equal to
                // the number of units fed, which the hit arithmetic relies on.
                kept.units.append(chunk.units.begin() + static_cast<ptrdiff_t>(at),
                                  chunk.units.begin() + static_cast<ptrdiff_t>(at + request.consumed));
                kept.positions.insert(kept.positions.end(), chunk.positions.begin() + static_cast<ptrdiff_t>(at),
                                      chunk.positions.begin() + static_cast<ptrdiff_t>(at + request.consumed));
                feedOffset += request.consumed;
                pending = request.pendingUnits;
                if ((bits & plat::kSearchMatchHit) != 0 && request.hitTerm >= 1 && request.hitTerm <= table->count) {
                    textHit = &table->terms[request.hitTerm - 1];
                }
            } else {
                // Without text terms the whole rest counts as consumed, so no text position holds
                // back the items of this window.
                request.consumed = static_cast<int32_t>(chunk.units.size() - at);
            }
            // Items before the text hit (or in the whole rest of the window) come first.
            int32_t itemsBefore = INT32_MAX;
            if (textHit != nullptr) {
                // Items in front of the hit's first unit must be reported before it, or hits would
                // leave document order.
                const int64_t first = textHit->offset - kept.base;
                if (first >= 0 && first < static_cast<int64_t>(kept.positions.size())) {
                    itemsBefore = kept.positions[static_cast<size_t>(first)];
                }
            } else if (at + static_cast<size_t>(request.consumed) < chunk.units.size()) {
                itemsBefore = chunk.positions[at + static_cast<size_t>(request.consumed)];
            }
            if (hasItems) {
                for (int32_t item = MatchItems(items, nextItem, itemsBefore); item >= 0;
                     item = MatchItems(items, nextItem, itemsBefore)) {
                    StoreItemHit(window, textId, items[static_cast<size_t>(item)]);
                    if (each == nullptr || !(*each)()) return kCompleted;
                }
            }
            if (textHit == nullptr) break;
            if (mode_ == kModeSpanTest) break;
            const int64_t first = textHit->offset - kept.base;
            const std::u16string_view matched =
                first >= 0 && first + textHit->length <= static_cast<int64_t>(kept.units.size())
                    ? std::u16string_view(kept.units)
                          .substr(static_cast<size_t>(first), static_cast<size_t>(textHit->length))
                    : std::u16string_view();
            // In replace mode a match that contains this unit is passed over without a report, and
            // the walk goes on behind it.
            const bool rejected = mode_ == kModeReplace && matched.find(kFedBreak) != std::u16string_view::npos;
            if (!rejected) {
                if (!StoreTextHit(kept, textId, *textHit)) return kFailed;
                if (each == nullptr || !(*each)()) return kCompleted;
            }
            // The walk goes on behind the hit: the feed stopped behind its last unit.
            parser_.ClearMatches();
            at += static_cast<size_t>(request.consumed);
            // The kept units are given up and base moves to the number of units fed. With base 0,
            // 30 kept units and a hit on units 25 to 29, base becomes 30.
            kept.base += static_cast<int64_t>(kept.units.size());
            kept.units.clear();
            kept.positions.clear();
        }
        // Once the marks satisfy the whole expression, further windows cannot change the answer,
        // so the walk ends early.
        if (mode_ == kModeSpanTest && parser_.SpanSatisfied()) break;
        // Keep only the units of the partial matches still alive.
        const size_t drop = kept.units.size() - std::min(kept.units.size(), static_cast<size_t>(std::max(pending, 0)));
        kept.units.erase(0, drop);
        // With 50 units kept and 8 pending, 42 are dropped from both lists and base grows by 42. A
        // partial match can thus run on into the next window and still be mapped to its first
        // unit.
        kept.positions.erase(kept.positions.begin(), kept.positions.begin() + static_cast<ptrdiff_t>(drop));
        kept.base += static_cast<int64_t>(drop);
    }
    // A span test only answers yes or no; no position or text is stored for it.
    if (mode_ == kModeSpanTest) pattern_.found = parser_.SpanSatisfied() ? 1 : 0;
    return kCompleted;
}

}  // namespace vlk
