/*
 * Rebuilds the reading order of an edited document's text and reads bytes through it.
 * BuildPieceIndex merges main and appended piece lengths under the edit list into entries of
 * source, offset and length. CPieceTextReader finds the entry that holds a text offset and copies
 * from that entry's stream. The reader borrows both the index and the streams, so they must
 * outlive it.
 */
#include "control/mergedata/merge_source_pieces.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/segment_streams.h"

namespace vlk {

namespace {

constexpr uint32_t kPieceStreamLengthSize = 4;

}  // namespace

int32_t BuildPieceIndex(plat::IStream* mainPieces, plat::IStream* edits, plat::IStream* appendedPieces,
                        std::vector<MergeTextPiece>& index) {
    index.clear();
    std::vector<uint16_t> mainLengths;
    std::vector<uint16_t> appendedLengths;
    std::vector<SegmentEdit> editList;
    for (const int32_t code : {ReadSegmentTable(mainPieces, mainLengths), ReadEditList(edits, editList),
                               ReadSegmentTable(appendedPieces, appendedLengths)}) {
        // Running out of memory keeps its own code; every other failure of the three reads becomes
        // kBadData.
        if (code == engine_result::kNoMemory) return code;
        if (code != engine_result::kOk) return engine_result::kBadData;
    }
    int64_t count = static_cast<int64_t>(mainLengths.size());
    // With 5 main pieces, an edit that replaces 1 and adds 2 makes the count 6.
    for (const SegmentEdit& edit : editList) count += int64_t{edit.addedCount} - edit.replacedCount;
    // Every entry takes a piece of one of the tables: more cannot be filled.
    count = std::clamp<int64_t>(count, 0, static_cast<int64_t>(mainLengths.size() + appendedLengths.size()));
    try {
        index.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    size_t p = 0;             // the next main piece
    size_t appended = 0;      // the next appended piece
    uint32_t mainOffset = 0;  // running offsets in the two streams
    uint32_t appendedOffset = 0;
    size_t nextEdit = 0;
    while (std::cmp_less(index.size(), count)) {
        // Edits must come in ascending mainIndex: one that p has already passed never matches and
        // holds back those behind it. The test precedes the bounds check below, so an edit can
        // also add pieces after the last main one.
        if (nextEdit < editList.size() && editList[nextEdit].mainIndex == p) {
            const SegmentEdit& edit = editList[nextEdit++];
            for (uint16_t i = 0; i < edit.addedCount && std::cmp_less(index.size(), count); ++i) {
                if (appended >= appendedLengths.size()) return engine_result::kBadData;
                const uint16_t length = appendedLengths[appended++];
                index.push_back({kPieceFromAppendedText, appendedOffset, length});
                appendedOffset += length;
            }
            // Replaced pieces get no entry but still advance mainOffset. Main lengths 10, 20, 30
            // with piece 1 replaced by an appended piece of 7 give main 0/10, appended 0/7, main
            // 30/30.
            for (uint16_t i = 0; i < edit.replacedCount; ++i) {
                if (p >= mainLengths.size()) return engine_result::kBadData;
                mainOffset += mainLengths[p++];
            }
            continue;
        }
        if (p >= mainLengths.size()) return engine_result::kBadData;
        index.push_back({kPieceFromMainText, mainOffset, mainLengths[p]});
        mainOffset += mainLengths[p++];
    }
    return engine_result::kOk;
}

int32_t CPieceTextReader::Read(uint64_t offset, std::span<uint8_t> bytes, size_t& got) {
    got = 0;
    // Reads move forward: the walk starts at the piece of the last read unless the offset lies
    // before it, so that reading a text costs one pass over its pieces.
    if (offset < cursorStart_) {
        cursorPiece_ = 0;
        cursorStart_ = 0;
    }
    // The <= steps over empty pieces and over a piece that ends exactly at offset: with lengths 10
    // and 20, offset 10 starts in the second.
    while (cursorPiece_ < index_.size() && cursorStart_ + index_[cursorPiece_].length <= offset) {
        cursorStart_ += index_[cursorPiece_++].length;
    }
    size_t piece = cursorPiece_;
    // Past the last piece cursorStart_ equals the text's length, so only an offset exactly at the
    // end succeeds with nothing read.
    if (piece >= index_.size()) return offset == cursorStart_ ? engine_result::kOk : engine_result::kOtherFailure;
    const uint64_t start = cursorStart_;
    uint64_t within = offset - start;
    // Only the first piece is entered part-way; within is 0 for those after it.
    for (; piece < index_.size() && got < bytes.size(); ++piece, within = 0) {
        const MergeTextPiece& entry = index_[piece];
        plat::IStream* stream = streams_[entry.source == kPieceFromAppendedText ? 1 : 0];
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(entry.length - within, bytes.size() - got));
        uint32_t read = 0;
        // A short read counts as failure, since the index promises want bytes in this piece.
        if (stream == nullptr ||
            plat::Failed(stream->Seek(static_cast<int64_t>(uint64_t{entry.offset} + kPieceStreamLengthSize + within),
                                      plat::STREAM_SEEK_SET, nullptr)) ||
            plat::Failed(stream->Read(bytes.data() + got, want, &read)) || read != want) {
            return engine_result::kOtherFailure;
        }
        got += read;
    }
    return engine_result::kOk;
}

}  // namespace vlk
