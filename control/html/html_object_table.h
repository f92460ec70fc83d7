#pragma once
// CHtmlObjectTable: the data behind the placeholders of one HTML conversion. A placeholder in
// the text names an object kind and a key; the table holds, per (kind, key), a copy of the
// caller's record (html_object_cell.h). Keys count from 1 within each kind, in adding order.
// The writer and the reader each own one table for one conversion.
//
// The table holds at most kMaxHtmlObjects entries, so that an entry's index + 1 never reads as
// the "not found" answer of Find.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/html/html_object_cell.h"

namespace vlk {

class CTextStore;

inline constexpr uint32_t kHtmlObjectNotFound = 0xFFFF;
inline constexpr size_t kMaxHtmlObjects = 0xFFFE;
inline constexpr int32_t kAllHtmlObjectKinds = -1;

class CHtmlObjectTable {
public:
    explicit CHtmlObjectTable(HtmlTagRelease release = {}) : release_(std::move(release)) {}
    ~CHtmlObjectTable() { Clear(); }
    CHtmlObjectTable(const CHtmlObjectTable&) = delete;
    CHtmlObjectTable& operator=(const CHtmlObjectTable&) = delete;

    // Frees every cell (by its kind) and forgets every entry and kind.
    void Clear();
    // kAllHtmlObjectKinds: the number of entries; else the number of entries of the kind (its
    // last key), 0 for a kind never added.
    [[nodiscard]] int32_t CountOf(int32_t kind) const;
    // The new entry's key (CountOf(kind) + 1); the record's buffers and handles are the table's
    // from then on. 0, with nothing added and the record still the caller's, for a kind outside
    // 0-15, a record the cell cannot be made from, a full table or when memory runs out.
    [[nodiscard]] int32_t Add(int32_t kind, std::span<const HtmlObjectWord> data);
    // The entry's index + 1, or kHtmlObjectNotFound.
    [[nodiscard]] uint32_t Find(int32_t kind, int32_t key) const;
    // Copies the cell of (kind, key) into out (a kind-3 block stays shared); false when there is
    // no such entry or out is shorter than the kind's record.
    [[nodiscard]] bool Get(int32_t kind, int32_t key, std::span<HtmlObjectWord> out) const;

    // Inserts the placeholder of (kind, key) at pos of the store: the units inserted, or 0 when
    // there is no such entry or the store refuses.
    [[nodiscard]] int32_t InsertPlaceholder(int32_t kind, int32_t key, CTextStore& store, int32_t pos) const;

    // The entries in adding order, for the walk of a conversion.
    [[nodiscard]] const HtmlObjectEntry* EntryAt(size_t index) const {
        return index < entries_.size() ? entries_[index].get() : nullptr;
    }

private:
    // The position of the kind in kinds_; -1 when never added.
    [[nodiscard]] int32_t KindSlot(int32_t kind) const;

    HtmlTagRelease release_;
    std::vector<std::unique_ptr<HtmlObjectEntry>> entries_;
    std::vector<int32_t> kinds_;  // in the order each was first added
    // Each kind's entry indices in key order (key k at k - 1; the first is the kind's head), so
    // that a look-up is direct.
    std::vector<std::vector<uint32_t>> chains_;
};

}  // namespace vlk
