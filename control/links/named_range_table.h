#pragma once
// The document's named ranges: a name (at most 32 characters) with a list of items, each an
// occurrence in the text marked by fields of kind 69 that carry the name's id and the item's
// index. Items are deleted field by field: the first field gone marks the item, the second frees
// its place, and the name goes with its last item. The table reads and writes the stream
// "NamedRange" (ending with a 32-bit 0) and pastes names and items from a copy.

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/links/link_chain_journal.h"
#include "platform/storage/storage.h"
#include "platform/util/byte_order.h"

namespace vlk {

struct NamedRangeItem {
    static constexpr uint16_t kOneFieldGone = 0x0001;
    static constexpr uint16_t kSubtype3 = 0x0100;
    static constexpr uint16_t kSubtype4 = 0x0400;
    static constexpr uint16_t kFree = 0x8000;

    uint16_t kind = 0;
    uint16_t flags = 0;
    bool IsFree() const { return (flags & kFree) != 0; }
};

// A name and its item places. The places change only through Put and DropLast, which keep the
// count of live items, so that asking whether an item is the last one costs nothing.
class NamedRange {
public:
    static constexpr size_t kMaxName = 32;

    NamedRange() = default;
    explicit NamedRange(std::u16string text) : name(std::move(text)) {}

    std::u16string name;

    // Every place, free or used.
    const std::vector<NamedRangeItem>& Items() const { return items_; }
    // The places that are not free.
    int32_t Live() const { return live_; }
    // Writes the place, which lies inside the places or past them (the places between become free).
    void Put(size_t place, NamedRangeItem value);
    // The last place goes.
    void DropLast();
    // The lowest free place; the number of places when none is free.
    size_t FirstFreePlace();

private:
    std::vector<NamedRangeItem> items_;
    int32_t live_ = 0;
    // No place before it is free: the search for a free place starts here, so that adding many
    // items passes each used place once.
    size_t freeFrom_ = 0;
};

class CNamedRangeTable : public ILinkChainOwner {
public:
    static constexpr char kStreamName[] = "NamedRange";
    static constexpr uint16_t kTableFull = 0xFFFE;
    static constexpr uint16_t kFailed = 0xFFFF;
    static constexpr int32_t kMaxNames = 32766;

    CNamedRangeTable() = default;
    CNamedRangeTable(const CNamedRangeTable&) = delete;
    CNamedRangeTable& operator=(const CNamedRangeTable&) = delete;

    [[nodiscard]] int32_t Init(CVireonControl* control);
    CVireonControl* GetControl() const { return control_; }

    // ---- undo ----
    // Journals each name as it was before a change into the document's link-table journal
    // (null: nothing is journaled).
    void BindUndo(CLinkTableJournal* journal) { nameJournal_.Bind(journal, this); }
    // The names keep no chain state: their changes are journaled as snapshots.
    // A name comes back as it was (its place in the index, its items), or goes when it was not
    // there; an item place comes back as it was, or goes when the items ended before it.
    [[nodiscard]] bool ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) override;

    // No names.
    void Clear() {
        names_.clear();
        index_.clear();
    }

    // The id of the name, added (at the end of the index or at its front) when missing;
    // kTableFull when no name can be added, kFailed for an empty name.
    uint16_t FindOrAddName(std::u16string_view name, bool atEnd);
    // A new item of the name (a free place reused first): its index, kFailed for a missing name.
    uint16_t AddItem(uint16_t id, NamedRangeItem value = {});
    // A field of the item went: 0, -2 for a missing name or item.
    int32_t FieldDeleted(uint16_t id, uint16_t item);
    // Subtype 3 or 4 sets its flag, any other value clears both: 0, -2.
    int32_t SetSubtype(uint16_t id, uint16_t item, uint16_t subtype);
    const NamedRange* Find(uint16_t id) const;
    size_t Count() const { return index_.size(); }
    // The name ids in index order.
    const std::vector<uint16_t>& Index() const { return index_; }

    // ---- Persistence ----
    // "NamedRange"; removed when there are no names. 1, -1, -3, -7.
    [[nodiscard]] int32_t Save(plat::IStorage* storage) const;
    [[nodiscard]] int32_t Load(plat::IStream* stream);
    // In place of the names held: 1, -21, -2, -7.
    [[nodiscard]] int32_t LoadBytes(std::span<const uint8_t> bytes);
    std::vector<uint8_t> StreamBytes() const;

    // ---- Record bodies of older documents ----
    // Every name and every item lies in a record field of its own, numbered from 1. The names
    // body: field 0 holds a u16 count and the name fields' numbers; a name field is a 38-byte
    // entry that starts with the name in code page 932. The items body: field 0 holds 8 reserved
    // bytes, a u16 count and the item fields' numbers (0 skipped); an item field is a 10-byte
    // entry with its name's field number at offset 6 and its flag word at offset 8. All numbers
    // are little-endian.
    static constexpr int32_t kWrongFieldLength = -18;

    // Numbers the names and the items that are neither free nor of subtype 4 for the writers:
    // the number of names, or -7.
    [[nodiscard]] int32_t PrepareNamedRanges();
    // Adds the names of a names body of `length` bytes at the stream's position: 1, -2 or -18
    // with the table unchanged, -7, or the stream's error.
    [[nodiscard]] int32_t ReadNamedRangesFirst(plat::IStream* stream, uint32_t length);
    // Remembers the items of an items body (they are added when resolved): the same codes.
    [[nodiscard]] int32_t ReadNamedRangesSecond(plat::IStream* stream, uint32_t length);
    // Write the bodies numbered by PrepareNamedRanges at the stream's position: the bytes
    // written with *result 1, or 0 with the failure.
    uint32_t WriteNamedRangesFirst(plat::IStream* stream, int32_t* result) const;
    uint32_t WriteNamedRangesSecond(plat::IStream* stream, int32_t* result) const;
    // The name and item that item field `field` of the items body read stands for, the item
    // added on first use: 1, -2 when the field or its name was not read, -1 when it cannot be added.
    int32_t ResolveItemForRecord(uint16_t field, uint16_t& id, uint16_t& item);
    // The item field number that PrepareNamedRanges gave the item of the name; 0 when it has none.
    uint16_t RecordNumberOfItem(uint16_t id, uint16_t item) const;

    // ---- Copy ----
    void ClearCopyMaps();
    // A field of (id, item) goes into a copy: the first field marks the item copied with one
    // field only, the second clears that mark.
    void CollectForCopy(uint16_t id, uint16_t item);
    // The collected names and items as a stream; an item copied with one field only carries
    // kOneFieldGone.
    std::vector<uint8_t> CopyBytes() const;
    // Writes CopyBytes as "NamedRange" into a transfer storage: 1 (also with nothing collected),
    // -1, -3, -7.
    [[nodiscard]] int32_t SaveForCopy(plat::IStorage* storage) const;

    // ---- Paste ----
    // Adds the names of a copy (at the front of the index) and remembers its items: 1, -21, -2, -7.
    [[nodiscard]] int32_t ReadPastedBytes(std::span<const uint8_t> bytes);
    // The name and item that a pasted field of (oldId, oldItem) gets, the item added on first use:
    // 1, -2 when it was not pasted, -1 when the item cannot be added.
    int32_t ResolvePastedItem(uint16_t oldId, uint16_t oldItem, uint16_t& newId, uint16_t& newItem);

private:
    struct PastedItem {
        uint16_t oldId = 0;
        uint16_t oldItem = 0;
        uint16_t newId = kFailed;
        uint16_t newItem = kFailed;
        NamedRangeItem value;
    };

    struct CopiedItem {
        uint16_t id = 0;
        uint16_t item = 0;
        bool oneFieldOnly = true;
    };

    void RemoveName(uint16_t id);
    // Journals the name of `id` as it is: code 89 with its place and items, 90 when it is absent.
    void JournalName(uint16_t id);
    // Journals one item place of the name of `id` as it is (code 89), or that the name's items
    // end before it.
    void JournalItem(uint16_t id, uint16_t item);
    [[nodiscard]] bool RestoreName(uint16_t id, plat::LittleEndianReader& in);
    [[nodiscard]] bool RestoreItem(uint16_t id, plat::LittleEndianReader& in);
    static std::vector<uint8_t> BytesOf(const std::vector<uint16_t>& index, const std::map<uint16_t, NamedRange>& names);

    CVireonControl* control_ = nullptr;
    CLinkChainJournal nameJournal_;
    std::map<uint16_t, NamedRange> names_;
    std::vector<uint16_t> index_;
    std::vector<std::pair<uint16_t, uint16_t>> nameMap_;  // old id, new id of the last paste
    std::vector<PastedItem> itemMap_;
    std::vector<CopiedItem> copied_;
    // Numbered by PrepareNamedRanges: field i + 1 of each body.
    std::vector<uint16_t> recordNames_;
    std::vector<std::pair<uint16_t, uint16_t>> recordItems_;  // id, item
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> recordItemNumbers_;  // (id, item) -> field number
};

}  // namespace vlk
