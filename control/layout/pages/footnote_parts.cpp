// The footnote boxes kept by footnote id, and the search for a footnote's first box through
// them: the pagination asks for footnotes not placed yet, which a walk of the pages would
// answer only after visiting every page.

#include <algorithm>

#include "control/layout/pages/layout_manager.h"

namespace vlk {

void CALayoutManager::NoteFootnotePart(int32_t id, CALayoutObject& object) {
    std::vector<CALayoutObject*>& parts = footnoteParts_[id];
    if (std::find(parts.begin(), parts.end(), &object) == parts.end()) parts.push_back(&object);
}

void CALayoutManager::ForgetFootnotePart(int32_t id, const CALayoutObject& object) noexcept {
    const auto held = footnoteParts_.find(id);
    if (held == footnoteParts_.end()) return;
    std::erase(held->second, &object);
    if (held->second.empty()) footnoteParts_.erase(held);
}

CALayoutObject* CALayoutManager::FindFootnoteBox(int32_t id, int32_t& page, int32_t near) const {
    page = -1;
    const auto held = footnoteParts_.find(id);
    if (held == footnoteParts_.end()) return nullptr;
    const CALayoutKey key{layout_kind::kFootnote, id, 0, 0, 0};
    const auto records = static_cast<int32_t>(pages_.size());
    const int32_t start = std::clamp(near, 0, std::max(records - 1, 0));
    // The page whose main list holds a top object, looked for from the start page outwards.
    const auto pageOfList = [&](const CALayoutObjectList* list) {
        for (int32_t d = 0; start - d >= 0 || start + d < records; ++d) {
            for (const int32_t p : {start - d, start + d}) {
                const CALayoutPage* record = GetPage(p);
                if (record != nullptr && &record->MainList == list) return p;
            }
        }
        return -1;
    };
    int32_t best = -1;
    bool parked = false;
    for (const CALayoutObject* part : held->second) {
        if (part->GetKey() != key || part->GetParent() != nullptr || part->GetOwnerList() == nullptr) continue;
        if (part->GetOwnerList() == &parkedObjects_) {
            parked = true;
            continue;
        }
        if (part->GetPrev() != nullptr) continue;
        const int32_t p = pageOfList(part->GetOwnerList());
        if (p < 0) continue;
        const bool better = best < 0 || (p <= start ? best > start || p > best : best > start && p < best);
        if (better) best = p;
    }
    // The first of the page's (or the parked objects') boxes in list order.
    const auto firstIn = [&](const CALayoutObjectList& list, bool firstPartOnly) -> CALayoutObject* {
        for (const std::unique_ptr<CALayoutObject>& object : list) {
            if (object->GetKey() == key && (!firstPartOnly || object->GetPrev() == nullptr)) return object.get();
        }
        return nullptr;
    };
    if (best >= 0) {
        page = best;
        return firstIn(GetPage(best)->MainList, true);
    }
    return parked ? firstIn(parkedObjects_, false) : nullptr;
}

}  // namespace vlk
