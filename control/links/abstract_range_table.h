#pragma once
// The document's abstract ranges: runs of body text grouped by a key (1 the summary's
// picked-out ranges, 2 the ranges that the select list hides); made on request, bound to the
// control. The ranges follow every insertion and deletion in the body text; each range that is
// added or removed is journaled (code 102) and replayed here, through the document model, which
// routes the code to its table (making it again when it was deleted).

#include <cstdint>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "control/textstore/text_store_observer.h"
#include "platform/storage/storage.h"

namespace vlk {

// Both positions inclusive; a range with end = start - 1 is empty and still kept.
struct AbstractRange {
    int32_t start = 0;
    int32_t end = -1;

    friend bool operator==(const AbstractRange&, const AbstractRange&) = default;
};

struct CAbstractRangeGroup {
    int16_t key = 0;
    std::vector<AbstractRange> ranges;  // ordered by start
    // The range that last answered a containment test, -1 when none. Kept as an index that
    // moves with insertions and removals, so it always names the range itself, never a stale
    // copy of its bounds.
    int32_t cached = -1;
};

class CAbstractRangeTable final : public IUndoReplayHandler, public ITextStoreObserver {
public:
    static constexpr int16_t kPickedOut = 1;
    static constexpr int16_t kHiddenBySelectList = 2;
    static constexpr uint32_t kCodeRangeChange = undo_code::kAbstractRangeChanged;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kAbstractRanges, kCodeRangeChange, kCodeRangeChange));
    static constexpr uint32_t kRecordSize = 36;

    explicit CAbstractRangeTable(CVireonControl* control) : control_(control) {}
    CAbstractRangeTable(const CAbstractRangeTable&) = delete;
    CAbstractRangeTable& operator=(const CAbstractRangeTable&) = delete;

    CVireonControl* GetControl() const { return control_; }

    // The group of a key, made (empty) when missing; null on memory shortage.
    CAbstractRangeGroup* GetGroup(int16_t key);
    // The range that FindRange(start) names is overwritten (not journaled); otherwise the
    // new range goes before the first range that starts after start (journaled). 1 or 0.
    [[nodiscard]] int32_t AddRange(int32_t start, int32_t end, int16_t key);
    const AbstractRange* GetRange(int32_t index, int16_t key) const;
    int32_t RangeCount(int16_t key) const;
    // Whether a range of the group holds pos; the last range that answered is tried first.
    bool Contains(int32_t pos, int16_t key);
    // The index of the range with the last start <= pos when it reaches pos, -1 otherwise (a
    // binary search: the select list asks once for each paragraph).
    int32_t FindRange(int32_t pos, int16_t key) const;
    bool IsRangeStart(int32_t pos, int16_t key) const;
    // Index -1 removes every range of the group (each journaled) and then the group; another
    // index removes that range (journaled). 1 done; 0 key not found or no range at index; -1
    // when the table holds no group afterwards (or held none).
    [[nodiscard]] int32_t RemoveRanges(int16_t key, int32_t index);
    bool IsEmpty() const { return groups_.empty(); }

    // The "AbstractRange" stream. Save: 1, -1 stream not created, -3 write failure or a group of
    // another key; with no range in any group the element is removed. Load adds the stream's
    // ranges to their groups, all or none: 1, -2 bad data, -21 another version, -7 memory.
    [[nodiscard]] int32_t SaveRanges(plat::IStorage* storage) const;
    [[nodiscard]] int32_t LoadRanges(plat::IStream* stream);
    // The picked-out ranges for the summary: u32 count, then start and end of each (big-endian);
    // adds the bytes written to length. Nothing without a picked-out group. 1 or -3.
    [[nodiscard]] int32_t WritePickedOut(plat::IStream* stream, uint32_t& length) const;

    // The body text changed: every range of every group follows.
    void TextInserted(int32_t pos, int32_t n);
    void TextDeleted(int32_t pos, int32_t n);

    // As a dependent of the document's store table, of the body text only: an insertion and
    // its redo move the ranges; a deletion is taken before it is journaled (so that an undo
    // puts the text back first and removed ranges then land on it); a replacement moves them
    // by its change of length, as its undo (a deletion and an insertion) will.
    void OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextDeleting(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) override;
    void OnStoreInsertReplayed(CTextStore& store, int32_t pos, int32_t n) override;

    // Replay of a code 102 record: an added range is removed, a removed one inserted again.
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;

private:
    enum Operation : uint16_t { kRemoved = 0, kAdded = 1 };

    [[nodiscard]] const CAbstractRangeGroup* FindGroup(int16_t key) const;
    [[nodiscard]] bool HasAnyRange() const;
    void InsertRange(CAbstractRangeGroup& group, size_t index, const AbstractRange& range);
    void RemoveRange(CAbstractRangeGroup& group, size_t index);
    void Journal(Operation operation, int16_t key, size_t index, const AbstractRange& range);
    CUndoJournal* UndoJournal() const;

    CVireonControl* control_;
    std::vector<CAbstractRangeGroup> groups_;
};

}  // namespace vlk
