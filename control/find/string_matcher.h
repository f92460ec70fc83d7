#pragma once
// The string matcher: finds the next place in a text where the pattern's search expression
// matches, or tests whether a span of a text satisfies it. The text goes to the search-expression
// library window by window through the scan window (text_scan_window.h); the
// library's partial matches survive from one chunk to the next, and the units of a partial match
// are kept only as long as it is alive, so that a walk never holds the whole text. A hit is stored
// in the pattern (text id, first and last character, the matched text, the wildcard groups).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control/find/search_library.h"
#include "control/find/search_pattern.h"
#include "control/find/text_scan_window.h"

namespace vlk {

class CDocTextStores;
class CTextStore;

class CStringMatcher {
public:
    enum Mode : int32_t {
        kModeSearch = 0,    // the next hit
        kModeReplace = 1,   // the next hit that holds no break
        kModeSpanTest = 3,  // whether the walked span satisfies the expression
    };
    // Run results.
    static constexpr int32_t kFailed = 0;     // a bad expression (the pattern's error position
                                              // above 0), or the library or a text cannot be had
    static constexpr int32_t kCompleted = 1;  // ran to its end; see the pattern's found flag
    static constexpr int32_t kStopped = 5;    // Esc

    // The first window of a run; each next one is twice as long, up to a full block.
    static constexpr int32_t kFirstWindowUnits = 64;

    CStringMatcher(CSearchPattern& pattern, CDocTextStores& stores, int32_t mode);
    CStringMatcher(const CStringMatcher&) = delete;
    CStringMatcher& operator=(const CStringMatcher&) = delete;

    // A series (select-all, replace-all) keeps one parser across its runs.
    void SetSeries(bool series) { series_ = series; }

    // Walks [from, limit) of the text (limit -1: to its end) and stores the first hit.
    [[nodiscard]] int32_t Run(uint16_t textId, int32_t from, int32_t limit);
    // The same walk going on behind each hit: every hit is stored in turn and `each` called,
    // which ends the walk by answering false. For a text that does not change while it runs; the
    // hits are those of Runs each started behind the hit before.
    [[nodiscard]] int32_t RunAll(uint16_t textId, int32_t from, int32_t limit, const std::function<bool()>& each);
    // The last hit that lies wholly before `before`: the text walked forward from its start.
    [[nodiscard]] int32_t RunBackward(uint16_t textId, int32_t before);

private:
    struct Kept {
        std::u16string units;
        std::vector<int32_t> positions;
        int64_t base = 0;  // feed offset of units[0]
    };
    [[nodiscard]] bool OpenParser();
    [[nodiscard]] int32_t RunWith(uint16_t textId, int32_t from, int32_t limit, const std::function<bool()>* each);
    // `each` null: the walk ends at the first hit.
    [[nodiscard]] int32_t Walk(CTextStore& store, uint16_t textId, int32_t from, int32_t limit,
                               const std::function<bool()>* each);
    // Stores a text hit of the term at feed offsets [offset, offset + length); false when it
    // cannot be read back or its groups cannot be had.
    [[nodiscard]] bool StoreTextHit(const Kept& kept, uint16_t textId, const plat::SearchTerm& term);
    // Stores an item hit: the item's name and the text shown with it.
    void StoreItemHit(CTextScanWindow& window, uint16_t textId, const CTextScanWindow::ItemName& item);
    // The first item of the window from index `next` that lies before `before` and that an item
    // term names; -1 none. In the span test every such item is reported and none is a hit.
    int32_t MatchItems(const std::vector<CTextScanWindow::ItemName>& items, size_t& next, int32_t before);
    void EndRun();

    CSearchPattern& pattern_;
    CDocTextStores& stores_;
    int32_t mode_;
    bool series_ = false;
    CSearchParser parser_;
};

}  // namespace vlk
