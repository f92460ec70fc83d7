#include "control/links/page_index_manager.h"

#include <algorithm>
#include <atomic>

#include "control/links/index_reading_order.h"

namespace vlk {

void CPageIndexManager::NoteListChange() {
    // One counter for every manager, so that a manager made in place of another never repeats a
    // stamp the other gave.
    static std::atomic<uint64_t> lastStamp{0};
    changeStamp_ = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t CPageIndexManager::Init(CVireonControl* control) {
    control_ = control;
    Reset();
    return 1;
}

void CPageIndexManager::Reset() {
    entries_.clear();
    sourceEntries_.clear();
    lastNumber_ = 0;
    lastSourceNumber_ = 0;
    list_ = kDocumentList;
    pasted_.clear();
    numberMap_.clear();
    fileName_.clear();
    NoteListChange();
}

void CPageIndexManager::SetCurrentList(int16_t list) {
    list_ = list == kDocumentList ? kDocumentList : kSourceList;
    NoteListChange();
}

void CPageIndexManager::ClearSourceList() {
    if (!sourceEntries_.empty()) JournalWholeList(kSourceList);
    sourceEntries_.clear();
    NoteListChange();
}

int32_t CPageIndexManager::AddEntry(const PageIndexEntry& entry) {
    std::vector<PageIndexEntry>& list = List(list_);
    if (list.size() >= static_cast<size_t>(kMaxNumber)) return 0;
    PageIndexEntry added = entry;
    added.pos = -1;
    added.marked = 0;
    added.word.resize(std::min(added.word.size(), PageIndexEntry::kMaxUnits));
    added.reading.resize(std::min(added.reading.size(), PageIndexEntry::kMaxUnits));
    list.push_back(std::move(added));
    JournalAdded(list_, entry.number);
    LastNumber() = std::max(LastNumber(), entry.number);
    dirty_ = 1;
    NoteListChange();
    return 1;
}

int32_t CPageIndexManager::RemoveEntry(int32_t number) {
    return EraseEntry(kDocumentList, number);  // fields link only to the document's list
}

const PageIndexEntry* CPageIndexManager::FindEntry(int32_t number, int16_t list) const {
    const std::vector<PageIndexEntry>& entries = List(list);
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const PageIndexEntry& e) { return e.number == number; });
    return it != entries.end() ? &*it : nullptr;
}

int32_t CPageIndexManager::UpdateFromField(int32_t pos, int32_t number, std::u16string_view word, uint16_t pageValue) {
    std::vector<PageIndexEntry>& list = entries_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const PageIndexEntry& e) { return e.number == number; });
    if (it == list.end()) return 0;
    it->pos = pos;
    it->pageValue = pageValue;
    const std::u16string_view kept = word.substr(0, PageIndexEntry::kMaxUnits);
    if (it->word != kept) {
        it->word.assign(kept);
        dirty_ = 1;
    }
    return 1;
}

int32_t CPageIndexManager::NextNumber() const {
    const int32_t last = list_ == kSourceList ? lastSourceNumber_ : lastNumber_;
    return last >= kMaxNumber ? 0 : last + 1;
}

bool CPageIndexManager::SetClassOrder(int16_t order) {
    if (order < kFirstClassOrder || order > kLastClassOrder) return false;
    classOrder_ = order;
    return true;
}

void CPageIndexManager::Sort() {
    std::vector<PageIndexEntry>& list = List(list_);
    if (!list.empty()) JournalWholeList(list_);
    if (list_ == kDocumentList) {
        for (PageIndexEntry& entry : list) {
            if (entry.parent != 0xFFFF) continue;
            entry.parent = 0;
            entry.level = 1;
        }
    }
    // A stable sort gives the order of the exchange sort that swaps only unequal neighbours. The
    // keys are made once; the sort and the grouping work on positions, and the entries move once.
    struct Sorted {
        IndexSortKey key;
        uint32_t at = 0;
    };
    std::vector<Sorted> byKey(list.size());
    for (size_t i = 0; i < list.size(); ++i) byKey[i] = {MakeIndexSortKey(list[i].Key(), classOrder_), static_cast<uint32_t>(i)};
    std::stable_sort(byKey.begin(), byKey.end(), [&](const Sorted& a, const Sorted& b) {
        if (sortKey_ == kAscending) return CompareIndexSortKeys(a.key, b.key) < 0;
        if (sortKey_ == kDescending) return CompareIndexSortKeys(a.key, b.key) > 0;
        return list[a.at].number < list[b.at].number;
    });

    // Every sub-entry goes behind its main entry, in sorted order; one whose main entry is not
    // in the list keeps its place.
    std::vector<std::pair<int32_t, uint32_t>> mains;  // main entry number, its rank among the mains
    for (const Sorted& sorted : byKey) {
        if (list[sorted.at].level != 2) mains.emplace_back(list[sorted.at].number, static_cast<uint32_t>(mains.size()));
    }
    std::stable_sort(mains.begin(), mains.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto findMain = [&mains](int32_t number) -> const std::pair<int32_t, uint32_t>* {
        const auto it = std::lower_bound(mains.begin(), mains.end(), number,
                                         [](const auto& main, int32_t n) { return main.first < n; });
        return it != mains.end() && it->first == number ? &*it : nullptr;
    };
    std::vector<std::vector<uint32_t>> subsOf(mains.size());
    std::vector<char> isSub(list.size(), 0);
    for (const Sorted& sorted : byKey) {
        const PageIndexEntry& entry = list[sorted.at];
        if (entry.level != 2) continue;
        if (const auto* main = findMain(entry.parent)) {
            subsOf[main->second].push_back(sorted.at);
            isSub[sorted.at] = 1;
        }
    }
    std::vector<uint32_t> order;  // order[k]: the position of the entry that goes to k
    order.reserve(list.size());
    for (const Sorted& sorted : byKey) {
        if (isSub[sorted.at] != 0) continue;
        order.push_back(sorted.at);
        const PageIndexEntry& entry = list[sorted.at];
        if (entry.level == 2) continue;
        if (const auto* main = findMain(entry.number)) {
            order.insert(order.end(), subsOf[main->second].begin(), subsOf[main->second].end());
            subsOf[main->second].clear();  // a number that two main entries share takes its subs once
        }
    }
    // The entries move into their places along the cycles of the permutation.
    std::vector<char> placed(list.size(), 0);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] != 0) continue;
        PageIndexEntry held = std::move(list[start]);
        size_t k = start;
        while (order[k] != start) {
            list[k] = std::move(list[order[k]]);
            placed[k] = 1;
            k = order[k];
        }
        list[k] = std::move(held);
        placed[k] = 1;
    }
    dirty_ = 1;
    NoteListChange();
}

}  // namespace vlk
