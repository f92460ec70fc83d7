// Look-ups of pages and boxes for the line flow (see flow_lookups.h).

#include "control/layout/pages/flow_lookups.h"

#include "control/layout/pages/layout_manager.h"

namespace vlk::flow {

namespace {

// Folds a missing record and one not set up into null, so the look-ups built on it need a single
// test.
const CALayoutPage* SetUpRecord(const CALayoutManager& manager, int32_t page) {
    const CALayoutPage* record = manager.GetPage(page);
    return record != nullptr && record->IsSetUp() ? record : nullptr;
}

// The first hit of fn among the top objects of the page's first, then main list.
template <class Fn>
CALayoutObject* FirstHitOnPage(const CALayoutManager& manager, int32_t page, Fn&& fn) {
    const CALayoutPage* record = SetUpRecord(manager, page);
    if (record == nullptr) return nullptr;
    // List order decides between several matches: a hit in FirstList hides one in MainList. What
    // is returned is fn's result, which need not be the top object it was given.
    for (const CALayoutObjectList* list : {&record->FirstList, &record->MainList}) {
        for (const std::unique_ptr<CALayoutObject>& object : *list) {
            if (CALayoutObject* hit = fn(*object)) return hit;
        }
    }
    return nullptr;
}

}  // namespace

int32_t PageFirstLine(const CALayoutManager& manager, int32_t page) {
    const CALayoutPage* record = SetUpRecord(manager, page);
    return record != nullptr ? record->FirstLine : -1;
}

BoxOnPage FindBoxOfLine(const CALayoutManager& manager, const CAAreaLayout* area, int32_t n) {
    if (area == nullptr || n < 0) return {};
    // The page count is itself a valid page number here: with a count of 2, pages 2, 1 and 0 are
    // tried. If boxes on several pages show the line, the one on the highest page wins.
    for (int32_t page = manager.GetPageCount(); page >= 0; --page) {
        if (CALayoutObject* box = FindBoxOfLineOnPage(manager, area, n, page)) return {box, page};
    }
    return {};
}

CALayoutObject* FindBoxOfLineOnPage(const CALayoutManager& manager, const CAAreaLayout* area, int32_t n,
                                    int32_t page) {
    // Repeats the test of FindBoxOfLine because this function is also an entry point of its own.
    if (area == nullptr || n < 0) return nullptr;
    return FirstHitOnPage(manager, page, [&](CALayoutObject& object) { return object.FindByLine(area, n); });
}

CALayoutObject* FindOnPage(const CALayoutManager& manager, int32_t page, const CALayoutKey& key) {
    return FirstHitOnPage(manager, page, [&](CALayoutObject& object) { return object.FindByKey(key); });
}

CALayoutObject* FindKindAndNumberOnPage(const CALayoutManager& manager, int32_t page, int32_t kind, int32_t number) {
    return FirstHitOnPage(manager, page,
                          [&](CALayoutObject& object) { return object.FindByKindAndNumber(kind, number); });
}

// Reads the record without asking whether it is set up, unlike the look-ups that go through
// SetUpRecord. Only the top objects of MainList are compared, and the whole key must match, so an
// object of the same kind with another number is passed over.
CALayoutObject* PageRoot(const CALayoutManager& manager, int32_t page) {
    const CALayoutPage* record = manager.GetPage(page);
    if (record == nullptr) return nullptr;
    for (const std::unique_ptr<CALayoutObject>& object : record->MainList) {
        if (object->GetKey() == CALayoutKey{layout_kind::kPageRoot, 0, 0, 0, 0}) return object.get();
    }
    return nullptr;
}

}  // namespace vlk::flow
