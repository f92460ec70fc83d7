// The manager's searches over the laid-out pages: objects by key, boxes and pages of lines,
// the page of an object and the first and last main-text line of a page. None of them lays
// anything out; pages that are not set up are passed over.

#include <algorithm>

#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// The first object of a list for which the search answers, or null.
template <class Search>
CALayoutObject* FirstHitIn(const CALayoutObjectList& list, Search&& search) {
    for (const std::unique_ptr<CALayoutObject>& object : list) {
        if (object == nullptr) break;
        if (CALayoutObject* hit = search(*object)) return hit;
    }
    return nullptr;
}

// The first hit in one list, then in the other.
template <class Search>
CALayoutObject* FirstHitIn(const CALayoutObjectList& first, const CALayoutObjectList& second, Search&& search) {
    if (CALayoutObject* hit = FirstHitIn(first, search)) return hit;
    return FirstHitIn(second, search);
}

// The page root of a page's main list, or null.
CALayoutObject* PageRootOf(const CALayoutPage& page) {
    for (const std::unique_ptr<CALayoutObject>& object : page.MainList) {
        if (object != nullptr && object->Kind() == layout_kind::kPageRoot) return object.get();
    }
    return nullptr;
}

// The body columns among the children of the page's root (found by kind 1 and number 0). The
// root is an object of the main list, set up after the page's other objects: it is looked for
// there before the trees of the lists are searched.
template <class Visit>
bool ForEachBodyColumn(const CALayoutPage& page, Visit&& visit) {
    CALayoutObject* root = PageRootOf(page);
    if (root == nullptr || root->GetKey().Number != 0) {
        root = FirstHitIn(page.MainList, page.FirstList, [](CALayoutObject& o) {
            return o.FindByKindAndNumber(layout_kind::kPageRoot, 0);
        });
    }
    if (root == nullptr) return false;
    if (!root->HasChildren()) return true;
    for (const std::unique_ptr<CALayoutObject>& child : root->GetChildren()) {
        if (child != nullptr && child->Kind() == layout_kind::kBody) visit(*child);
    }
    return true;
}

}  // namespace

const CALayoutPage* CALayoutManager::SetUpPageRecord(int32_t page) const {
    const CALayoutPage* record = GetPage(page);
    return record != nullptr && record->IsSetUp() ? record : nullptr;
}

CALayoutObject* CALayoutManager::FindObjectOnPage(int32_t page, const CALayoutKey& key) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    if (record == nullptr) return nullptr;
    return FirstHitIn(record->MainList, record->FirstList, [&](CALayoutObject& o) { return o.FindByKey(key); });
}

CALayoutObject* CALayoutManager::FindObjectOnPageByKindAndNumber(int32_t page, int32_t kind, int32_t number) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    if (record == nullptr) return nullptr;
    return FirstHitIn(record->MainList, record->FirstList,
                      [&](CALayoutObject& o) { return o.FindByKindAndNumber(kind, number); });
}

CALayoutObject* CALayoutManager::FindObject(const CALayoutKey& key) const {
    for (int32_t page = 0; page <= pageCount_; ++page) {
        const CALayoutPage* record = SetUpPageRecord(page);
        if (record == nullptr) continue;
        if (CALayoutObject* hit =
                FirstHitIn(record->FirstList, record->MainList, [&](CALayoutObject& o) { return o.FindByKey(key); })) {
            return hit;
        }
    }
    return nullptr;
}

CALayoutObject* CALayoutManager::FindObjectForLineOnPage(int32_t page, const CAAreaLayout* area, int32_t n) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    if (record == nullptr || record->MainList.empty()) return nullptr;
    if (area != nullptr && area == mainArea_) {
        CALayoutObject* root = PageRootOf(*record);
        return root != nullptr ? root->FindByLine(area, n) : nullptr;
    }
    return FirstHitIn(record->FirstList, record->MainList, [&](CALayoutObject& o) { return o.FindByLine(area, n); });
}

CALayoutObject* CALayoutManager::FindObjectForLine(const CAAreaLayout* area, int32_t n) const {
    if (area != nullptr && area == mainArea_) return FindObjectForLineOnPage(FindPageOfLine(area, n), area, n);
    if (n == -2) return FindObjectForLineAnywhere(area, n);
    for (int32_t page = 0; page <= pageCount_; ++page) {
        if (CALayoutObject* hit = FindObjectForLineOnPage(page, area, n)) return hit;
    }
    return nullptr;
}

CALayoutObject* CALayoutManager::FindObjectForLineAnywhere(const CAAreaLayout* area, int32_t n) const {
    const auto byLine = [&](CALayoutObject& o) { return o.FindByLine(area, n); };
    if (CALayoutObject* hit = FirstHitIn(parkedObjects_, byLine)) return hit;
    for (int32_t page = 0; GetPage(page) != nullptr; ++page) {
        const CALayoutPage* record = SetUpPageRecord(page);
        if (record == nullptr) continue;
        if (CALayoutObject* hit = FirstHitIn(record->FirstList, record->MainList, byLine)) return hit;
    }
    return nullptr;
}

int32_t CALayoutManager::PageHoldsLine(int32_t page, const CAAreaLayout* area, int32_t n) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    if (record == nullptr) return -1;
    const auto holds = [&](CALayoutObject& o) { return o.HoldsLine(area, n) != 0 ? &o : nullptr; };
    return FirstHitIn(record->FirstList, record->MainList, holds) != nullptr ? page : -1;
}

// Other areas: the first page holding the line. The main text: a binary search over pages 0
// to pageCount, where pages known only by their stored line range answer from that range and
// pages that are not set up are stepped over to the nearest set-up page.
int32_t CALayoutManager::FindPageOfLine(const CAAreaLayout* area, int32_t n) const {
    if (area == nullptr || area != mainArea_) {
        for (int32_t page = 0; page <= pageCount_; ++page) {
            if (PageHoldsLine(page, area, n) >= 0) return page;
        }
        return -1;
    }
    int32_t lo = 0;
    int32_t hi = pageCount_;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const CALayoutPage* record = SetUpPageRecord(mid);
        if (record != nullptr && record->MainList.empty()) {
            if (record->FirstLine <= n && n <= record->LastLine) return mid;
            if (n > record->LastLine) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        } else if (record != nullptr) {
            if (n > LastLineOfPage(mid)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        } else {
            // Not set up: the nearest set-up page below that ends at or after the line bounds
            // the range from above; else the first set-up page above bounds it from below.
            int32_t below = -1;
            for (int32_t page = mid; page >= lo && below < 0; --page) {
                if (SetUpPageRecord(page) != nullptr && LastLineOfPage(page) >= n) below = page;
            }
            if (below >= 0) {
                hi = below;
                continue;
            }
            int32_t above = -1;
            for (int32_t page = mid + 1; page <= hi && above < 0; ++page) {
                if (SetUpPageRecord(page) != nullptr) above = page;
            }
            // No set-up page left to narrow by: the line lies beyond what is laid out here.
            if (above < 0) return hi;
            lo = above;
        }
    }
    return lo;
}

CALayoutBoxOnPage CALayoutManager::FindLatestBoxOfLine(const CAAreaLayout* area, int32_t n) const {
    if (area == nullptr || n < 0) return {};
    if (area == mainArea_) {
        if (const CALayoutBoxOnPage found = FindLatestMainBoxOfLine(n); found.Box != nullptr) return found;
    }
    for (int32_t page = pageCount_; page >= 0; --page) {
        if (CALayoutObject* box = FindObjectForLineOnPage(page, area, n)) return {box, page};
    }
    return {};
}

// The pages up to pageCount hold the main text in the order of its lines: the page index finds
// the first page that reaches the line. The pages after it that start at or before the line
// are asked too (a page laid out again in place may take lines that the pages after it still
// show), the last holding the line answering. {null, -1} when the indexed page does not hold it.
CALayoutBoxOnPage CALayoutManager::FindLatestMainBoxOfLine(int32_t n) const {
    const int32_t first = FindPageOfLine(mainArea_, n);
    CALayoutBoxOnPage found{FindObjectForLineOnPage(first, mainArea_, n), first};
    if (found.Box == nullptr) return {};
    for (int32_t page = first + 1; page <= pageCount_ && PageRecordFirstLine(page) <= n; ++page) {
        if (CALayoutObject* box = FindObjectForLineOnPage(page, mainArea_, n)) found = {box, page};
    }
    return found;
}

CALayoutObject* CALayoutManager::GetPageRoot(int32_t page) const {
    const CALayoutPage* record = GetPage(page);
    return record != nullptr ? PageRootOf(*record) : nullptr;
}

int32_t CALayoutManager::PageRecordFirstLine(int32_t page) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    return record != nullptr ? record->FirstLine : -1;
}

int32_t CALayoutManager::GetPageOfObject(const CALayoutObject* object) const {
    if (object == nullptr) return -1;
    while (object->GetParent() != nullptr) object = object->GetParent();
    const CALayoutObjectList* list = object->GetOwnerList();
    for (int32_t page = 0;; ++page) {
        const CALayoutPage* record = GetPage(page);
        if (record == nullptr) return -1;
        if (list == &record->MainList || list == &record->FirstList) return page;
    }
}

int32_t CALayoutManager::FirstLineOfPage(int32_t page) const {
    const CALayoutPage* record = nullptr;
    for (int32_t p = page; GetPage(p) != nullptr && record == nullptr; ++p) {
        record = SetUpPageRecord(p);
    }
    if (record == nullptr) return -1;
    if (record->MainList.empty()) return record->FirstLine;
    int32_t first = record->FirstLine;
    // Columns the flow has not reached yet hold no line.
    ForEachBodyColumn(*record, [&](CALayoutObject& column) {
        if (column.GetFirstLine() >= 0) first = first < 0 ? column.GetFirstLine() : std::min(first, column.GetFirstLine());
    });
    return first;
}

int32_t CALayoutManager::LastLineOfPage(int32_t page) const {
    const CALayoutPage* record = GetPage(page);
    if (record == nullptr) return -1;
    if (record->MainList.empty()) return record->LastLine;
    int32_t last = 0;
    const bool hasRoot =
        ForEachBodyColumn(*record, [&](CALayoutObject& column) { last = std::max(last, column.GetLastLine()); });
    return hasRoot ? last : -1;
}

}  // namespace vlk
