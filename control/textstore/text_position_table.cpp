// The mark table's marks: lookups, additions and removals with their undo journal records.
#include "control/textstore/text_position_table.h"

#include <algorithm>
#include <new>
#include <string>

#include "control/core/shell/undo_journal.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

// The 12 bytes of a mark's journal record: {mark identifier, store identifier, position, name
// length}, little-endian as the journal keeps records.
struct CTextPositionTable::JournalHeader {
    static constexpr uint32_t kSize = 12;
    uint16_t markId = 0;
    uint16_t storeId = 0;
    int32_t position = 0;
    uint32_t nameLength = 0;

    // The offsets 0, 2, 4 and 8 must match those in Decode, since records already in the journal
    // are read back with them. Mark 5 of store 2 at position 100 with no name becomes 05 00 02 00
    // 64 00 00 00 00 00 00 00.
    void Encode(uint8_t (&bytes)[kSize]) const {
        plat::StoreLittle(bytes, markId);
        plat::StoreLittle(bytes + 2, storeId);
        plat::StoreLittle(bytes + 4, position);
        plat::StoreLittle(bytes + 8, nameLength);
    }
    static JournalHeader Decode(const uint8_t (&bytes)[kSize]) {
        return {plat::LoadLittle<uint16_t>(bytes), plat::LoadLittle<uint16_t>(bytes + 2),
                plat::LoadLittle<int32_t>(bytes + 4), plat::LoadLittle<uint32_t>(bytes + 8)};
    }
    // A mark in no text has storeId -1, which the 16-bit field holds as 0xFFFF. Without the
    // mapping back, a replayed mark would land in a store numbered 65535 instead of in none.
    int32_t StoreIdOrNone() const { return storeId == 0xFFFF ? TextMark::kNoStore : storeId; }
};

namespace {

// "~" and the decimal number of the identifier plus one: the ending of a generated name.
std::u16string GeneratedSuffix(uint32_t id) {
    std::u16string suffix = u"~";
    // The widening to 64 bits comes before the addition, so that the largest 32-bit identifier
    // does not wrap to 0. Identifier 4 gives "~5".
    for (const char digit : std::to_string(uint64_t{id} + 1)) suffix.push_back(static_cast<char16_t>(digit));
    return suffix;
}

}  // namespace

// The result is a view into the caller's name and lives no longer than that does. With identifier
// 4, "Note~5" gives "Note"; with identifier 5 the ending looked for is "~6", so "Note~5" comes
// back whole. A name that is nothing but the ending gives an empty view.
std::u16string_view StripGeneratedSuffix(std::u16string_view name, uint32_t id) {
    const std::u16string suffix = GeneratedSuffix(id);
    if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
        return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

// The handler covers the whole range of codes from kCodeNameChanged to kCodeRemoved. Without a
// control or a journal the table still works, but nothing is journaled; registered_ records
// whether the destructor has a registration to take back.
CTextPositionTable::CTextPositionTable(CVireonControl* control) : control_(control) {
    if (CUndoJournal* journal = Journal()) {
        registered_ = journal->RegisterReplayHandler(kCodeNameChanged, kCodeRemoved, *this);
    }
}

CTextPositionTable::~CTextPositionTable() {
    if (registered_) {
        // The journal is fetched anew, because the control may no longer have one at this point.
        if (CUndoJournal* journal = Journal()) journal->UnregisterReplayHandler(*this);
    }
    DeleteAll(marks_);
    DeleteAll(copyMarks_);
}

// Frees the marks without journal records. It does not know the name index, so whoever empties
// marks_ with it must clear names_ too, as DeleteAllMarks does; the copy marks are not indexed.
void CTextPositionTable::DeleteAll(CIdMap<TextMark>& map) {
    for (uint32_t index = 0; index < map.GetCount(); ++index) delete map.GetObjectAt(index);
    map.Clear();
}

void CTextPositionTable::DeleteAllMarks() {
    DeleteAll(marks_);
    // A name left here would lead to an identifier without a mark, and AddOrUpdateMarkByName
    // dereferences what it finds by name without a check.
    names_.Clear();
}
void CTextPositionTable::DeleteCopyMarks() { DeleteAll(copyMarks_); }

TextMark* CTextPositionTable::Find(uint16_t id) const {
    TextMark* mark = nullptr;
    return marks_.Lookup(id, mark) ? mark : nullptr;
}

CUndoJournal* CTextPositionTable::Journal() const { return control_ != nullptr ? control_->GetUndoJournal() : nullptr; }

// True also promises that Journal() is not null, which JournalPlace and JournalName rely on when
// they write.
bool CTextPositionTable::IsJournaled(const TextMark& mark) const {
    return (mark.flags & TextMark::kTemporaryMark) == 0 && Journal() != nullptr;
}

void CTextPositionTable::MarkDocumentModified() {
    if (control_ != nullptr) control_->SetModified();
}

// Records the place the mark has at the moment of the call. A move or removal must therefore call
// it before changing the mark, and an addition after the mark is made.
void CTextPositionTable::JournalPlace(uint32_t code, uint16_t id, const TextMark& mark) {
    if (!IsJournaled(mark)) return;
    uint8_t bytes[JournalHeader::kSize];
    JournalHeader{id, static_cast<uint16_t>(mark.storeId), mark.position, 0}.Encode(bytes);
    // a failed write clears the journal, which is all the table can do
    static_cast<void>(Journal()->AddRecord(code, bytes, sizeof bytes));
}

// Records the name the mark still has, so it must run before the name is replaced. The characters
// go in first and the header after them, because the replay pops the header first and learns from
// it how much name data to pop next. The name "ab" gives 4 data bytes and then a header with
// nameLength 2; an empty name gives a header alone.
void CTextPositionTable::JournalName(uint16_t id, const TextMark& mark) {
    if (!IsJournaled(mark)) return;
    const uint32_t length = static_cast<uint32_t>(mark.name.GetLength());
    if (length > 0) {
        std::vector<uint8_t> units(2 * size_t{length});
        plat::StoreInts<plat::ByteOrder::kLittle>(units.data(), std::span<const char16_t>(mark.name.GetText(), length));
        // a failed write clears the journal, which is all the table can do
        static_cast<void>(Journal()->AddDataRecord(units.data(), static_cast<uint32_t>(units.size())));
    }
    uint8_t bytes[JournalHeader::kSize];
    JournalHeader{id, static_cast<uint16_t>(mark.storeId), mark.position, length}.Encode(bytes);
    // a failed write clears the journal, which is all the table can do
    static_cast<void>(Journal()->AddRecord(kCodeNameChanged, bytes, sizeof bytes));
}

void CTextPositionTable::Place(uint16_t id, TextMark& mark, int32_t storeId, int32_t position) {
    if (mark.storeId == storeId && mark.position == position) return;
    // The record has to carry the former place, so it is written before the two assignments. A
    // replay comes through here as well and so leaves the record that reverses it.
    JournalPlace(kCodeMoved, id, mark);
    mark.storeId = storeId;
    mark.position = position;
}

// The name is journaled before the removal. Records are popped last first, so undo meets the
// removal record and makes the mark again without a name, then meets the name record and renames
// it. In the other order the name record would find no mark to rename.
void CTextPositionTable::Destroy(uint16_t id) {
    TextMark* mark = Find(id);
    if (mark == nullptr) return;
    JournalName(id, *mark);
    JournalPlace(kCodeRemoved, id, *mark);
    static_cast<void>(marks_.Remove(id, mark));  // the mark was just found
    // The index entry is found by the mark's own name, so it must go before the mark is freed.
    names_.Remove(mark->name.View(), id);
    delete mark;
}

// Allocating the mark and copying its name can fail with different exceptions, and both become
// null here. On success the caller owns the mark and must either enter it in marks_ or hand it to
// DiscardNamedMark, or the index would keep a name without a mark.
TextMark* CTextPositionTable::NewNamedMark(uint16_t id, int32_t storeId, int32_t position, const CWString& name,
                                           uint32_t flags) {
    TextMark* mark = nullptr;
    try {
        mark = new TextMark{storeId, id, position, name, flags};
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
    if (!names_.Add(name.View(), id)) {
        delete mark;
        return nullptr;
    }
    return mark;
}

void CTextPositionTable::DiscardNamedMark(TextMark* mark) {
    names_.Remove(mark->name.View(), mark->markId);
    delete mark;
}

// On failure neither the map nor the index keeps a trace of the mark. Nothing is journaled here;
// callers add the kCodeAdded record once they have the mark.
TextMark* CTextPositionTable::Create(uint16_t id, int32_t storeId, int32_t position, const CWString& name,
                                     uint32_t flags) {
    TextMark* mark = NewNamedMark(id, storeId, position, name, flags);
    if (mark != nullptr && !marks_.AddWithId(id, mark)) {
        DiscardNamedMark(mark);
        return nullptr;
    }
    return mark;
}

bool CTextPositionTable::Rename(uint16_t id, TextMark& mark, CWString name) {
    if (mark.name.View() != name.View()) {
        // The new name is listed before the old one is dropped, so a failure leaves the mark
        // findable under its old name. Equal names skip both steps, as the entry is already right.
        if (!names_.Add(name.View(), id)) return false;
        names_.Remove(mark.name.View(), id);
    }
    JournalName(id, mark);
    mark.name = std::move(name);
    return true;
}

bool CTextPositionTable::GetEntry(uint16_t id, TextMark& mark) const {
    const TextMark* held = Find(id);
    if (held == nullptr) return false;
    mark = *held;
    // The key is authoritative: the markId held in the stored mark is only refreshed before
    // saving, so the copy takes the identifier it was asked for.
    mark.markId = id;
    return true;
}

bool CTextPositionTable::GetAt(uint32_t index, uint16_t& id, TextMark& mark) const {
    TextMark* held = nullptr;
    if (!marks_.GetAt(index, id, held)) return false;
    mark = *held;
    mark.markId = id;
    return true;
}

// A linear scan in map order. When several marks share the place, the first one met is returned;
// id is left alone when there is none.
bool CTextPositionTable::FindByPosition(int32_t storeId, int32_t position, uint16_t& id) const {
    for (uint32_t index = 0; index < marks_.GetCount(); ++index) {
        uint16_t key = 0;
        const TextMark* mark = marks_.GetObjectAt(index, &key);
        if (mark->storeId == storeId && mark->position == position) {
            id = key;
            return true;
        }
    }
    return false;
}

bool CTextPositionTable::FindMarkByName(std::u16string_view name, uint16_t& id) const {
    return names_.Find(name, id);
}

CWString CTextPositionTable::UniqueName(std::u16string_view name, uint32_t id) const {
    const std::u16string suffix = GeneratedSuffix(id);
    // The name gives way so that the ending fits whole. With identifier 4 the ending "~5" takes 2
    // units, and a name of 70 units is cut to 62, which makes 64; an empty name becomes just "~5".
    const size_t keep = std::min(name.size(), size_t{kMaxGeneratedNameLength} - suffix.size());
    CWString unique;
    unique.AssignPair(name.data(), static_cast<int32_t>(keep), suffix.data(), static_cast<int32_t>(suffix.size()));
    return unique;
}

bool CTextPositionTable::GetMarkPlace(uint16_t id, int32_t& storeId, int32_t& position) const {
    const TextMark* mark = Find(id);
    if (mark == nullptr) return false;
    storeId = mark->storeId;
    position = mark->position;
    return true;
}

const CWString* CTextPositionTable::GetMarkName(uint16_t id) const {
    const TextMark* mark = Find(id);
    return mark != nullptr ? &mark->name : nullptr;
}

bool CTextPositionTable::IsGeneratedName(uint16_t id) const {
    const TextMark* mark = Find(id);
    return mark != nullptr && (mark->flags & TextMark::kGeneratedName) != 0;
}

bool CTextPositionTable::KeepMarkIdentifier(uint16_t id) {
    TextMark* mark = Find(id);
    if (mark == nullptr) return false;
    mark->flags |= TextMark::kKeepIdentifier;
    return true;
}

void CTextPositionTable::KeepAllIdentifiers() {
    for (uint32_t index = 0; index < marks_.GetCount(); ++index) {
        marks_.GetObjectAt(index)->flags |= TextMark::kKeepIdentifier;
    }
}

// The current mark is not in marks_, so moving it touches neither the journal nor the name index.
void CTextPositionTable::SetCurrentMarkPlace(int32_t storeId, int32_t position) {
    currentMark_.storeId = storeId;
    currentMark_.position = position;
}

// A null name means "leave the name alone": a present mark keeps its own and a new one starts with
// an empty name. A present mark can leave two journal records, one for the name and one for the
// place, each undone by itself.
bool CTextPositionTable::AddMark(uint32_t id, int32_t storeId, int32_t position, const CWString* name) {
    // Checked before the narrowing below, which would otherwise turn 0x10005 into mark 5.
    if (id > kMaxMarkId) return false;
    const auto key = static_cast<uint16_t>(id);
    TextMark* mark = Find(key);
    try {
        CWString newName;
        uint32_t nameFlags = 0;
        if (name != nullptr) {
            // Only other marks count as holders of the name, so giving a mark its present name
            // again does not generate a new one.
            if (name->IsEmpty() || names_.IsTakenByOther(name->View(), key)) {
                newName = UniqueName(name->View(), id);
                nameFlags = TextMark::kGeneratedName;
            } else {
                newName = *name;
            }
        }
        if (mark == nullptr) {
            mark = Create(key, storeId, position, newName, nameFlags);
            if (mark == nullptr) return false;
            // The record holds no name. It needs none: undoing the addition goes through
            // RemoveMark, which journals the name for the redo.
            JournalPlace(kCodeAdded, key, *mark);
        } else {
            if (name != nullptr) {
                if (!(mark->name == newName) && !Rename(key, *mark, std::move(newName))) return false;
                // A newly given name resets both flags, even when it equals the old one;
                // kGeneratedName then returns only if the name was generated just now.
                mark->flags = (mark->flags & ~(TextMark::kGeneratedName | TextMark::kKeepIdentifier)) | nameFlags;
            }
            Place(key, *mark, storeId, position);
        }
    } catch (const plat::CMemoryException&) {
        return false;
    }
    MarkDocumentModified();
    return true;
}

uint32_t CTextPositionTable::AddOrUpdateMarkByName(int32_t storeId, int32_t position, std::u16string_view name) {
    // Identifiers run from 0 to 0xFFFE, so 65535 marks fill the table.
    if (marks_.GetCount() > kMaxMarkId) return engine_message::kTooManyMarks;
    uint16_t id = 0;
    if (FindMarkByName(name, id)) {
        // Dereferenced unchecked, which holds only while names_ and marks_ are kept in step.
        TextMark& mark = *Find(id);
        Place(id, mark, storeId, position);
        mark.flags &= ~(TextMark::kGeneratedName | TextMark::kKeepIdentifier);
    } else {
        const int32_t freeId = marks_.FindFreeId();
        // A negative result means no identifier was found. The upper check keeps 0xFFFF out, since
        // that value ends a mark block in a saved segment.
        if (freeId < 0 || freeId > static_cast<int32_t>(kMaxMarkId)) return engine_message::kTooManyMarks;
        TextMark* mark = nullptr;
        try {
            mark = Create(static_cast<uint16_t>(freeId), storeId, position,
                          CWString(name.data(), static_cast<int32_t>(name.size())), 0);
        } catch (const plat::CMemoryException&) {
            mark = nullptr;
        }
        if (mark == nullptr) return engine_message::kNoMemory;
        JournalPlace(kCodeAdded, static_cast<uint16_t>(freeId), *mark);
    }
    MarkDocumentModified();
    return 0;
}

// Also serves as the undo of an addition; Destroy then journals what the redo needs.
bool CTextPositionTable::RemoveMark(uint16_t id) {
    if (Find(id) == nullptr) return false;
    Destroy(id);
    MarkDocumentModified();
    return true;
}

uint32_t CTextPositionTable::RemoveMarkByName(std::u16string_view name) {
    uint16_t id = 0;
    if (!FindMarkByName(name, id)) return engine_message::kNoSuchMark;
    static_cast<void>(RemoveMark(id));  // the mark was just found by its name
    return 0;
}

uint32_t CTextPositionTable::GetMarkByName(std::u16string_view name, TextMark& mark) const {
    uint16_t id = 0;
    if (!FindMarkByName(name, id)) return engine_message::kNoSuchMark;
    // Copying the mark out copies its name, which can run out of memory.
    try {
        static_cast<void>(GetEntry(id, mark));  // the mark was just found by its name
    } catch (const plat::CMemoryException&) {
        return engine_message::kNoMemory;
    }
    return 0;
}

// Goes on after the first hit, since several marks may share a place. Place changes only the mark
// and not the map, so walking by index stays valid.
bool CTextPositionTable::MovePosition(int32_t storeId, int32_t oldPosition, int32_t newPosition) {
    bool moved = false;
    for (uint32_t index = 0; index < marks_.GetCount(); ++index) {
        uint16_t id = 0;
        TextMark* mark = marks_.GetObjectAt(index, &id);
        if (mark->storeId != storeId || mark->position != oldPosition) continue;
        Place(id, *mark, storeId, newPosition);
        moved = true;
    }
    return moved;
}

// Copy marks stay out of names_, so equal names are not made unique here and lookups by name do
// not see them.
bool CTextPositionTable::AddCopyMark(uint32_t id, int32_t storeId, int32_t position, const CWString& name) {
    if (id > kMaxMarkId) return false;
    const auto key = static_cast<uint16_t>(id);
    try {
        TextMark* held = nullptr;
        if (copyMarks_.Lookup(key, held)) {
            held->name = name;
            held->storeId = storeId;
            held->position = position;
            return true;
        }
        auto* mark = new TextMark{storeId, key, position, name, 0};
        if (!copyMarks_.AddWithId(key, mark)) {
            delete mark;
            return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
    return true;
}

// The walk keeps identifiers, not pointers or copies, so a mark may be removed while it runs.
// Marks added after this call are not visited until the next one.
void CTextPositionTable::BeginOrderedWalk(bool byName) {
    walkOrder_.clear();
    walkIndex_ = 0;
    for (uint32_t index = 0; index < marks_.GetCount(); ++index) {
        uint16_t id = 0;
        marks_.GetObjectAt(index, &id);
        walkOrder_.push_back(id);
    }
    // Each identifier was just read from the map, so Find cannot return null in the comparison.
    // Marks without a text have store -1 and come before those of store 0; the stable sort leaves
    // full ties in map order.
    std::stable_sort(walkOrder_.begin(), walkOrder_.end(), [this, byName](uint16_t a, uint16_t b) {
        const TextMark& first = *Find(a);
        const TextMark& second = *Find(b);
        if (byName) return first.name.View() < second.name.View();
        if (first.storeId != second.storeId) return first.storeId < second.storeId;
        if (first.position != second.position) return first.position < second.position;
        // Marks at one place by name: identifiers change with every save, names do not.
        return first.name.View() < second.name.View();
    });
}

bool CTextPositionTable::NextInOrder(TextMark& mark) {
    // Identifiers whose mark has gone since BeginOrderedWalk are skipped, and the others are
    // copied out as they are now.
    while (walkIndex_ < walkOrder_.size()) {
        if (GetEntry(walkOrder_[walkIndex_++], mark)) return true;
    }
    return false;
}

// Runs after the header has been popped, with the name's characters next in the journal. The
// length counts 16-bit units, so a nameLength of 5 takes 10 bytes. Rename journals the name being
// replaced, which makes the replay itself reversible.
bool CTextPositionTable::ReplayNameChange(CUndoJournal& journal, const JournalHeader& header) {
    TextMark* mark = Find(header.markId);
    if (mark == nullptr) return false;
    CWString popped;
    if (header.nameLength > 0) {
        std::vector<uint8_t> bytes;
        // Caught here because ReplayMarkChange handles only the platform's memory exception.
        try {
            bytes.resize(2 * size_t{header.nameLength});
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (journal.PopRecordData(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return false;
        char16_t* units = popped.GetBuffer(static_cast<int32_t>(header.nameLength));
        plat::LoadInts<plat::ByteOrder::kLittle>(bytes.data(), std::span<char16_t>(units, header.nameLength));
        popped.ReleaseBuffer(static_cast<int32_t>(header.nameLength));
    }
    return Rename(header.markId, *mark, std::move(popped));
}

// Replays one record through the same journaling helpers as ordinary edits, so each change leaves
// its opposite: a replayed addition writes a removal, a replayed removal an addition, and a move
// the place just left. A code outside the range is refused before anything is popped.
bool CTextPositionTable::ReplayMarkChange(CUndoJournal& journal, uint32_t code) {
    if (code < kCodeNameChanged || code > kCodeRemoved) return false;
    uint8_t bytes[JournalHeader::kSize];
    if (journal.PopRecordData(bytes, sizeof bytes) != sizeof bytes) return false;
    const JournalHeader header = JournalHeader::Decode(bytes);
    try {
        switch (code) {
            case kCodeNameChanged:
                return ReplayNameChange(journal, header);
            case kCodeMoved: {
                TextMark* mark = Find(header.markId);
                if (mark == nullptr) return false;
                Place(header.markId, *mark, header.StoreIdOrNone(), header.position);
                return true;
            }
            case kCodeAdded:
                return RemoveMark(header.markId);
            // Only kCodeRemoved gets here, given the range check above. The mark is made with an
            // empty name, and the name record that Destroy wrote before the removal supplies the
            // real one when it is replayed next.
            default: {
                TextMark* mark = Create(header.markId, header.StoreIdOrNone(), header.position, CWString(), 0);
                if (mark == nullptr) return false;
                JournalPlace(kCodeAdded, header.markId, *mark);
                return true;
            }
        }
    } catch (const plat::CMemoryException&) {
        return false;
    }
}

}  // namespace vlk
