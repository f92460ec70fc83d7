// The history of the paragraphs handed to the proofreading engine: recording, stepping back to a
// logical start, and following the edits of the texts.

#include <algorithm>

#include "control/automation/proofread/pelmo_targets.h"

namespace vlk {

void CPelmoHistoryEntry::Capture(const CPelmoParagraph& paragraph) {
    flags = paragraph.GetConnection();
    range = paragraph.GetRange();
    nesting = paragraph.GetNesting();
    hyphenChanged = paragraph.GetHyphenChanged();
}

void CPelmoHistoryEntry::RestoreInto(CPelmoParagraph& paragraph) const {
    paragraph.Reset(true);
    paragraph.Restore(flags, range, nesting, hyphenChanged);
}

void CPelmoHistory::Append(std::unique_ptr<CPelmoHistoryEntry> entry) { entries_.push_back(std::move(entry)); }

std::unique_ptr<CPelmoHistoryEntry> CPelmoHistory::RemoveAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    auto taken = std::move(entries_[static_cast<size_t>(index)]);
    entries_.erase(entries_.begin() + index);
    if (current_ == index) {
        current_ = -1;
    } else if (current_ > index) {
        --current_;
    }
    return taken;
}

bool CPelmoHistory::FindLogicalStart() {
    if (entries_.empty()) return false;
    int32_t index = current_ >= 0 && current_ < GetCount() ? current_ : GetCount() - 1;
    while (index > 0 && !entries_[static_cast<size_t>(index)]->logicalStart) --index;
    current_ = index;
    return true;
}

void CPelmoHistory::TrimToCurrent() {
    if (current_ < 0 || current_ >= GetCount()) return;
    entries_.erase(entries_.begin() + current_, entries_.end());
    current_ = -1;
}

template <class DropFn>
void CPelmoHistory::RemoveIf(DropFn drop) {
    for (int32_t i = 0; i < GetCount();) {
        if (drop(*entries_[static_cast<size_t>(i)])) {
            static_cast<void>(RemoveAt(i));
        } else {
            ++i;
        }
    }
}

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
    for (const auto& entry : entries_) {
        CPelmoTextRange& range = entry->range;
        if (range.textId != storeId) continue;
        // A deletion from before the entry to past its end leaves it empty (start > end).
        const int32_t endCut = std::clamp(range.end - pos, 0, n);
        const int32_t startCut = std::clamp(range.start - pos, 0, n);
        range.end -= endCut;
        range.start -= startCut;
        if (range.start > range.end + 1) range.start = range.end + 1;
    }
    RemoveIf([storeId](const CPelmoHistoryEntry& entry) {
        return entry.range.textId == storeId && entry.range.start > entry.range.end;
    });
}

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
