#pragma once
// The document's notes (comments): a field of kind 25 carries a note's id, and the table holds
// per id the annotator, the date and time of the last change, the size of the comment window and
// the comment text (at most 500 units). It reads and writes the stream "Note" in its native form
// (slots as little-endian bytes inside big-endian framing, ending with a 32-bit 0) and in the
// 8-bit form of file version 5 (code page 932, line breaks as 0xFE 0x41), and pastes notes from
// a copy under new ids.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/links/link_chain_journal.h"
#include "platform/storage/storage.h"

namespace vlk {

struct Note {
    static constexpr size_t kMaxAnnotator = 64;
    static constexpr size_t kMaxText = 500;

    std::u16string annotator;
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t weekday = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    std::u16string text;

    bool operator==(const Note&) const = default;
};

class CNoteTable : public ILinkChainOwner {
public:
    static constexpr char kStreamName[] = "Note";
    // Ids a note may have: 0 .. kMaxId.
    static constexpr int32_t kMaxId = 32765;

    CNoteTable() = default;
    CNoteTable(const CNoteTable&) = delete;
    CNoteTable& operator=(const CNoteTable&) = delete;

    [[nodiscard]] int32_t Init(CVireonControl* control);
    CVireonControl* GetControl() const { return control_; }

    // ---- undo ----
    // Journals each note as it was before a change into the document's link-table journal
    // (null: nothing is journaled).
    void BindUndo(CLinkTableJournal* journal) { noteJournal_.Bind(journal, this); }
    // The notes keep no chain state: their changes are journaled as snapshots.
    // A note comes back as it was, or goes when it was not there.
    [[nodiscard]] bool ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) override;

    // No notes.
    void Clear() { notes_.clear(); }

    // A new note stamped now: its id, -1 when no id is free, -4 when the id would pass kMaxId.
    int32_t AddNote(std::u16string_view annotator);
    int32_t RemoveNote(int32_t id);
    // The field of a note went: 0 when the note was freed, -1 otherwise.
    int32_t FreeForDeletedField(int32_t id) { return RemoveNote(id) == 1 ? 0 : -1; }
    // Stamps the note now and keeps the first 500 units of text: 1, 0 for a missing note.
    int32_t SetText(int32_t id, std::u16string_view text);
    int32_t SetAnnotator(int32_t id, std::u16string_view name);
    int32_t SetWindowSize(int32_t id, uint32_t width, uint32_t height);
    const Note* Find(int32_t id) const;
    size_t Count() const { return notes_.size(); }
    const std::map<int32_t, Note>& Notes() const { return notes_; }

    // ---- Persistence ----
    // "Note" in the native form, or the 8-bit form when `eightBit`; removed when there are no
    // notes. 1, -1, -3, -7.
    [[nodiscard]] int32_t Save(plat::IStorage* storage, bool eightBit) const;
    // Reads "Note" in the form its version words name (2, 2; 2, 1; 1, 1 the 8-bit form) in place
    // of the notes held: 1, -21, -2, -7.
    [[nodiscard]] int32_t Load(plat::IStream* stream);
    [[nodiscard]] int32_t LoadBytes(std::span<const uint8_t> bytes);
    std::vector<uint8_t> NativeBytes() const { return NativeBytesOf(notes_); }
    std::vector<uint8_t> EightBitBytes() const { return EightBitBytesOf(notes_); }

    // ---- Record streams ----
    // All notes as the comment record block of the record streams: u16 0, the count, a
    // directory of {1-based id, record length} and per note its text block and text in code
    // page 932 (little-endian).
    std::vector<uint8_t> RecordBlock() const;
    // Reads a comment record block in place of the notes held; each note has no annotator and
    // no date. 1, -2 bad data, -7.
    [[nodiscard]] int32_t ReadRecordBlock(std::span<const uint8_t> bytes);

    // ---- Copy and paste ----
    // The ids whose notes a copy takes.
    void CollectForCopy(int32_t id) { collected_.push_back(id); }
    // Forgets what a copy that was not saved collected.
    void ClearCollected() { collected_.clear(); }
    [[nodiscard]] int32_t SaveForCopy(plat::IStorage* storage, int32_t fileVersion);
    // Reads a copy's notes under new ids: 1, -21, -2, -7.
    [[nodiscard]] int32_t ReadPastedBytes(std::span<const uint8_t> bytes);
    // The new id of a pasted note; -1 when it was not pasted.
    int32_t PastedId(int32_t oldId) const;

    static std::vector<uint8_t> NativeBytesOf(const std::map<int32_t, Note>& notes);
    static std::vector<uint8_t> EightBitBytesOf(const std::map<int32_t, Note>& notes);
    // Parses either form: 1, -21, -2.
    static int32_t ParseBytes(std::span<const uint8_t> bytes, std::map<int32_t, Note>& out);

private:
    void Stamp(Note& note) const;
    // Journals the note of `id` as it is, or that it is absent.
    void JournalNote(int32_t id);

    CVireonControl* control_ = nullptr;
    CLinkChainJournal noteJournal_;
    std::map<int32_t, Note> notes_;
    std::vector<int32_t> collected_;
    std::vector<std::pair<int32_t, int32_t>> pastedIds_;
};

}  // namespace vlk
