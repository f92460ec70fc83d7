// Saving and loading the mark table: the mark blocks of the texts' position segments and the
// "MarkTag" stream of the names.
#include <algorithm>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/stream_tag.h"
#include "control/textstore/text_position_table.h"
#include "platform/base/exceptions.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

// Splits each mark between two places: its position goes into a block of its text's segment, its
// name into a separate stream, and the identifier joins them. A save runs PrepareSave, then
// WritePositions for each text, then WriteMarkTag, then ResetAfterSave; the written flag and
// writtenCount_ tell the name writer which marks have a position on disk. A load goes the other
// way: LoadMarkNames creates marks that await a position, ReadPositions places them, and
// PlaceAwaitingMarks settles those left over.
constexpr const char* kMarkTagStream = "MarkTag";
constexpr uint32_t kMarkTag = plat::FourCharTag("Mark");
constexpr uint32_t kCreateStreamMode = 0x1011;
constexpr uint16_t kMarkBlockKind = 0;
// Stands where the next identifier would, so a mark with this number would end the block early.
constexpr uint16_t kBlockEnd = 0xFFFF;

}  // namespace

// Drops the temporary marks and renumbers the rest in name order, leaving marks with
// kKeepIdentifier alone. With identifier 1 kept, marks named "b" and "a" become 2 and 0. It must
// run before the positions are written, because those carry the new identifiers.
void CTextPositionTable::PrepareSave() {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if ((mark.flags & TextMark::kTemporaryMark) != 0) Destroy(id);
    });
    writtenCount_ = 0;
    std::vector<TextMark*> renumbered;
    std::vector<bool> keptIds(size_t{kMaxMarkId} + 1, false);
    for (uint32_t index = 0; index < marks_.GetCount(); ++index) {
        uint16_t id = 0;
        TextMark* mark = marks_.GetObjectAt(index, &id);
        // The old identifier is noted in the mark, since after the sort by name it is the only way
        // back to the mark's key in the map.
        mark->markId = id;
        mark->flags &= ~TextMark::kMarkWritten;
        if ((mark->flags & TextMark::kKeepIdentifier) != 0) {
            keptIds[id] = true;
        } else {
            renumbered.push_back(mark);
        }
    }
    // Stable, so marks with equal names keep their earlier order.
    std::stable_sort(renumbered.begin(), renumbered.end(),
                     [](const TextMark* a, const TextMark* b) { return a->name.View() < b->name.View(); });
    // newIds[key] is the identifier that the mark of that key takes.
    std::vector<uint16_t> newIds(size_t{kMaxMarkId} + 1);
    // Starting from the identity lets kept identifiers map to themselves.
    std::iota(newIds.begin(), newIds.end(), uint16_t{0});
    uint32_t candidate = 0;
    for (TextMark* mark : renumbered) {
        while (keptIds[candidate]) ++candidate;
        newIds[mark->markId] = static_cast<uint16_t>(candidate);
        mark->markId = static_cast<uint16_t>(candidate++);
    }
    // The map and the name index must take the same numbering, or a lookup by name would answer an
    // outdated identifier.
    marks_.Renumber(newIds);
    names_.Renumber(newIds);
}

uint32_t CTextPositionTable::WritePositions(CBufStreamWriter& writer, uint16_t storeId, bool copies) {
    CIdMap<TextMark>& map = copies ? copyMarks_ : marks_;
    uint32_t written = 0;
    for (uint32_t index = 0; index < map.GetCount(); ++index) {
        uint16_t id = 0;
        TextMark* mark = map.GetObjectAt(index, &id);
        if (mark->storeId != storeId) continue;
        // The flag stays set until one of the reset methods clears it, so writing a mark's
        // position twice within one save fails.
        if ((mark->flags & TextMark::kMarkWritten) != 0) {
            throw plat::CArchiveException(plat::CArchiveException::genericException);
        }
        // The block header waits for the first matching mark, so a text without marks gets no
        // block at all and the result is 0.
        if (written == 0) writer.WriteU16(kMarkBlockKind).WriteU32(kMarkTag).WriteU32(kStreamVersionTag);
        writer.WriteU16(id).WriteU32(static_cast<uint32_t>(mark->position));
        mark->flags |= TextMark::kMarkWritten;
        // A temporary mark leaves its store once written, so it no longer matches that text.
        if ((mark->flags & TextMark::kTemporaryMark) != 0) mark->storeId = TextMark::kNoStore;
        // Only the document's own marks await their names in "MarkTag"; copies are named
        // apart (WriteCopyMarkTag).
        if (!copies) ++writtenCount_;
        ++written;
    }
    if (written > 0) writer.WriteU16(kBlockEnd);
    return written;
}

void CTextPositionTable::ReadPositions(CBufStreamBase& reader, CTextPositionTable* table, uint16_t storeId,
                                       int32_t lastPosition) {
    // The block kind that WritePositions puts in front must already have been read by the caller.
    if (reader.ReadU32() != kMarkTag || reader.ReadU32() != kStreamVersionTag) {
        throw plat::CArchiveException(plat::CArchiveException::badSchema);
    }
    for (uint16_t id = reader.ReadU16(); id != kBlockEnd; id = reader.ReadU16()) {
        const auto position = static_cast<int32_t>(reader.ReadU32());
        TextMark* mark = table != nullptr ? table->Find(id) : nullptr;
        // The position is read before this test, so a skipped entry, or a null table, still leaves
        // the reader at the next identifier. A repeated identifier is skipped too, as its first
        // entry cleared the flag.
        if (mark == nullptr || (mark->flags & TextMark::kAwaitingPosition) == 0) continue;
        mark->storeId = storeId;
        // With lastPosition 50 a stored 80 becomes 50, and a value that turns negative becomes 0.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        mark->position = std::clamp(position, 0, std::max(lastPosition, 0));
        mark->flags &= ~TextMark::kAwaitingPosition;
    }
}

// Call this after the position blocks are read: it clears the awaiting flag, and ReadPositions
// passes over marks without it.
void CTextPositionTable::PlaceAwaitingMarks(uint16_t storeId) {
    for (uint32_t index = 0; index < marks_.GetCount(); ++index) {
        TextMark* mark = marks_.GetObjectAt(index);
        if ((mark->flags & TextMark::kAwaitingPosition) == 0) continue;
        mark->storeId = storeId;
        mark->position = 0;
        mark->flags &= ~TextMark::kAwaitingPosition;
    }
}

int32_t CTextPositionTable::WriteTagStream(plat::IStorage* storage, CIdMap<TextMark>& map, uint32_t first,
                                           uint16_t count, bool onlyWritten) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(CreateLibraryStream(storage, kMarkTagStream, kCreateStreamMode, false, stream.Out()))) {
        return engine_result::kCannotCreate;
    }
    // The count goes into the stream ahead of the entries, so left tracks whether that many really
    // follow.
    uint32_t left = count;
    try {
        CBufStreamWriter writer(stream.Get());
        writer.WriteU32(kMarkTag).WriteU32(kStreamVersionTag).WriteU16(count);
        for (uint32_t index = first; index < map.GetCount() && left > 0; ++index) {
            uint16_t id = 0;
            TextMark* mark = map.GetObjectAt(index, &id);
            if (onlyWritten && (mark->flags & TextMark::kMarkWritten) == 0) continue;
            std::u16string_view name = mark->name.View();
            // A generated suffix depends on the identifier and is not stored; LoadMarkNames
            // generates a new name where the stored one is empty or already taken.
            if (onlyWritten && (mark->flags & TextMark::kGeneratedName) != 0) name = StripGeneratedSuffix(name, id);
            mark->markId = id;
            writer.WriteU16(id);
            writer.WriteCountedString(name);
            --left;
        }
        writer.Detach();
    } catch (const plat::CException&) {
        return engine_result::kOtherFailure;
    }
    // Entries still owed mean the stream announces more marks than it holds, which counts as a
    // failure.
    return left == 0 ? engine_result::kOk : engine_result::kCannotCreate;
}

int32_t CTextPositionTable::WriteMarkTag(plat::IStorage* storage) {
    const uint32_t count = writtenCount_;
    // The counter is taken and cleared up front, so it does not carry over into the next save even
    // if this one fails.
    writtenCount_ = 0;
    if (count == 0) {
        // With nothing to name, a stream from an earlier save is removed so that its old names do
        // not linger.
        return DestroyMarkTag(storage) ? engine_result::kOk : engine_result::kOtherFailure;
    }
    return WriteTagStream(storage, marks_, 0, static_cast<uint16_t>(count), true);
}

int32_t CTextPositionTable::WriteCopyMarkTag(plat::IStorage* storage, uint32_t first) {
    const uint32_t pending = writtenCount_;
    writtenCount_ = 0;
    if (first >= copyMarks_.GetCount()) return engine_result::kOk;
    const int32_t result = WriteTagStream(storage, copyMarks_, first,
                                          static_cast<uint16_t>(copyMarks_.GetCount() - first), false);
    // A pending count means that positions of the document's own marks were written without their
    // names, so even a successful write of the copies is reported as a failure.
    return result == engine_result::kOk && pending != 0 ? engine_result::kCannotCreate : result;
}

void CTextPositionTable::ResetAfterSave() {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if ((mark.flags & TextMark::kTemporaryMark) != 0) {
            Destroy(id);
        } else {
            mark.flags &= ~TextMark::kMarkWritten;
        }
    });
    writtenCount_ = 0;
}

// Unlike ResetCopyAfterSave, this keeps the temporary copies and only makes them writable again.
void CTextPositionTable::ResetCopyWritten() {
    ForEachMark(copyMarks_, [](uint16_t id, TextMark& mark) {
        mark.markId = id;
        mark.flags &= ~TextMark::kMarkWritten;
    });
    writtenCount_ = 0;
}

void CTextPositionTable::ResetCopyAfterSave() {
    ForEachMark(copyMarks_, [&](uint16_t id, TextMark& mark) {
        if ((mark.flags & TextMark::kTemporaryMark) != 0) {
            TextMark* removed = nullptr;
            // Remove hands the object back and leaves deleting it to the caller. The mark
            // reference is dead after the delete.
            static_cast<void>(copyMarks_.Remove(id, removed));  // the mark was just visited in the map
            delete removed;
        } else {
            mark.flags &= ~TextMark::kMarkWritten;
        }
    });
    writtenCount_ = 0;
}

bool CTextPositionTable::DestroyMarkTag(plat::IStorage* storage) {
    return RemoveElementIfPresent(storage, kMarkTagStream);
}

int32_t CTextPositionTable::LoadMarkNames(plat::IStream* stream) {
    // The names are checked in the order of the stream, which decides which of two equal names
    // is generated anew; the marks enter the map at once, in identifier order, so that a stream
    // in any order loads in linear time.
    std::vector<std::pair<uint16_t, TextMark*>> loaded;
    int32_t result = engine_result::kOk;
    try {
        CBufStreamReader reader(stream);
        if (reader.ReadU32() != kMarkTag || reader.ReadU32() != kStreamVersionTag) return engine_result::kOtherFailure;
        const uint16_t count = reader.ReadU16();
        std::vector<bool> seen(size_t{kMaxMarkId} + 1, false);
        CWString name;
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t id = reader.ReadU16();
            reader.ReadCountedString(name);
            // The name has been read by now, so skipping keeps the reader in step. The first entry
            // for an identifier wins; seen is needed because the new marks enter the map only at
            // the end, where Find cannot see them yet.
            if (id > kMaxMarkId || seen[id] || Find(id) != nullptr) continue;
            seen[id] = true;
            uint32_t flags = TextMark::kAwaitingPosition;
            // If entry 5 and then entry 3 are both named "A", 5 keeps the name and 3 gets a
            // generated one.
            if (name.IsEmpty() || names_.IsTakenByOther(name.View(), id)) {
                name = UniqueName(name.View(), id);
                flags |= TextMark::kGeneratedName;
            }
            TextMark* mark = NewNamedMark(id, TextMark::kNoStore, -1, name, flags);
            if (mark == nullptr) {
                result = engine_result::kOtherFailure;
                break;
            }
            try {
                loaded.emplace_back(id, mark);
            } catch (const std::bad_alloc&) {
                // The mark is not in the list yet, so the cleanup below would miss it. The rethrow
                // ends in the outer handler, which turns it into a failure result.
                DiscardNamedMark(mark);
                throw;
            }
        }
    } catch (const plat::CException&) {
        result = engine_result::kOtherFailure;
    } catch (const std::bad_alloc&) {
        result = engine_result::kOtherFailure;
    }
    // What was read before a failure stays, as if each mark had entered on its own.
    std::sort(loaded.begin(), loaded.end());
    if (!marks_.AddSorted(loaded)) {
        // When the map takes none of the marks, they are still owned here and have to be discarded
        // one by one.
        for (const auto& [id, mark] : loaded) DiscardNamedMark(mark);
        return engine_result::kOtherFailure;
    }
    return result;
}

}  // namespace vlk
