#pragma once
// What the proofreading engine sees of the document: the targets (stretches of text walked one
// paragraph at a time) and the history of the paragraphs handed out, which follows the edits of
// the texts so that the engine can step back to a recorded paragraph.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/textstore/proof_item_list.h"

namespace vlk {

class CUndoJournal;

// The area of a text: 0 body, 1 footnote area, 2 header or footer, 3 layout box (word 0 its
// frame id); a header or footer keeps its layout key in words 1 and 2.
struct CPelmoArea {
    static constexpr int32_t kBody = 0;
    static constexpr int32_t kFootnotes = 1;
    static constexpr int32_t kHeaderFooter = 2;
    static constexpr int32_t kLayoutBox = 3;
    int32_t kind = kBody;
    int32_t words[3] = {0, 0, 0};
};

class CPelmoTargetList;

// One stretch of text to be walked: a whole text [0, its length].
struct CPelmoTarget {
    // How the walk gives the characters: as they are, each as one ideographic space, or not at all.
    static constexpr int32_t kAsIs = 0;
    static constexpr int32_t kAsSpaces = 1;
    static constexpr int32_t kLeftOut = 2;

    CPelmoArea area;
    uint16_t textId = 0;
    int32_t start = -1;
    int32_t end = -1;
    int32_t current = -1;
    int32_t nesting = -1;
    std::unique_ptr<CPelmoTargetList> nested;  // the layout boxes met in this target's text
    bool finished = false;
    int32_t contentState = kAsIs;
    uint16_t marker = 0;  // bit 0 while the walk is inside a document-information field

    bool IsFinished() const { return finished || current >= end; }
    // Deletes the nested targets ahead of the first unfinished one.
    void DropFinishedNested();
};

class CPelmoTargetList {
public:
    CPelmoTargetList() = default;
    CPelmoTargetList(const CPelmoTargetList&) = delete;
    CPelmoTargetList& operator=(const CPelmoTargetList&) = delete;

    std::vector<std::unique_ptr<CPelmoTarget>>& Targets() { return targets_; }
    const std::vector<std::unique_ptr<CPelmoTarget>>& Targets() const { return targets_; }
    CPelmoTarget* GetCurrent() const { return current_; }
    void SetCurrent(CPelmoTarget* target) { current_ = target; }
    void Clear() {
        targets_.clear();
        current_ = nullptr;
    }

    // The first unfinished target, a target's nested targets searched before it; null none.
    CPelmoTarget* NextUnfinished() const;
    CPelmoTarget* NextUnfinishedAsCurrent() {
        current_ = NextUnfinished();
        return current_;
    }
    bool IsAllFinished() const { return NextUnfinished() == nullptr; }
    // The first target of the text whose start..end holds pos (-1: any), nested lists searched
    // after a target that does not match.
    CPelmoTarget* Find(uint16_t textId, int32_t pos) const;

private:
    std::vector<std::unique_ptr<CPelmoTarget>> targets_;
    CPelmoTarget* current_ = nullptr;
};

// One paragraph handed out.
struct CPelmoHistoryEntry {
    uint32_t flags = 0;  // the paragraph's Connection when it was recorded
    CPelmoTextRange range;
    int32_t nesting = 0;
    bool hyphenChanged = false;
    bool logicalStart = false;
    bool fresh = false;  // an insertion at its start leaves the start where it is

    void Capture(const CPelmoParagraph& paragraph);
    void RestoreInto(CPelmoParagraph& paragraph) const;
};

// The paragraphs handed out, oldest first, with the current one; the range table tells it of
// every edit of the texts so that the entries keep their text in place. Its changes go to the
// undo journal (code 77) when it has one, so that an undo of an edit or of a step of the engine
// brings the entries back. The spare entries are those an undo of a recorded paragraph took
// out: the next recorded paragraphs reuse them, unjournaled, so that a redo finds them again.
class CPelmoHistory final : public IProofItemList {
public:
    // The operations of a journal record.
    static constexpr int32_t kOpAppend = 0;
    static constexpr int32_t kOpRemove = 1;
    static constexpr int32_t kOpLogicalStart = 4;
    static constexpr int32_t kOpFresh = 5;

    CPelmoHistory() = default;
    CPelmoHistory(const CPelmoHistory&) = delete;
    CPelmoHistory& operator=(const CPelmoHistory&) = delete;
    ~CPelmoHistory() = default;

    // The journal the changes go to; null records nothing.
    void SetJournal(CUndoJournal* journal) { journal_ = journal; }

    int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
    CPelmoHistoryEntry* GetEntry(int32_t index) const {
        return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].get() : nullptr;
    }
    // The array index of the current entry; -1 none.
    int32_t GetCurrentIndex() const { return current_; }
    CPelmoHistoryEntry* GetCurrent() const { return GetEntry(current_); }
    void SetCurrentIndex(int32_t index) { current_ = index; }
    CPelmoHistoryEntry* GetNewest() const { return GetEntry(GetCount() - 1); }
    // The entry n places before the newest; null outside the history.
    CPelmoHistoryEntry* FromNewest(int32_t n) const { return n < 0 ? nullptr : GetEntry(GetCount() - 1 - n); }

    void Append(std::unique_ptr<CPelmoHistoryEntry> entry, bool journal);
    std::unique_ptr<CPelmoHistoryEntry> RemoveAt(int32_t index, bool journal);
    void Clear() {
        entries_.clear();
        spares_.clear();
        current_ = -1;
    }
    bool HasSpares() const { return !spares_.empty(); }
    int32_t GetSpareCount() const { return static_cast<int32_t>(spares_.size()); }
    // The oldest spare entry, taken out of the spare list; null when there is none.
    std::unique_ptr<CPelmoHistoryEntry> TakeSpare();
    // The entry n places before the newest becomes a logical start (journaled); false outside
    // the history.
    bool MarkLogicalStart(int32_t n);
    // From the current entry back to the nearest logical start, or to the oldest entry, which
    // becomes current; false on an empty history.
    bool FindLogicalStart();
    // From the newest entry backwards, the first of the text whose start..end holds pos becomes
    // current, and then the nearest older-or-same entry marked as a logical start (or the oldest);
    // false when no entry holds pos.
    bool FindEntry(uint16_t textId, int32_t pos);
    // Drops the current entry and every newer one, newest first, each journaled, and rewinds the
    // targets (when given) to the start of the current entry: the target that holds each dropped
    // entry's start goes back to it with the entry's nesting word, a layout box left behind is
    // cut out of its parent, and the last target handled becomes the list's current target.
    // Afterwards the newest entry left is current.
    void TrimToCurrent(CPelmoTargetList* targets);
    // Takes back a change recorded under code 77 from the record's bytes; false for a damaged
    // record.
    [[nodiscard]] bool Replay(std::span<const uint8_t> bytes);

    // ---- IProofItemList (the range table's edit notifications) ----
    void OnInsert(uint16_t storeId, int32_t pos, int32_t n, uint32_t behaviour) override;
    void OnDelete(uint16_t storeId, int32_t pos, int32_t n) override;
    void OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) override;
    void OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) override;
    void ResetStore(uint16_t storeId) override;

private:
    // Removes (journaled) the entries for which drop(entry) answers true, keeping the current
    // index on the entry it named (or -1 when that one went).
    template <class DropFn>
    void RemoveIf(DropFn drop);
    void Journal(int32_t index, int32_t operation, const CPelmoHistoryEntry* entry);

    std::vector<std::unique_ptr<CPelmoHistoryEntry>> entries_;
    std::vector<std::unique_ptr<CPelmoHistoryEntry>> spares_;
    int32_t current_ = -1;
    CUndoJournal* journal_ = nullptr;
};

}  // namespace vlk
