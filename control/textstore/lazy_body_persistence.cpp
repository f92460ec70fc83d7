// Saving the body text in pieces and loading it, at once or piece by piece on demand.
//
// The "QLST" form of segment 0: the tag, the version, the number m of pieces, m entries
// {length, segment identifier} and the index of the last piece to load at once (all 32-bit,
// big-endian). Each non-empty piece keeps its units and its records in run form in a segment
// of its own.
#include <algorithm>
#include <new>

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/record_runs.h"
#include "control/textstore/saved_text_elements.h"
#include "control/textstore/segment_hash.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_element_writer.h"
#include "control/textstore/text_segment_format.h"
#include "platform/base/exceptions.h"
#include "platform/storage/stream_room.h"

namespace vlk {

namespace {

constexpr uint64_t kPieceEntryBytes = 8;
// The room a whole text's stream takes at once: its units' bytes with an eighth more for the
// records, the blocks' ends and the tables.
constexpr uint64_t kStreamRoomPerUnit = 2;
constexpr uint64_t kStreamRoomExtra = 65536;

void Damaged() { throw plat::CArchiveException(plat::CArchiveException::badSchema); }

}  // namespace

bool CLazyTextStore::PeekSegmentTag(CSegmentStream& segments, uint32_t& tag) {
    // Only the tag's own bytes: the form's reader starts the segment again.
    return segments.ReadU32s(&tag, 1) == 1;
}

bool CLazyTextStore::LoadPieceTableForm(CSegmentStream& segments, uint32_t segmentId, plat::IStream* source) {
    try {
        uint32_t loadLimit = 0;
        if (!segments.OpenSegment(segmentId) || !CTextStore::SetStorageMode(true) ||
            !ReadPieceTable(segments, loadLimit)) {
            return false;
        }
        if (source != nullptr) {
            source_ = plat::ComPtr<plat::IStream>(source);
        } else {
            loadLimit = static_cast<uint32_t>(pieces_.size() - 1);
        }
        LoadPieces(segments, static_cast<int32_t>(loadLimit));
    } catch (const plat::CException&) {
        SetCount(lastLoaded_ + 2);
        return false;
    } catch (const std::bad_alloc&) {
        SetCount(lastLoaded_ + 2);
        return false;
    }
    return true;
}

bool CLazyTextStore::LoadSegment(CSegmentStream& stream, uint32_t segmentId) {
    Clear();
    uint32_t tag = 0;
    if (!stream.OpenSegment(segmentId)) return false;
    if (stream.GetSegmentSize() == 0 || !PeekSegmentTag(stream, tag) || tag != kPieceTableTag) {
        return CTextStore::LoadSegment(stream, segmentId);
    }
    const bool ok = LoadPieceTableForm(stream, segmentId, nullptr);
    FreeTable();
    if (!ok) {
        Clear();
    } else {
        ClearModified();
    }
    stream.EndSegment();
    return ok;
}

bool CLazyTextStore::ReadPieceTable(CSegmentStream& segments, uint32_t& loadLimit) {
    CSegmentReader reader(&segments);
    if (reader.ReadU32() != kPieceTableTag || reader.ReadU32() != kStreamVersionTag) return false;
    const uint32_t count = reader.ReadU32();
    const uint64_t left = segments.GetRemainingBytes() + reader.BufferedBytes();
    if (count == 0 || count > kMaxPieces || uint64_t{count} * kPieceEntryBytes + 4 > left) return false;
    std::vector<TextPiece> pieces(count);
    std::vector<int32_t> usedSegments;
    int64_t total = 0;
    for (TextPiece& piece : pieces) {
        const uint32_t length = reader.ReadU32();
        const uint32_t segmentId = reader.ReadU32();
        piece.Start = static_cast<int32_t>(total);
        total += length;
        if (length > static_cast<uint32_t>(kMaxCount) || total >= kMaxCount) return false;
        piece.Length = static_cast<int32_t>(length);
        if (length == 0) continue;
        // Each piece's units (two bytes an element) must lie in a segment of its own.
        uint64_t bytes = 0;
        if (segmentId == 0 || segmentId > static_cast<uint32_t>(INT32_MAX) ||
            !segments.GetSegmentSizeOf(segmentId, bytes) || bytes < uint64_t{length} * 2) {
            return false;
        }
        piece.SegmentId = static_cast<int32_t>(segmentId);
        usedSegments.push_back(piece.SegmentId);
    }
    std::sort(usedSegments.begin(), usedSegments.end());
    if (std::adjacent_find(usedSegments.begin(), usedSegments.end()) != usedSegments.end()) return false;
    loadLimit = std::min(reader.ReadU32(), count - 1);
    pieces_ = std::move(pieces);
    validStarts_ = static_cast<int32_t>(count);
    loadedPieces_ = 0;
    lastLoaded_ = -1;
    SetCount(static_cast<int32_t>(total) + 1);
    return true;
}

void CLazyTextStore::LoadPieces(CSegmentStream& segments, int32_t target) {
    const int32_t last = static_cast<int32_t>(pieces_.size()) - 1;
    if (target < 0 || target > last) target = last;
    // Edits before the pending pieces have moved their starts.
    ComputeStarts(target);
    std::vector<char16_t> units;
    for (; loadedPieces_ <= target; ++loadedPieces_) {
        TextPiece& piece = pieces_[static_cast<size_t>(loadedPieces_)];
        if (piece.Length > 0 && piece.SegmentId >= 0) {
            const auto length = static_cast<uint32_t>(piece.Length);
            const auto segmentId = static_cast<uint32_t>(piece.SegmentId);
            if (!segments.OpenSegment(segmentId) || segments.GetSegmentSize() < uint64_t{length} * 2) {
                Damaged();
            }
            CSavedTextElements text(segments, 0, length);
            units.resize(length);
            for (uint32_t done = 0; done < length;) done += text.ReadUnits(units.data() + done, length - done);
            // A piece goes in whole or not at all, so the arrays always end with whole pieces.
            if (!InsertIntoArrays(piece.Start, piece.Length, units.data(), nullptr)) {
                throw plat::CMemoryException();
            }
            try {
                OverwriteLoadedRecords(piece.Start, text);
            } catch (...) {
                RemoveFromArrays(piece.Start, piece.Length);
                throw;
            }
            piece.SegmentHash = text.Hash();
            piece.Flags |= TextPiece::kHashKnown;
            segments.EndSegment();
        }
        lastLoaded_ += piece.Length;
    }
    if (loadedPieces_ > last) source_.Reset();
}

bool CLazyTextStore::LoadUpTo(int32_t position) {
    if (!source_) return true;
    const int32_t target = position < 0 ? -1 : FindPiece(position);
    CSegmentStream segments;
    try {
        if (!segments.Attach(source_.Get(), true, 0)) return false;
        LoadPieces(segments, target);
    } catch (const plat::CException&) {
        static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
        return false;
    } catch (const std::bad_alloc&) {
        static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
        return false;
    }
    static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    return true;
}

bool CLazyTextStore::LoadBody(plat::IStream* stream, bool lazy) {
    Clear();
    CSegmentStream segments;
    if (!segments.Attach(stream, true, 0) || !segments.OpenSegment(0)) return false;
    if (segments.GetSegmentSize() == 0) return true;
    uint32_t tag = 0;
    if (!PeekSegmentTag(segments, tag)) return false;
    if (tag == kTextSegmentTag) return CTextStore::LoadSegment(segments, 0);
    if (tag != kPieceTableTag) return false;
    const bool ok = LoadPieceTableForm(segments, 0, lazy ? stream : nullptr);
    if (!ok) {
        Clear();
        return false;
    }
    ClearModified();
    segments.EndSegment();
    static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    return true;
}

bool CLazyTextStore::Repartition() {
    if (!LoadUpTo(-1)) return false;
    FreeTable();
    const int32_t elements = GetCount() - 1;
    const int32_t count = elements / kPieceSize;
    if (count < 2) return true;
    try {
        pieces_.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        FreeTable();
        return false;
    }
    const int32_t each = elements / count;
    for (int32_t i = 0; i < count; ++i) {
        TextPiece& piece = pieces_[static_cast<size_t>(i)];
        piece.Start = i * each;
        piece.Length = i + 1 < count ? each : elements - each * (count - 1);
        piece.Flags = TextPiece::kDirty;
    }
    validStarts_ = count;
    loadedPieces_ = count;
    lastLoaded_ = elements - 1;
    return true;
}

void CLazyTextStore::DropEmptyPieces() {
    size_t kept = 0;
    int32_t loadedKept = 0;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].Length == 0) continue;
        if (static_cast<int32_t>(i) < loadedPieces_) ++loadedKept;
        pieces_[kept++] = pieces_[i];
    }
    pieces_.resize(kept);
    loadedPieces_ = loadedKept;
    validStarts_ = 0;
    ComputeStarts(-1);
}

bool CLazyTextStore::HoldsCleanPieces(CSegmentStream& segments, const plat::IStream* target) const {
    // The source holds the pieces still to be loaded, and every other clean piece as it was
    // loaded from it or last written into it.
    if (source_ && source_.Get() == target) return true;
    for (const TextPiece& piece : pieces_) {
        if ((piece.Flags & TextPiece::kDirty) != 0 || piece.Length == 0) continue;
        uint64_t hash = 0;
        if ((piece.Flags & TextPiece::kHashKnown) == 0 || piece.SegmentId <= 0 ||
            !HashSegment(segments, static_cast<uint32_t>(piece.SegmentId), hash) || hash != piece.SegmentHash) {
            return false;
        }
    }
    return true;
}

bool CLazyTextStore::WritePiece(CSegmentStream& segments, TextPiece& piece) {
    if (piece.SegmentId >= 0) {
        if (!segments.CreateSegment(static_cast<uint32_t>(piece.SegmentId))) return false;
    } else {
        uint32_t id = 0;
        if (!segments.CreateNewSegment(id)) return false;
        piece.SegmentId = static_cast<int32_t>(id);
    }
    CHashingSegmentWriter writer(&segments);
    WriteTextElements(*this, writer, piece.Start, piece.Start + piece.Length);
    writer.Detach();
    piece.SegmentHash = writer.GetHash();
    piece.Flags |= TextPiece::kHashKnown;
    return segments.EndSegment();
}

void CLazyTextStore::WritePieceTable(CSegmentStream& segments) {
    if (!segments.OpenSegment(0)) Damaged();
    CSegmentWriter writer(&segments);
    writer.WriteU32(kPieceTableTag).WriteU32(kStreamVersionTag).WriteU32(static_cast<uint32_t>(pieces_.size()));
    for (const TextPiece& piece : pieces_) {
        writer.WriteU32(static_cast<uint32_t>(piece.Length)).WriteU32(static_cast<uint32_t>(piece.SegmentId));
    }
    // Every piece is loaded at once: the caret's page is not known here.
    writer.WriteU32(static_cast<uint32_t>(pieces_.size() - 1));
    writer.Detach();
    segments.EndSegment();
}

bool CLazyTextStore::SaveBody(plat::IStream* stream, bool incremental) {
    if (stream == nullptr) return false;
    CSegmentStream segments;
    bool keepLayout = incremental && IsAcceptableLayout() && segments.Attach(stream, true, CSegmentStream::kWriteMode) &&
                      HoldsCleanPieces(segments, stream);
    if (!keepLayout) {
        static_cast<void>(segments.Detach(false));  // the stream is attached again below, from scratch
        if (!Repartition() || !segments.Attach(stream, false, CSegmentStream::kWriteMode)) return false;
        // The text is written whole: the stream takes about its room at once.
        const auto units = static_cast<uint64_t>(GetCount());
        plat::ReserveStreamRoom(stream, kStreamRoomPerUnit * units + units / 4 + kStreamRoomExtra);
    }
    bool ok = false;
    try {
        if (pieces_.empty()) {
            ok = SaveSegment(segments, 0);
        } else {
            ComputeStarts(-1);
            ok = segments.CreateSegment(0) && segments.EndSegment();
            for (TextPiece& piece : pieces_) {
                if (!ok) break;
                if (piece.Length == 0) {
                    // a segment already gone needs no deleting
                    if (piece.SegmentId > 0) static_cast<void>(segments.DeleteSegment(static_cast<uint32_t>(piece.SegmentId)));
                    piece.SegmentId = -1;
                } else if ((piece.Flags & TextPiece::kDirty) != 0) {
                    ok = WritePiece(segments, piece);
                }
            }
            if (ok) {
                DropEmptyPieces();
                if (pieces_.empty()) {
                    ok = SaveSegment(segments, 0);
                } else {
                    WritePieceTable(segments);
                }
            }
        }
    } catch (const plat::CException&) {
        ok = false;
    }
    const bool committed = segments.Detach(true);
    if (ok && committed) ClearModified();
    return ok && committed;
}

}  // namespace vlk
