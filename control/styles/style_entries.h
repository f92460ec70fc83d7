#pragma once
// The named entries of a style sheet and the list that holds one kind of them: a page-layout or
// text-layout record under a 16-bit id and a unique name, with the record's retained extension
// data, kept in the order added.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "control/styles/keyed_blob_store.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/style_blob_list.h"
#include "control/styles/style_id_allocator.h"
#include "control/styles/text_layout_style.h"

namespace vlk {

template <class Record>
struct CStyleEntry {
    int32_t used = 0;  // 1 once text refers to the style (cleared before every save)
    std::u16string name;
    Record record{};
    uint16_t id = 0;
    // Bytes of the stored record that this version does not read; null while none are kept.
    std::unique_ptr<CStyleBlobList> sections;
    std::unique_ptr<CKeyedBlobStore> tails;
};

using CPageStyleEntry = CStyleEntry<CPageLayoutStyle>;
using CTextStyleEntry = CStyleEntry<CTextLayoutStyle>;

template <class Entry>
class CStyleList {
public:
    explicit CStyleList(uint16_t idLimit) : ids_(idLimit) {}

    size_t Count() const { return entries_.size(); }
    Entry& At(size_t index) const { return *entries_[index]; }

    // The entry and its position; null when there is none.
    [[nodiscard]] Entry* FindById(uint16_t id, size_t* outIndex = nullptr) const {
        return FindIf([id](const Entry& entry) { return entry.id == id; }, outIndex);
    }
    [[nodiscard]] Entry* FindByName(std::u16string_view name, size_t* outIndex = nullptr) const {
        return FindIf([name](const Entry& entry) { return entry.name == name; }, outIndex);
    }

    // Gives the entry an id (the requested one when free) and appends it. False, with nothing
    // changed, when the id pool is full; memory failures raise std::bad_alloc.
    [[nodiscard]] bool Append(std::unique_ptr<Entry> entry, uint16_t requestedId) {
        const uint16_t id = ids_.Allocate(requestedId);
        if (id == CStyleIdAllocator::kNoId) return false;
        entry->id = id;
        try {
            entries_.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            ids_.Free(id);
            throw;
        }
        return true;
    }
    // Takes the entry out of the list and frees its id.
    [[nodiscard]] std::unique_ptr<Entry> RemoveAt(size_t index) {
        std::unique_ptr<Entry> removed = std::move(entries_[index]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        ids_.Free(removed->id);
        return removed;
    }
    // Takes a free id without an entry (reserved for an entry made later).
    uint16_t AllocateId(uint16_t requestedId) { return ids_.Allocate(requestedId); }

private:
    template <class Predicate>
    [[nodiscard]] Entry* FindIf(Predicate matches, size_t* outIndex) const {
        for (size_t index = 0; index < entries_.size(); ++index) {
            if (!matches(*entries_[index])) continue;
            if (outIndex != nullptr) *outIndex = index;
            return entries_[index].get();
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    CStyleIdAllocator ids_;
};

}  // namespace vlk
