#pragma once
// The range list of the edit root object (the IRanges collection): the ranges that finished
// selections were handed to, the saved list of ranges taken off it (kept for revival until the
// next range begins) and the pending list of ranges that wait for the next end of a selection.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/editing/range_unit.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CEditPublic;

class CEditRange {
public:
    // IRanges Release kinds: 2 drops the caret's range and the pending list, 12 releases the
    // pending list alone; any other drops the caret's range and takes every listed range off.
    static constexpr int32_t kReleasePending = 2;
    static constexpr int32_t kReleasePendingOnly = 12;

    explicit CEditRange(CEditPublic& root) : root_(root) {}
    CEditRange(const CEditRange&) = delete;
    CEditRange& operator=(const CEditRange&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(list_.size()); }
    // The listed range at an index; null outside the list.
    const CRangeUnit* GetItem(int32_t index) const;
    // The same; with validate a range whose ends no longer stand where its mark says (or any, while
    // updates are held) is first re-derived from its mark (null when that fails).
    CRangeUnit* GetItem(int32_t index, bool validate);
    int32_t GetSavedCount() const { return static_cast<int32_t>(saved_.size()); }
    int32_t GetPendingCount() const { return static_cast<int32_t>(pending_.size()); }
    // The pending range at an index; null outside the pending list.
    const CRangeUnit* GetPending(int32_t index) const;
    // Whether the unit is not on the range list.
    bool IsNotListed(const CRangeUnit* unit) const;

    // Admits a finished range to the list: refused (0, the unit released) in control function
    // mode 4 when it is not open, or when the list cannot grow; every listed range of the same
    // text whose characters overlap it (not one that only touches it) is taken into it
    // and goes to the saved list, and the unit is marked in the document's range table so that it
    // follows later edits (CRangeUnit::MergeAndMark). 1 when listed; the caret's range mode is
    // then turned off.
    [[nodiscard]] int32_t AddRange(std::unique_ptr<CRangeUnit> unit);
    // Takes every listed range of the text whose marked span overlaps [start, end) strictly off
    // the list (to the saved list) and widens [start, end) over them; true when any was taken.
    bool TakeOverlapping(uint16_t textId, int32_t& start, int32_t& end);
    // Admits finished ranges of one text that come in order, each starting at or behind the end
    // of the one before or each ending at or before its start (a select-all's hits, forward or
    // backward): when no listed range of the text overlaps the span they cover, each is marked
    // and listed without the overlap scan, so that many ranges are listed in linear time;
    // otherwise each goes through AddRange. A null entry is passed over. The count listed;
    // lastListed the index of the last one listed (-1 when none).
    [[nodiscard]] int32_t AddOrderedRanges(std::vector<std::unique_ptr<CRangeUnit>> units, int32_t& lastListed);

    // After an edit: unless updates are held, every listed range is re-derived from its mark; a
    // range whose mark no longer resolves goes to the saved list when it is the edited unit (or
    // no unit is given) and is otherwise kept closed; a range whose lines are no longer shown
    // goes there too; a range that resolves may take every type again. Then the caret's command states are set and the host hears of the change
    // (xvlRangeStatusChanged 2, 2 in range selection, else 1, 2). 1; 0 when memory ran out.
    [[nodiscard]] int UpdateAfterEdit(const CRangeUnit* edited);
    // The re-derivation of UpdateAfterEdit alone, also while updates are held: every listed
    // range from its mark, those lost or hidden to the saved list. 1; 0 when memory ran out.
    [[nodiscard]] int UpdateFromMarks(const CRangeUnit* edited);
    // The update state (the IRanges Lump word): while it is not 0, UpdateAfterEdit does nothing.
    // 1 and 4 hold the updates, 2 holds them for a lump of edits (whose lines are redrawn as each
    // edit is made).
    static constexpr int16_t kUpdatesHeld = 1;
    static constexpr int16_t kUpdatesLumped = 2;
    static constexpr int16_t kUpdatesHeldQuietly = 4;
    int16_t GetUpdateState() const { return updateState_; }
    void SetUpdateState(int16_t state) { updateState_ = state; }
    // IRanges Lump put: 1, 2 and 4 become the state; 0 ends a hold of 1 or 2 with the update it
    // held back (UpdateAfterEdit for every range) and a hold of 4 without one; any other value,
    // or 0 without a hold, changes nothing.
    void PutUpdateState(int16_t value);
    // IRanges Add of a host: a range of the type (0-4, 6, 7) over the characters [start, end) of
    // a text, finished and admitted with merging. 1 when listed; 0 for a bad type, a span that
    // is empty or outside the text, or a refusal.
    [[nodiscard]] int32_t AddSpan(uint16_t textId, int32_t start, int32_t end, int32_t type);

    // Appends to the list or the pending list; false (the unit released) when the list cannot
    // grow.
    bool Append(std::unique_ptr<CRangeUnit> unit);
    bool AppendPending(std::unique_ptr<CRangeUnit> unit);
    // Takes every pending range off the pending list at once, first pending first.
    std::vector<std::unique_ptr<CRangeUnit>> TakeAllPending() { return std::exchange(pending_, {}); }
    // Empties the pending list; true when it held a range.
    bool ClearPending();
    // Releases the saved list, then moves every listed range, last first, to the saved list;
    // true when the list held a range.
    bool MoveAllToSaved();
    // Moves the last listed range to the saved list; true when there was one.
    bool MoveLastToSaved();
    // Releases every range of the saved list.
    void ReleaseSaved() { saved_.clear(); }
    // Releases every range of the three lists (the document they lie in is going).
    void ReleaseAll() {
        list_.clear();
        saved_.clear();
        pending_.clear();
    }

    // ---- Range list operations (range_list_ops.cpp) ----
    // IRanges Revive: only with an empty list, the saved list's ranges, last saved first, come
    // back onto the list re-derived from their marks, all or none: a box range or one that no
    // longer resolves among them, or a list that cannot grow, releases the saved list (0). 1 when
    // they all came back (the caret's command states then set).
    [[nodiscard]] int32_t Revive();
    // Takes the last listed range off the list (nothing else changes); null when it is empty.
    std::unique_ptr<CRangeUnit> TakeLast();
    // How many ranges pass the executability test (CRangeUnit::IsExecutable): the listed ones
    // or, without listed, the pending ones.
    int32_t CountExecutable(bool listed) const;
    // Keeps the listed ranges that are open and re-derive from their marks; the others go to the
    // saved list. 1 when any stayed; lastStays tells whether the range that was last stayed (it
    // is then still the last).
    [[nodiscard]] int32_t KeepResolvedRanges(bool& lastStays);
    // Hides the highlight of every listed range.
    void HideHighlights();

    // IRanges Release: drops selections by kind (kReleasePending, kReleasePendingOnly, any other) and
    // places the caret again where it stands; always true.
    bool Release(int32_t kind);
    // Takes one listed range off the list and lets it go (its mark and highlight with it): false
    // when it is not listed.
    bool ReleaseUnit(const CRangeUnit* unit);

    // 1 when the caret's open range or a listed range holds the point of a page.
    [[nodiscard]] int HitTestPoint(int32_t page, CALayoutPoint point);

    // ---- Command points (ICursor PointFix; range_command_points.cpp) ----
    // The next field command of the edit root runs once at each point instead of at the caret.
    // Appends a copy of the position; false when the list cannot grow.
    [[nodiscard]] bool AddCommandPoint(const CTextPos& position);
    int32_t GetCommandPointCount() const { return static_cast<int32_t>(commandPoints_.size()); }
    // Hands the points over in the order they were fixed, emptying the list.
    std::vector<CTextPos> TakeCommandPoints();

private:
    // Moves the listed range at an index to the saved list (its highlight dropped, its mark kept).
    void MoveToSaved(size_t index);
    // Whether the units are one text's open, non-box ranges in one order, disjoint, and clear of
    // every listed range of that text.
    bool AreOrderedAndClear(const std::vector<std::unique_ptr<CRangeUnit>>& units) const;

    CEditPublic& root_;
    int16_t updateState_ = 0;
    // The update that ends a hold is running (the ranges then re-derive in full).
    bool endingHold_ = false;
    std::vector<std::unique_ptr<CRangeUnit>> list_;
    std::vector<std::unique_ptr<CRangeUnit>> saved_;
    std::vector<std::unique_ptr<CRangeUnit>> pending_;
    std::vector<CTextPos> commandPoints_;
};

}  // namespace vlk
