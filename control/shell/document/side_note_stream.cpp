/*
 * Saves and loads the side-note and cell-note blocks as tagged segments of one stream. Both
 * directions walk the same list of tags and blocks, so the order and the tags agree. A save
 * creates the stream, writes the blocks that exist, lets the stream go and leaves the outcome to
 * EndWriting. A load collects into a separate set and hands it over only when each segment found
 * was read in full.
 */
#include "control/shell/document/side_note_stream.h"

#include <algorithm>
#include <array>
#include <utility>

#include "control/shell/core/engine_result_codes.h"
#include "control/shell/document/further_stream_io.h"
#include "control/textstore/segment_stream.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

constexpr uint32_t kSideNoteTag = plat::FourCharTag("Visn");
constexpr uint32_t kCellNoteTag = plat::FourCharTag("Cell");
constexpr uint32_t kSideNotePiece = 128;

// Each block with the tag of its segment, in the order of the stream.
template <class Blocks>
auto SideNoteSegments(Blocks& blocks) {
    // The array points into the caller's blocks, which must outlive it. As a template it gives
    // read-only pointers for a save and writable ones for a load.
    return std::array{std::pair{kSideNoteTag, &blocks.sideNotes}, std::pair{kCellNoteTag, &blocks.cellNotes}};
}

[[nodiscard]] int32_t WriteSideNoteSegment(CSegmentStream& segments, uint32_t tag, const std::vector<uint8_t>& block) {
    // The head stores the length in 32 bits, so a longer block is refused before its segment is
    // begun.
    if (block.size() > UINT32_MAX || !segments.CreateSegment(tag)) return engine_result::kNoMemory;
    const std::array<uint32_t, 3> head{tag, 0, static_cast<uint32_t>(block.size())};
    bool written = segments.WriteU32s(head.data(), 3) == 3;
    // A 300-byte block goes out as 128, 128 and 44 bytes; an empty one leaves just the 12-byte
    // head. The first short write ends the loop.
    for (size_t done = 0; written && done < block.size();) {
        const auto piece = static_cast<uint32_t>(std::min<size_t>(kSideNotePiece, block.size() - done));
        written = segments.Write(block.data() + done, piece) == piece;
        done += piece;
    }
    // Reached after a failed write as well, so a segment that was begun is also ended.
    segments.EndSegment();
    return written ? engine_result::kOk : engine_result::kWriteFailed;
}

[[nodiscard]] int32_t WriteSideNoteSegments(plat::IStream* stream, const CSideNoteBlocks& blocks) {
    CSegmentStream segments;
    if (!segments.Attach(stream, false, CSegmentStream::kWriteMode)) return engine_result::kWriteFailed;
    int32_t written = engine_result::kOk;
    for (const auto& [tag, block] : SideNoteSegments(blocks)) {
        if (written == engine_result::kOk && block->has_value()) written = WriteSideNoteSegment(segments, tag, **block);
    }
    // Detaching happens after a failure too, but its own failure is reported only when the writes
    // succeeded; the earlier code is not overwritten.
    const bool detached = segments.Detach(true);
    return written == engine_result::kOk && !detached ? engine_result::kOtherFailure : written;
}

// The block of one segment; false for bad data.
[[nodiscard]] bool ReadSideNoteSegment(CSegmentStream& segments, uint32_t tag, std::vector<uint8_t>& block) {
    std::array<uint32_t, 3> head{};
    if (!segments.OpenSegment(tag) || segments.ReadU32s(head.data(), 3) != 3) return false;
    // the length must be backed by the segment before anything is allocated for it
    if (head[0] != tag || head[1] != 0 || head[2] > segments.GetRemainingBytes()) return false;
    // A length of 0 is valid and gives a block that exists but is empty, unlike a segment that is
    // absent.
    block.resize(head[2]);
    for (size_t done = 0; done < block.size();) {
        const auto piece = static_cast<uint32_t>(std::min<size_t>(kSideNotePiece, block.size() - done));
        if (segments.Read(block.data() + done, piece) != piece) return false;
        done += piece;
    }
    return true;
}

}  // namespace

int32_t SaveSideNotes(const CSideNoteBlocks& blocks, const CDocElementInfo& info, plat::IStorage* storage) {
    if (!blocks.sideNotes.has_value() && !blocks.cellNotes.has_value()) {
        return further_streams::RemoveOld(storage, kSideNoteStreamName);
    }
    plat::ComPtr<plat::IStream> stream;
    if (const int32_t created = further_streams::CreateStamped(info, storage, kSideNoteStreamName, stream);
        created != engine_result::kOk) {
        return created;
    }
    const int32_t written = WriteSideNoteSegments(stream.Get(), blocks);
    // The reference is released before EndWriting deals with the stream by its name.
    stream.Reset();
    return further_streams::EndWriting(storage, kSideNoteStreamName, written);
}

int32_t LoadSideNotes(CSideNoteBlocks& blocks, plat::IStorage* storage) {
    // Emptied first, so that each failing return below leaves the caller without blocks.
    blocks = {};
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = further_streams::OpenToRead(storage, kSideNoteStreamName, stream);
    // A document without the stream simply has no notes, which counts as success; other open
    // failures do not.
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return engine_result::kElementAbsent;
    CSegmentStream segments;
    if (!segments.Attach(stream.Get(), true, 0)) return engine_result::kBadData;
    CSideNoteBlocks read;
    bool loaded = true;
    for (const auto& [tag, block] : SideNoteSegments(read)) {
        // After a bad segment the rest are passed over, yet control still reaches the Detach
        // below.
        if (!loaded || !segments.HasSegment(tag)) continue;
        std::vector<uint8_t> bytes;
        loaded = ReadSideNoteSegment(segments, tag, bytes);
        *block = std::move(bytes);
    }
    static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    if (!loaded) return engine_result::kBadData;
    blocks = std::move(read);
    return engine_result::kOk;
}

}  // namespace vlk
