/*
 * Keeps the two side data entries of a document, side notes and cell data, as tagged segments of
 * one stream. Each segment holds a head of three 32-bit values (tag, zero, byte count) followed by
 * the bytes, moved in pieces of at most 128. Saving and loading walk the same table of tags and
 * entry ids, so a new entry in it is handled by both loops. A load fills the store completely or
 * leaves it empty.
 */
#include "control/document/side_note_stream.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/further_stream_io.h"
#include "control/textstore/segment_stream.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

constexpr uint32_t kSideNoteTag = plat::FourCharTag("Visn");
constexpr uint32_t kCellNoteTag = plat::FourCharTag("Cell");
constexpr uint32_t kSideNotePiece = 128;

// The segment of each entry, in the order of the stream.
constexpr std::array<std::pair<uint32_t, int32_t>, 2> kSideNoteSegments{
    std::pair{kSideNoteTag, CSideDataStore::kSideNotes}, std::pair{kCellNoteTag, CSideDataStore::kCellData}};

// Writes the head and then the bytes piece by piece: 300 bytes go out as 128, 128 and 44. An entry
// of zero bytes gets the head alone, which on load still makes the entry.
[[nodiscard]] int32_t WriteSideNoteSegment(CSegmentStream& segments, uint32_t tag, std::span<const uint8_t> bytes) {
    if (!segments.CreateSegment(tag)) return engine_result::kNoMemory;
    const std::array<uint32_t, 3> head{tag, 0, static_cast<uint32_t>(bytes.size())};
    bool written = segments.WriteU32s(head.data(), 3) == 3;
    for (size_t done = 0; written && done < bytes.size();) {
        const auto piece = static_cast<uint32_t>(std::min<size_t>(kSideNotePiece, bytes.size() - done));
        written = segments.Write(bytes.data() + done, piece) == piece;
        done += piece;
    }
    // Reached after a failed write too, so the segment that was begun is always ended before the
    // caller detaches.
    segments.EndSegment();
    return written ? engine_result::kOk : engine_result::kWriteFailed;
}

// An entry the store does not have gets no segment. After a failure the remaining entries are
// skipped, but the stream is still detached.
[[nodiscard]] int32_t WriteSideNoteSegments(plat::IStream* stream, const CSideDataStore& store) {
    CSegmentStream segments;
    if (!segments.Attach(stream, false, CSegmentStream::kWriteMode)) return engine_result::kWriteFailed;
    int32_t written = engine_result::kOk;
    for (const auto& [tag, id] : kSideNoteSegments) {
        const auto bytes = store.View(id);
        if (written == engine_result::kOk && bytes) written = WriteSideNoteSegment(segments, tag, *bytes);
    }
    const bool detached = segments.Detach(true);
    // The first write failure is kept; a failed detach counts when the segments themselves were
    // written.
    return written == engine_result::kOk && !detached ? engine_result::kOtherFailure : written;
}

// Reads one segment into the store's entry of that id, made anew: 1, -7 when the entry cannot be
// made or grown, -2 for bad data.
[[nodiscard]] int32_t ReadSideNoteSegment(CSegmentStream& segments, uint32_t tag, int32_t id, CSideDataStore& store) {
    if (!segments.OpenSegment(tag)) return engine_result::kBadData;
    // The entry is made before the head is checked, so bad data can leave it empty or partly
    // filled; LoadSideNotes clears the store in that case.
    if (!store.CreateOrClear(id)) return engine_result::kNoMemory;
    std::array<uint32_t, 3> head{};
    if (segments.ReadU32s(head.data(), 3) != 3) return engine_result::kBadData;
    // the length must be backed by the segment before anything is taken for it
    if (head[0] != tag || head[1] != 0 || head[2] > segments.GetRemainingBytes()) return engine_result::kBadData;
    std::array<uint8_t, kSideNotePiece> piece{};
    for (uint32_t done = 0; done < head[2];) {
        const uint32_t size = std::min(kSideNotePiece, head[2] - done);
        if (segments.Read(piece.data(), size) != size) return engine_result::kBadData;
        if (!store.Append(std::span<const uint8_t>(piece.data(), size))) return engine_result::kNoMemory;
        done += size;
    }
    return engine_result::kOk;
}

}  // namespace

int32_t SaveSideNotes(const CSideDataStore& store, const CDocElementInfo& info, plat::IStorage* storage) {
    // SaveSideNotes tests both entries by name, apart from the table: an entry added there must be
    // tested here too, or a store holding it alone would lose its stream.
    if (!store.View(CSideDataStore::kSideNotes) && !store.View(CSideDataStore::kCellData)) {
        return further_streams::RemoveOld(storage, kSideNoteStreamName);
    }
    plat::ComPtr<plat::IStream> stream;
    if (const int32_t created = further_streams::CreateStamped(info, storage, kSideNoteStreamName, stream);
        created != engine_result::kOk) {
        return created;
    }
    const int32_t written = WriteSideNoteSegments(stream.Get(), store);
    stream.Reset();
    return further_streams::EndWriting(storage, kSideNoteStreamName, written);
}

int32_t LoadSideNotes(CSideDataStore& store, plat::IStorage* storage) {
    // Emptied first, so that a document without the stream ends up with no notes rather than those
    // of the one before.
    store.Clear();
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = further_streams::OpenToRead(storage, kSideNoteStreamName, stream);
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return engine_result::kElementAbsent;
    CSegmentStream segments;
    if (!segments.Attach(stream.Get(), true, 0)) return engine_result::kBadData;
    int32_t loaded = engine_result::kOk;
    for (const auto& [tag, id] : kSideNoteSegments) {
        // A missing segment is no error: its entry simply stays absent, as it was when saved.
        if (loaded == engine_result::kOk && segments.HasSegment(tag)) loaded = ReadSideNoteSegment(segments, tag, id, store);
    }
    store.Close();
    static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    // With a good first segment and a bad second one, the first is dropped as well, so no half of
    // the data remains.
    if (loaded != engine_result::kOk) store.Clear();
    return loaded;
}

}  // namespace vlk
