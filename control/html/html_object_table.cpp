/*
 * Keeps the records of one conversion in a flat entry list, with an index by kind beside it. A
 * kind is looked up in kinds_, and its slot there selects the chain in chains_ that lists the
 * kind's entry indices in key order. Add grows the three arrays and keeps them in step; Find turns
 * a kind and key into index + 1, which Get and InsertPlaceholder build on.
 */
#include "control/html/html_object_table.h"

#include <algorithm>
#include <new>

#include "control/html/html_placeholder.h"

namespace vlk {

void CHtmlObjectTable::Clear() {
    for (auto& entry : entries_) FreeObjectCell(std::move(entry), release_);
    entries_.clear();
    kinds_.clear();
    chains_.clear();
}

int32_t CHtmlObjectTable::KindSlot(int32_t kind) const {
    const auto found = std::find(kinds_.begin(), kinds_.end(), kind);
    return found == kinds_.end() ? -1 : static_cast<int32_t>(found - kinds_.begin());
}

int32_t CHtmlObjectTable::CountOf(int32_t kind) const {
    if (kind == kAllHtmlObjectKinds) return static_cast<int32_t>(entries_.size());
    const int32_t slot = KindSlot(kind);
    return slot < 0 ? 0 : static_cast<int32_t>(chains_[static_cast<size_t>(slot)].size());
}

// Adding kinds 3, 5, 3 to an empty table leaves kinds_ {3, 5} and chains_ {{0, 2}, {1}}; the third
// call returns key 2, and Find(3, 2) then gives 3.
int32_t CHtmlObjectTable::Add(int32_t kind, std::span<const HtmlObjectWord> data) {
    if (entries_.size() >= kMaxHtmlObjects || HtmlObjectWordCount(kind) == 0) return 0;
    const auto index = static_cast<uint32_t>(entries_.size());
    int32_t slot = KindSlot(kind);
    // The arrays take their new places before the cell is made, so that once the cell holds the
    // record's buffers nothing can fail, and a failure leaves them the caller's.
    try {
        if (slot < 0) {
            // kinds_ and chains_ share slot numbers, so a failed push_back takes the new chain
            // away again.
            chains_.emplace_back();
            try {
                kinds_.push_back(kind);
            } catch (const std::bad_alloc&) {
                chains_.pop_back();
                throw;
            }
            slot = static_cast<int32_t>(kinds_.size() - 1);
        }
        chains_[static_cast<size_t>(slot)].push_back(index);
    } catch (const std::bad_alloc&) {
        return 0;  // a new kind may stay known with no entries: it counts 0 and finds nothing
    }
    // Taken only now, since growing chains_ above may move the chains.
    auto& chain = chains_[static_cast<size_t>(slot)];
    const auto key = static_cast<int32_t>(chain.size());
    std::unique_ptr<HtmlObjectEntry> entry;
    try {
        // An empty place comes first: filling it below is then a plain move that cannot throw.
        entries_.emplace_back();
        entry = MakeObjectCell(kind, key, data);
    } catch (const std::bad_alloc&) {
    }
    if (!entry) {
        // The cell can also come back null without a throw; the size test tells whether the empty
        // place was made.
        if (entries_.size() > index) entries_.pop_back();
        chain.pop_back();
        return 0;
    }
    // next holds the plain index, not index + 1.
    if (chain.size() > 1) entries_[chain[chain.size() - 2]]->next = static_cast<int32_t>(index);
    entries_[index] = std::move(entry);
    return key;
}

uint32_t CHtmlObjectTable::Find(int32_t kind, int32_t key) const {
    const int32_t slot = KindSlot(kind);
    if (slot < 0 || key < 1) return kHtmlObjectNotFound;
    const auto& chain = chains_[static_cast<size_t>(slot)];
    if (static_cast<size_t>(key) > chain.size()) return kHtmlObjectNotFound;
    return chain[static_cast<size_t>(key) - 1] + 1;
}

bool CHtmlObjectTable::Get(int32_t kind, int32_t key, std::span<HtmlObjectWord> out) const {
    const uint32_t found = Find(kind, key);
    if (found == kHtmlObjectNotFound) return false;
    return CopyObjectCell(*entries_[found - 1], out);
}

int32_t CHtmlObjectTable::InsertPlaceholder(int32_t kind, int32_t key, CTextStore& store, int32_t pos) const {
    const uint32_t found = Find(kind, key);
    if (found == kHtmlObjectNotFound) return 0;
    return InsertPlaceholderItem(store, pos, {kind, key, found});
}

}  // namespace vlk
