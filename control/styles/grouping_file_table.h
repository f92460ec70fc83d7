#pragma once
// The grouping file-name table: files that the document refers to by a 16-bit id (fields of
// kind 34, records of the record streams), kept as a tree under the root entry 0 with a
// reference count per entry. Files are held by their path text. The table is saved as the
// stream "GroupingFileName", journals its additions (29) and removals (28) for undo, and takes
// part in copy and paste: the entries a copy marks travel in the transfer storage, and a paste
// merges them as pending entries that the pasted fields confirm.
//
// Stream (big-endian): "Chld" "V.01", then per entry but the root {id (2), path (32-bit unit
// count, units), flags (2)}, then the end id 0xFFFF.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "control/textstore/id_map.h"

namespace plat {
class IStorage;
class IStream;
}  // namespace plat

namespace vlk {

struct CGroupingFileEntry {
    std::u16string path;         // the file; empty for the root
    uint16_t parentId = 0xFFFF;  // 0xFFFF for the root, 0 directly under it
    uint16_t sourceId = 0;       // the id a pasted entry had in its source document
    uint16_t flags = 0;
    uint16_t referenceCount = 0;  // entries whose parent it is
};

class CGroupingFileTable final : public IUndoReplayHandler {
public:
    static constexpr uint16_t kRootId = 0;
    static constexpr uint16_t kEndId = 0xFFFF;
    // Flag bits: marked for a copy (on a pasted entry: confirmed by a pasted field); pasted and
    // not yet confirmed.
    static constexpr uint16_t kCopyMark = 1u << 12;
    static constexpr uint16_t kPastedMark = 1u << 13;
    // A path longer than this is bad data in a stream and refused when added.
    static constexpr uint32_t kMaxPathUnits = 4096;
    static constexpr char kStreamName[] = "GroupingFileName";
    // The fields that name a file of the table: their first data unit is its id.
    static constexpr uint16_t kFieldKind = 34;

    // A new table with its root entry, registered with the document's journal. Raises a
    // class-library exception for a null document and when the root cannot be entered.
    [[nodiscard]] static std::unique_ptr<CGroupingFileTable> Create(CVireonControl* document);
    ~CGroupingFileTable();
    CGroupingFileTable(const CGroupingFileTable&) = delete;
    CGroupingFileTable& operator=(const CGroupingFileTable&) = delete;

    CVireonControl* GetDocument() const { return document_; }
    uint32_t GetCount() const { return entries_.GetCount(); }
    // The document's own file: no entry may name it.
    void SetDocumentPath(std::u16string path) { documentPath_ = std::move(path); }

    // Adds a file under parentId with the lowest free id (with checkNew only when no entry and
    // not the document names it): 1 with the id, else 0.
    [[nodiscard]] int32_t AddFile(std::u16string_view path, uint16_t parentId, uint16_t& outId, bool checkNew);
    // The same under the given id (0 when it is taken), without the check.
    [[nodiscard]] int32_t AddFileWithId(std::u16string_view path, uint16_t parentId, uint16_t id);
    // Removes an entry without children: 1, else 0.
    [[nodiscard]] int32_t RemoveFile(uint16_t id);
    // 1 when no entry but the root and not the document's own file is path.
    [[nodiscard]] int32_t IsNewReference(std::u16string_view path) const;
    // The entry's path, and its file-name part; false for the root or an id not in the table.
    [[nodiscard]] bool GetPathText(uint16_t id, std::u16string& out) const;
    [[nodiscard]] bool GetFileName(uint16_t id, std::u16string& out) const;
    const CGroupingFileEntry* Find(uint16_t id) const;

    // 1 without writing when only the root is held; -1 when the stream cannot be made; -3 on a
    // write failure.
    [[nodiscard]] int32_t Save(plat::IStorage* storage);
    // Leaves the root alone, reset.
    void Clear();
    // Replaces the entries by the stream's: 1; -2 bad or short data, -21 a wrong header, -7 when
    // an entry cannot be added. The entries read before a failure stay.
    [[nodiscard]] int32_t Load(plat::IStream* stream);

    // Copy: marks an entry (1, or 0 when absent or marked already), clears every mark, and
    // writes the marked entries into a transfer storage (no marked entry: the stream is taken
    // out; 1, -1, -3).
    [[nodiscard]] int32_t MarkForCopy(uint16_t id);
    void ClearCopyMarks();
    [[nodiscard]] int32_t SaveForCopy(plat::IStorage* storage);
    // Paste: the stream's entries join under parentId as pending entries (a path already held
    // is dropped): 1; 0 for an unknown parent; -2, -21, -7 as Load.
    [[nodiscard]] int32_t PasteFrom(uint16_t parentId, plat::IStream* stream);
    // The pending entry that had sourceId, marked as confirmed; false when none.
    [[nodiscard]] bool FindPasted(uint16_t sourceId, uint16_t& outId);
    // The entry that held the file of the pasted sourceId already, so that the paste dropped it;
    // false when none (until FinishPaste).
    [[nodiscard]] bool FindHeldForPaste(uint16_t sourceId, uint16_t& outId);
    // commit: unconfirmed pending entries go, confirmed ones stay and are journaled as added;
    // else every pending entry goes. Entries that were not pasted are left alone.
    void FinishPaste(bool commit);

    // Undo: 28 re-adds a removed entry under its id and parent, 29 removes an added one.
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;

private:
    explicit CGroupingFileTable(CVireonControl* document) : document_(document) {}

    [[nodiscard]] int32_t Insert(std::u16string_view path, uint16_t parentId, int32_t id, uint16_t& outId);
    // Takes the entry out of the map and its parent's count; with journal a record 28 first.
    void Erase(uint16_t id, bool journal);
    void Journal(uint32_t code, uint16_t id, uint16_t parentId, std::u16string_view path);
    // Reads the header and the entries up to the end id; each goes to take(id, path, flags).
    template <class Take>
    [[nodiscard]] int32_t ReadEntries(plat::IStream* stream, Take take);
    [[nodiscard]] int32_t WriteEntries(plat::IStorage* storage, uint16_t requiredFlags);

    CVireonControl* document_;
    CIdMap<CGroupingFileEntry> entries_;
    std::u16string documentPath_;
    // Of the paste under way: the source ids of dropped entries and the ids holding their files.
    std::unordered_map<uint16_t, uint16_t> heldForPaste_;
    bool registered_ = false;
};

}  // namespace vlk
