/*
 * Keeps the paths of a document's grouping files as entries under 16-bit ids, each with a parent
 * entry and a count of references to it. A root entry, made by Create, is the topmost parent and
 * is left out of searches and streams. Adding and removing write undo records, which
 * ReplayUndoRecord turns back into the opposite call. A paste runs in steps: PasteFrom adds
 * pending entries, FindPasted and FindHeldForPaste claim those that are needed, and FinishPaste
 * keeps the claimed ones and drops the rest.
 */
#include "control/styles/grouping_file_table.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/fileio/storage_calls.h"
#include "control/styles/style_streams.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"
#include "platform/util/path_name.h"

namespace vlk {

namespace {

constexpr uint32_t kTag = 0x43686C64;      // "Chld"
constexpr uint32_t kVersion = 0x562E3031;  // "V.01"
// Two ids of 16 bits and a length of 32 bits: 2 + 2 + 4 bytes. ReplayUndoRecord reads the fields
// back in the same order.
constexpr uint32_t kJournalBodySize = 8;

// The journal body: entry id, parent id, path length in units, little-endian.
std::array<uint8_t, kJournalBodySize> JournalBody(uint16_t id, uint16_t parentId, uint32_t pathUnits) {
    std::array<uint8_t, kJournalBodySize> body{};
    plat::LittleEndianWriter out(body);
    out.Write(id);
    out.Write(parentId);
    out.Write(pathUnits);
    return body;
}

}  // namespace

std::unique_ptr<CGroupingFileTable> CGroupingFileTable::Create(CVireonControl* document) {
    if (document == nullptr) throw plat::CException();
    std::unique_ptr<CGroupingFileTable> table(new CGroupingFileTable(document));
    // The root has to exist before any file is added, because Insert refuses a parent that is not
    // in the table. It is released to the table only after the table has accepted it.
    auto root = std::make_unique<CGroupingFileEntry>();
    if (!table->entries_.AddWithId(kRootId, root.get())) throw plat::CMemoryException();
    root.release();
    // Without a journal, or if the registration is refused, registered_ does not become true and
    // Journal writes nothing.
    if (CUndoJournal* journal = document->GetUndoJournal()) {
        table->registered_ =
            journal->RegisterReplayHandler(undo_code::kGroupingFileRemoved, undo_code::kGroupingFileAdded, *table);
    }
    return table;
}

CGroupingFileTable::~CGroupingFileTable() {
    // The journal holds a reference to this table as its handler, so the registration has to end
    // before the table is gone.
    if (registered_) {
        if (CUndoJournal* journal = document_->GetUndoJournal()) journal->UnregisterReplayHandler(*this);
    }
    entries_.DeleteAllObjects();
}

const CGroupingFileEntry* CGroupingFileTable::Find(uint16_t id) const {
    CGroupingFileEntry* entry = nullptr;
    return entries_.Lookup(id, entry) ? entry : nullptr;
}

void CGroupingFileTable::Journal(uint32_t code, uint16_t id, uint16_t parentId, std::u16string_view path) {
    // Records that no handler takes back would end a replay as journal damage.
    CUndoJournal* journal = registered_ ? document_->GetUndoJournal() : nullptr;
    if (journal == nullptr) return;
    const auto units = static_cast<uint32_t>(path.size());
    // Undoing an add needs only the id, so the length is 0 there. A removal has to bring the path
    // back: 10 units are recorded as 20 bytes of data and a length of 10.
    const auto body = JournalBody(id, parentId, code == undo_code::kGroupingFileRemoved ? units : 0);
    // An undo step that cannot be recorded is the journal's failure, which it reports itself.
    if (code == undo_code::kGroupingFileRemoved) {
        // The path goes in before the record, because a replay takes the record body first and
        // then the path beneath it.
        static_cast<void>(journal->AddDataRecord(path.data(), units * sizeof(char16_t)));
    }
    static_cast<void>(journal->AddRecord(code, body.data(), kJournalBodySize));
}

// A negative id asks the table to choose one; any other value is used as it is. Nothing is
// journaled here: AddFile and AddFileWithId do that themselves, while Load does not and a paste
// waits until FinishPaste.
int32_t CGroupingFileTable::Insert(std::u16string_view path, uint16_t parentId, int32_t id, uint16_t& outId) {
    CGroupingFileEntry* parent = nullptr;
    if (path.empty() || path.size() > kMaxPathUnits || !entries_.Lookup(parentId, parent)) return 0;
    try {
        auto entry = std::make_unique<CGroupingFileEntry>();
        entry->path = std::u16string(path);
        entry->parentId = parentId;
        if (id < 0) {
            const int32_t added = entries_.AddNew(entry.get());
            if (added < 0) return 0;
            outId = static_cast<uint16_t>(added);
        } else {
            if (!entries_.AddWithId(static_cast<uint16_t>(id), entry.get())) return 0;
            outId = static_cast<uint16_t>(id);
        }
        entry.release();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The parent is counted up only after the entry is in the table, so a failed insert leaves its
    // count as it was. Erase takes the reference back.
    ++parent->referenceCount;
    return 1;
}

// With checkNew, a path that is already held or is the document's own is refused. Without it the
// same path may be entered twice under different ids.
int32_t CGroupingFileTable::AddFile(std::u16string_view path, uint16_t parentId, uint16_t& outId, bool checkNew) {
    if (checkNew && IsNewReference(path) == 0) return 0;
    if (Insert(path, parentId, -1, outId) == 0) return 0;
    Journal(undo_code::kGroupingFileAdded, outId, parentId, path);
    return 1;
}

// Brings a removed file back under its old id, so that whatever refers to the id fits again. The
// add is journaled even during a replay.
int32_t CGroupingFileTable::AddFileWithId(std::u16string_view path, uint16_t parentId, uint16_t id) {
    uint16_t added = 0;
    if (id == kRootId || entries_.Contains(id) || Insert(path, parentId, id, added) == 0) return 0;
    Journal(undo_code::kGroupingFileAdded, id, parentId, path);
    return 1;
}

void CGroupingFileTable::Erase(uint16_t id, bool journal) {
    CGroupingFileEntry* entry = nullptr;
    // The entry leaves the table first but is deleted last, since its parent id and its path are
    // still needed for the count and for the undo record.
    if (!entries_.Remove(id, entry)) return;
    CGroupingFileEntry* parent = nullptr;
    if (entries_.Lookup(entry->parentId, parent) && parent->referenceCount > 0) --parent->referenceCount;
    if (journal) Journal(undo_code::kGroupingFileRemoved, id, entry->parentId, entry->path);
    delete entry;
}

int32_t CGroupingFileTable::RemoveFile(uint16_t id) {
    const CGroupingFileEntry* entry = Find(id);
    // An entry with references left, such as those of its child entries, cannot be removed, so no
    // child loses its parent this way.
    if (id == kRootId || entry == nullptr || entry->referenceCount != 0) return 0;
    Erase(id, true);
    return 1;
}

int32_t CGroupingFileTable::IsNewReference(std::u16string_view path) const {
    if (!documentPath_.empty() && path == documentPath_) return 0;
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        uint16_t id = 0;
        const CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
        // Paths are compared unit by unit, so two spellings of one file that differ in case count
        // as different files.
        if (id != kRootId && entry->path == path) return 0;
    }
    return 1;
}

bool CGroupingFileTable::GetPathText(uint16_t id, std::u16string& out) const {
    const CGroupingFileEntry* entry = Find(id);
    if (id == kRootId || entry == nullptr) return false;
    out = entry->path;
    return true;
}

bool CGroupingFileTable::GetFileName(uint16_t id, std::u16string& out) const {
    std::u16string path;
    if (!GetPathText(id, path)) return false;
    const plat::PathNameBounds bounds = plat::FindPathNameBounds(path);
    out = path.substr(bounds.nameStart);
    return true;
}

// ---- streams ----

int32_t CGroupingFileTable::WriteEntries(plat::IStorage* storage, uint16_t requiredFlags) {
    plat::ComPtr<plat::IStream> stream;
    if (!CreateStyleStream(storage, kStreamName, stream)) return engine_result::kCannotCreate;
    try {
        CBufStreamWriter writer(stream.Get());
        writer.WriteU32(kTag).WriteU32(kVersion);
        for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
            uint16_t id = 0;
            const CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
            // An entry must have all the required flags. With 0 the test passes for each entry,
            // which is how Save writes the whole table, while SaveForCopy asks for kCopyMark.
            if (id == kRootId || (entry->flags & requiredFlags) != requiredFlags) continue;
            writer.WriteU16(id);
            writer.WriteCountedString(entry->path);
            writer.WriteU16(entry->flags);
        }
        // The stream holds no entry count, so this id tells ReadEntries where the list ends. The
        // parent ids are not stored either.
        writer.WriteU16(kEndId);
        writer.Detach();
    } catch (const plat::CException&) {
        return engine_result::kWriteFailed;
    }
    return engine_result::kOk;
}

int32_t CGroupingFileTable::Save(plat::IStorage* storage) {
    // A count of 1 is the root alone, and then no stream is created.
    if (entries_.GetCount() <= 1) return engine_result::kOk;
    return WriteEntries(storage, 0);
}

template <class Take>
int32_t CGroupingFileTable::ReadEntries(plat::IStream* stream, Take take) {
    // Each entry read is handed to take, and a result other than kOk ends the reading and becomes
    // the result of the whole call. Entries taken before that are not undone here.
    CBufStreamReader reader(stream);
    try {
        const uint32_t tag = reader.ReadU32();
        const uint32_t version = reader.ReadU32();
        if (tag != kTag || version != kVersion) return engine_result::kUnsupportedVersion;
    } catch (const plat::CException&) {
        return engine_result::kBadData;
    }
    try {
        std::u16string path;
        for (uint16_t id = reader.ReadU16(); id != kEndId; id = reader.ReadU16()) {
            const uint32_t units = reader.ReadU32();
            // The length is checked before the buffer is resized, so a damaged count cannot ask
            // for a huge amount of memory.
            if (units == 0 || units > kMaxPathUnits) return engine_result::kBadData;
            path.resize(units);
            if (reader.ReadChars(path.data(), units) != units) return engine_result::kBadData;
            const uint16_t flags = reader.ReadU16();
            const int32_t taken = take(id, path, flags);
            if (taken != engine_result::kOk) return taken;
        }
    } catch (const plat::CMemoryException&) {
        return engine_result::kNoMemory;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    } catch (const plat::CException&) {
        return engine_result::kBadData;
    }
    return engine_result::kOk;
}

// The walk runs backwards because entries are removed on the way. The root stays in place with its
// fields reset, which also sets its reference count back to zero now that its children go.
void CGroupingFileTable::Clear() {
    for (uint32_t index = entries_.GetCount(); index-- > 0;) {
        uint16_t id = 0;
        CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
        if (id == kRootId) {
            *entry = CGroupingFileEntry{};
        } else if (entries_.Remove(id, entry)) {
            delete entry;
        }
    }
}

int32_t CGroupingFileTable::Load(plat::IStream* stream) {
    Clear();
    // Stored entries keep their ids but all come under the root. No undo records are written for
    // them.
    return ReadEntries(stream, [this](uint16_t id, const std::u16string& path, uint16_t flags) {
        uint16_t added = 0;
        if (id == kRootId || entries_.Contains(id)) return engine_result::kBadData;
        // ReadEntries has checked the path length and the line above the id, so a refusal at this
        // point is reported as lack of memory.
        if (Insert(path, kRootId, id, added) == 0) return engine_result::kNoMemory;
        CGroupingFileEntry* entry = nullptr;
        // The copy and paste marks belong to an operation under way, never to a stored entry: an
        // entry kept with them would be taken for a pending one by the next paste.
        if (entries_.Lookup(id, entry)) entry->flags = flags & static_cast<uint16_t>(~(kCopyMark | kPastedMark));
        return engine_result::kOk;
    });
}

int32_t CGroupingFileTable::MarkForCopy(uint16_t id) {
    CGroupingFileEntry* entry = nullptr;
    // Returns 1 only for the call that sets the mark; an entry already marked gives 0.
    if (!entries_.Lookup(id, entry) || (entry->flags & kCopyMark) != 0) return 0;
    entry->flags |= kCopyMark;
    return 1;
}

void CGroupingFileTable::ClearCopyMarks() {
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        uint16_t id = 0;
        CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
        if (id != kRootId) entry->flags &= static_cast<uint16_t>(~kCopyMark);
    }
}

int32_t CGroupingFileTable::SaveForCopy(plat::IStorage* storage) {
    if (entries_.GetCount() <= 1) return engine_result::kOk;
    bool anyMarked = false;
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        uint16_t id = 0;
        const CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
        anyMarked = anyMarked || (id != kRootId && (entry->flags & kCopyMark) != 0);
    }
    if (!anyMarked) {
        // With nothing to copy there must be no stream at all, as one left from before would pass
        // for the list of this copy.
        return RemoveElementIfPresent(storage, kStreamName) ? engine_result::kOk : engine_result::kWriteFailed;
    }
    return WriteEntries(storage, kCopyMark);
}

// New files become pending entries with kPastedMark, and files already held are noted in
// heldForPaste_. If stored id 5 has the path of entry 3, heldForPaste_[5] becomes 3 and nothing is
// added. The document's own path is skipped.
int32_t CGroupingFileTable::PasteFrom(uint16_t parentId, plat::IStream* stream) {
    if (!entries_.Contains(parentId)) return 0;
    heldForPaste_.clear();
    // The files held, by path, looked up once per stored entry rather than in a walk each.
    std::unordered_map<std::u16string, uint16_t> held;
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        uint16_t id = 0;
        const CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
        if (id != kRootId) held.emplace(entry->path, id);
    }
    return ReadEntries(stream, [&](uint16_t sourceId, const std::u16string& path, uint16_t /*flags*/) {
        if (!documentPath_.empty() && path == documentPath_) return engine_result::kOk;
        if (const auto holder = held.find(path); holder != held.end()) {
            // The file is held already: its fields are to name the entry that holds it.
            heldForPaste_[sourceId] = holder->second;
            return engine_result::kOk;
        }
        uint16_t added = 0;
        if (Insert(path, parentId, -1, added) == 0) return engine_result::kNoMemory;
        CGroupingFileEntry* entry = nullptr;
        if (entries_.Lookup(added, entry)) {
            entry->sourceId = sourceId;
            entry->flags = kPastedMark;
        }
        // Noting the new path too means that a second stored entry with the same path leads to
        // this pending entry and does not add another.
        held.emplace(path, added);
        return engine_result::kOk;
    });
}

// During a paste kCopyMark means that a field has claimed the pending entry. The search skips
// claimed entries, so a second call with the same sourceId does not return the same entry again.
// If several match, the last one in table order is taken.
bool CGroupingFileTable::FindPasted(uint16_t sourceId, uint16_t& outId) {
    CGroupingFileEntry* found = nullptr;
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        uint16_t id = 0;
        CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
        if ((entry->flags & (kPastedMark | kCopyMark)) == kPastedMark && entry->sourceId == sourceId) {
            found = entry;
            outId = id;
        }
    }
    if (found == nullptr) return false;
    found->flags |= kCopyMark;
    return true;
}

bool CGroupingFileTable::FindHeldForPaste(uint16_t sourceId, uint16_t& outId) {
    const auto found = heldForPaste_.find(sourceId);
    CGroupingFileEntry* entry = nullptr;
    // The holder may have been removed since the paste noted it, so its id is looked up again.
    if (found == heldForPaste_.end() || !entries_.Lookup(found->second, entry)) return false;
    // A pending entry of the same paste that holds the file is kept by the field too.
    if ((entry->flags & kPastedMark) != 0) entry->flags |= kCopyMark;
    outId = found->second;
    return true;
}

// Ends the paste. With commit, claimed entries lose both marks and become ordinary ones, and their
// undo records are written only now. Of three pending entries with two claimed, two are kept and
// one is erased; without commit all three go.
void CGroupingFileTable::FinishPaste(bool commit) {
    heldForPaste_.clear();
    // The ids are collected first, because erasing during the walk would shift the indexes.
    std::vector<uint16_t> dropped;
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        uint16_t id = 0;
        CGroupingFileEntry* entry = entries_.GetObjectAt(index, &id);
        if ((entry->flags & kPastedMark) == 0) continue;
        if (commit && (entry->flags & kCopyMark) != 0) {
            entry->flags &= static_cast<uint16_t>(~(kPastedMark | kCopyMark));
            Journal(undo_code::kGroupingFileAdded, id, entry->parentId, entry->path);
        } else {
            dropped.push_back(id);
        }
    }
    // No undo record is written, since the adding of these entries was not recorded either.
    for (const uint16_t id : dropped) Erase(id, false);
}

bool CGroupingFileTable::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    uint8_t body[kJournalBodySize] = {};
    if (journal.PopRecordData(body, kJournalBodySize) != kJournalBodySize) return false;
    plat::LittleEndianReader in(body);
    const uint16_t id = in.U16();
    const uint16_t parentId = in.U16();
    const uint32_t units = in.U32();
    // This case comes before the length check because the record of an add carries a length of 0.
    // RemoveFile journals the removal in turn, and it fails if the entry still has references.
    if (code == undo_code::kGroupingFileAdded) return RemoveFile(id) == 1;
    if (code != undo_code::kGroupingFileRemoved || units == 0 || units > kMaxPathUnits) return false;
    std::u16string path(units, u'\0');
    // The path is taken only after its length is known from the body; a shorter piece of data
    // fails the replay.
    if (journal.PopRecordData(path.data(), units * sizeof(char16_t)) != units * sizeof(char16_t)) return false;
    return AddFileWithId(path, parentId, id) == 1;
}

}  // namespace vlk
