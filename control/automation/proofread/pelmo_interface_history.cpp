// The history of the paragraphs handed to the proofreading engine: recording, stepping back to a
// logical start, and following the edits of the texts.

#include <algorithm>
#include <memory>
#include <vector>

#include "control/automation/proofread/pelmo_targets.h"

namespace vlk {

namespace {

// Keeps snapshots of proofread paragraphs in order, oldest first, with current_ as an index into
// them or -1 for none. Append and RemoveAt keep that index pointing at the same entry while the
// list grows or shrinks, and can journal the change. The Find methods move the index back to a
// logical start; TrimToCurrent then removes the entries from there on and rewinds the walk's
// targets to match. The On... handlers shift the stored ranges when a text is edited, and ranges
// that collapse leave through RemoveIf and so through RemoveAt.
bool Holds(const CPelmoTarget& target, int32_t pos) { return pos >= target.start && pos <= target.end; }

// Deletes the targets of the text from the list.
void CutOut(CPelmoTargetList& list, uint16_t textId) {
    std::vector<std::unique_ptr<CPelmoTarget>>& targets = list.Targets();
    const auto gone = [textId](const auto& target) { return target->textId == textId; };
    // The current pointer is cleared before the erase, while the target it is compared through
    // still exists; afterwards it would dangle.
    if (list.GetCurrent() != nullptr && gone(list.GetCurrent())) list.SetCurrent(nullptr);
    targets.erase(std::remove_if(targets.begin(), targets.end(), gone), targets.end());
}

}  // namespace

void CPelmoHistoryEntry::Capture(const CPelmoParagraph& paragraph) {
    flags = paragraph.GetConnection();
    range = paragraph.GetRange();
    nesting = paragraph.GetNesting();
    hyphenChanged = paragraph.GetHyphenChanged();
}

// Reset has to come first, because it wipes the connection, nesting and range that Restore then
// fills in. Text and map stay empty: an entry holds the paragraph's bounds, not its characters.
void CPelmoHistoryEntry::RestoreInto(CPelmoParagraph& paragraph) const {
    paragraph.Reset(true);
    paragraph.Restore(flags, range, nesting, hyphenChanged);
}

void CPelmoHistory::Append(std::unique_ptr<CPelmoHistoryEntry> entry, bool journal) {
    // The current entry is counted from the newest: while the newest (or nothing) is current, the
    // new entry becomes the current one.
    const bool newestCurrent = current_ < 0 || current_ == GetCount() - 1;
    entries_.push_back(std::move(entry));
    if (newestCurrent) current_ = GetCount() - 1;
    // Journaled after the push, so that the index passed on already belongs to the new entry.
    if (journal) Journal(GetCount() - 1, kOpAppend, nullptr);
}

// Hands the entry to the caller, or null when the index is out of range. Removing the current
// entry leaves none current; removing an older one moves the index down, so with current_ 3 and
// entry 1 removed, current_ becomes 2.
std::unique_ptr<CPelmoHistoryEntry> CPelmoHistory::RemoveAt(int32_t index, bool journal) {
    if (index < 0 || index >= GetCount()) return nullptr;
    // Must precede the move below, which leaves a null pointer in the slot.
    if (journal) Journal(index, kOpRemove, entries_[static_cast<size_t>(index)].get());
    auto taken = std::move(entries_[static_cast<size_t>(index)]);
    entries_.erase(entries_.begin() + index);
    if (current_ == index) {
        current_ = -1;
    } else if (current_ > index) {
        --current_;
    }
    return taken;
}

std::unique_ptr<CPelmoHistoryEntry> CPelmoHistory::TakeSpare() {
    if (spares_.empty()) return nullptr;
    auto spare = std::move(spares_.front());
    spares_.erase(spares_.begin());
    return spare;
}

// n counts back from the newest entry, while the journal takes an index from the oldest: with 5
// entries, n = 1 is index 3.
bool CPelmoHistory::MarkLogicalStart(int32_t n) {
    CPelmoHistoryEntry* entry = FromNewest(n);
    if (entry == nullptr) return false;
    entry->logicalStart = true;
    Journal(GetCount() - 1 - n, kOpLogicalStart, entry);
    return true;
}

bool CPelmoHistory::FindLogicalStart() {
    if (entries_.empty()) return false;
    // Without a valid current entry the search begins at the newest. It stops at index 0 even if
    // that entry carries no mark, so a non-empty history always yields a start.
    int32_t index = current_ >= 0 && current_ < GetCount() ? current_ : GetCount() - 1;
    while (index > 0 && !entries_[static_cast<size_t>(index)]->logicalStart) --index;
    current_ = index;
    return true;
}

// Goes from newest to oldest, so where ranges overlap or touch the latest entry wins; both bounds
// count as inside. On a hit the logical start at or before that entry becomes current, and without
// one current_ stays as it was.
bool CPelmoHistory::FindEntry(uint16_t textId, int32_t pos) {
    for (int32_t index = GetCount() - 1; index >= 0; --index) {
        const CPelmoTextRange& range = entries_[static_cast<size_t>(index)]->range;
        if (range.textId != textId || pos < range.start || pos > range.end) continue;
        while (index > 0 && !entries_[static_cast<size_t>(index)]->logicalStart) --index;
        current_ = index;
        return true;
    }
    return false;
}

// Works from the newest entry back to the current one, so a target covered by several entries ends
// up with the position and nesting of the oldest of them, which is where the walk resumes.
void CPelmoHistory::TrimToCurrent(CPelmoTargetList* targets) {
    if (current_ < 0 || current_ >= GetCount()) return;
    // Kept aside because RemoveAt sets current_ to -1 once the current entry itself goes.
    const int32_t first = current_;
    CPelmoTarget* last = nullptr;
    uint16_t lastText = 0;
    for (int32_t index = GetCount() - 1; index >= first; --index) {
        const std::unique_ptr<CPelmoHistoryEntry> entry = RemoveAt(index, true);
        if (targets == nullptr || entry == nullptr) continue;
        const CPelmoTextRange& range = entry->range;
        CPelmoTarget* target = last;
        // The target of the previous round is used again while it still covers the entry, which
        // saves a search.
        if (target == nullptr || range.textId != lastText || !Holds(*target, range.start)) {
            target = targets->Find(range.textId, range.start);
            // Stepping back out of a layout box: its target goes, the walk makes it again.
            if (target != nullptr && last != nullptr && target->nested != nullptr) CutOut(*target->nested, lastText);
        }
        if (target == nullptr) continue;
        // An entry may begin before its target does; the walk must not resume ahead of the
        // target's own start.
        target->current = std::max(range.start, target->start);
        target->nesting = entry->nesting;
        target->finished = false;
        // Also replaces a pointer that CutOut may have just invalidated, since the former target
        // can live in the nested list.
        last = target;
        lastText = range.textId;
    }
    // The newest entry left becomes current, or -1 if the history is now empty.
    current_ = GetCount() - 1;
    if (last != nullptr) {
        last->DropFinishedNested();
        targets->SetCurrent(last);
    }
}

// Drops the finished targets at the head of the nested list, up to the first unfinished one;
// finished targets behind that one stay. If the list is empty or starts unfinished, nothing
// changes, the nested current target included.
void CPelmoTarget::DropFinishedNested() {
    if (nested == nullptr) return;
    std::vector<std::unique_ptr<CPelmoTarget>>& list = nested->Targets();
    const auto unfinished = std::find_if(list.begin(), list.end(), [](const auto& target) { return !target->IsFinished(); });
    if (unfinished == list.begin()) return;
    list.erase(list.begin(), unfinished);
    nested->SetCurrent(nullptr);
}

template <class DropFn>
void CPelmoHistory::RemoveIf(DropFn drop) {
    // The index advances only past a kept entry, because a removal slides the next one into the
    // same place.
    for (int32_t i = 0; i < GetCount();) {
        if (drop(*entries_[static_cast<size_t>(i)])) {
            static_cast<void>(RemoveAt(i, true));
        } else {
            ++i;
        }
    }
}

// Bit 1 of behaviour makes a start move with text inserted right at it, bit 2 does so for an end.
// Inserting 3 units at 10 turns 10..20 into 13..23 with bit 1, but into 10..23 without it or when
// the entry is fresh. Inserting at 20 gives 10..23 with bit 2 and changes nothing otherwise. Fresh
// lasts for one insertion into the text, wherever it falls.
void CPelmoHistory::OnInsert(uint16_t storeId, int32_t pos, int32_t n, uint32_t behaviour) {
    const bool startSticks = (behaviour & 1u) != 0;
    const bool endSticks = (behaviour & 2u) != 0;
    for (const auto& entry : entries_) {
        CPelmoTextRange& range = entry->range;
        if (range.textId != storeId) continue;
        const bool startMoves = range.end >= range.start && (pos < range.start || (startSticks && pos == range.start && !entry->fresh));
        const bool endMoves = pos < range.end || (endSticks && pos == range.end) || range.end < range.start;
        if (startMoves) range.start += n;
        if (endMoves) range.end += n;
        entry->fresh = false;
    }
}

void CPelmoHistory::OnDelete(uint16_t storeId, int32_t pos, int32_t n) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        CPelmoTextRange& range = entries_[static_cast<size_t>(i)]->range;
        if (range.textId != storeId) continue;
        // Its undo marks the entry fresh: the text put back at its start stays inside it.
        if (pos == range.start) Journal(i, kOpFresh, nullptr);
        // A deletion from before the entry to past its end leaves it empty (start > end).
        const int32_t endCut = std::clamp(range.end - pos, 0, n);
        // Each bound moves back by the number of deleted units that lay before it. Deleting 5
        // units at 8 from 10..20 cuts the end by 5 and the start by 2, giving 8..15.
        const int32_t startCut = std::clamp(range.start - pos, 0, n);
        range.end -= endCut;
        range.start -= startCut;
        if (range.start > range.end + 1) range.start = range.end + 1;
    }
    RemoveIf([storeId](const CPelmoHistoryEntry& entry) {
        return entry.range.textId == storeId && entry.range.start > entry.range.end;
    });
}

// Boundaries at or behind the replaced span shift by the difference in length, those inside it
// fall back to pos. With 4 units at 10 replaced by 6, 14 becomes 16 and 12 becomes 10. An entry
// 11..13 collapses to 10..10 and is removed.
void CPelmoHistory::OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) {
    const auto follow = [pos, nOld, nNew](int32_t& boundary) {
        if (boundary >= pos + nOld) {
            boundary += nNew - nOld;
        } else if (pos < boundary) {
            boundary = pos;
        }
    };
    for (const auto& entry : entries_) {
        if (entry->range.textId != storeId) continue;
        follow(entry->range.end);
        follow(entry->range.start);
    }
    RemoveIf([storeId](const CPelmoHistoryEntry& entry) {
        return entry.range.textId == storeId && entry.range.start >= entry.range.end;
    });
}

// The entries move along with a text that is appended to another one, at the given offset there.
// An end of -1 is no position and must not be shifted.
void CPelmoHistory::OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) {
    for (const auto& entry : entries_) {
        CPelmoTextRange& range = entry->range;
        if (range.textId != oldStoreId) continue;
        range.textId = newStoreId;
        range.start += offset;
        if (range.end != -1) range.end += offset;
    }
}

void CPelmoHistory::ResetStore(uint16_t storeId) {
    RemoveIf([storeId](const CPelmoHistoryEntry& entry) { return entry.range.textId == storeId; });
}

}  // namespace vlk
