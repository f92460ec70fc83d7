#include "control/recordstreams/stored_text_stream_reader.h"

#include <algorithm>
#include <array>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/engine_code_map.h"
#include "control/records/length_prefixed_stream.h"
#include "control/records/record_streams.h"
#include "control/records/stored_text_buffers.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kStreamReadPiece = 1024;

// One stream of the set: where it stands and how much its length word says it holds.
struct CountedStream {
    plat::ComPtr<plat::IStream> stream;
    uint64_t position = 0;
    uint32_t total = 0;
};

struct StoredTextStreamSet {
    CountedStream bytes;
    CountedStream values;
    CountedStream runs;
    CountedStream addedBytes;
    CountedStream addedWords;
};

// The attribute words of the main text as runs: value i covers counts[i] bytes.
struct StoredTextRuns {
    std::vector<uint32_t> values;
    std::vector<uint32_t> counts;
    size_t Pairs() const { return std::min(values.size(), counts.size()); }
};

// Where a walk over the runs stands: run index and the byte offset at which that run starts.
struct RunCursor {
    size_t index = 0;
    uint64_t start = 0;
};

// Opens the stream of the kind and reads its total length: 1, 0 when the storage has none, or
// the failure.
int32_t OpenCounted(plat::IStorage* storage, uint16_t kind, CountedStream& out) {
    out.stream = OpenRecordStream(storage, RecordStreamId::OfKind(kind));
    if (!out.stream) return engine_result::kElementAbsent;
    if (const int32_t code = ReadStreamTotalLength(out.stream.Get(), &out.total); code != engine_result::kOk) {
        return code;
    }
    out.position = kStreamLengthSize;
    return engine_result::kOk;
}

enum class StoredTextForm { kNone, kSimple, kEdited };

// Opens the streams of the stored text: the form found, or a failure code.
int32_t OpenStoredText(plat::IStorage* storage, StoredTextStreamSet& set, StoredTextForm& form) {
    form = StoredTextForm::kNone;
    for (auto [kind, stream] : {std::pair{record_stream_kind::kStoredTextBytes, &set.bytes},
                                std::pair{record_stream_kind::kStoredTextWords, &set.values},
                                std::pair{record_stream_kind::kStoredTextRuns, &set.runs}}) {
        if (const int32_t code = OpenCounted(storage, kind, *stream); code != engine_result::kOk) {
            return code == engine_result::kElementAbsent ? engine_result::kOk : code;
        }
    }
    const int32_t added = OpenCounted(storage, record_stream_kind::kAddedTextBytes, set.addedBytes);
    if (added == engine_result::kElementAbsent) {
        form = StoredTextForm::kSimple;
        return engine_result::kOk;
    }
    if (added != engine_result::kOk) return added;
    const int32_t words = OpenCounted(storage, record_stream_kind::kAddedTextWords, set.addedWords);
    if (words == engine_result::kElementAbsent) return engine_result::kOk;
    if (words != engine_result::kOk) return words;
    form = StoredTextForm::kEdited;
    return engine_result::kOk;
}

// Reads out.size() bytes from offset of the stream's data (after its length word), seeking
// only when the stream is not there already: 1, -2 when they lie past the stream's total
// length, or the failure of the read.
int32_t ReadStoredStreamAt(CountedStream& in, uint64_t offset, std::span<uint8_t> out) {
    const uint64_t start = kStreamLengthSize + offset;
    if (start > in.total || out.size() > in.total - start) return engine_result::kBadData;
    if (in.position != start) {
        if (const plat::HRESULT hr = in.stream->Seek(static_cast<int64_t>(start), plat::STREAM_SEEK_SET, nullptr);
            plat::Failed(hr)) {
            return MapStreamResult(hr);
        }
        in.position = start;
    }
    if (const int32_t code = ReadRecordBytes(in.stream.Get(), out); code != engine_result::kOk) return code;
    in.position += out.size();
    return engine_result::kOk;
}

// Appends length bytes from offset of the stream's data to the buffer, in pieces of 1024.
int32_t AppendStreamBytes(CountedStream& in, uint64_t offset, uint32_t length, plat::GrowableBuffer& bytes) {
    if (offset + length > in.total - kStreamLengthSize) return engine_result::kBadData;
    std::array<uint8_t, kStreamReadPiece> piece{};
    for (uint32_t done = 0; done < length;) {
        const std::span<uint8_t> part(piece.data(), std::min(kStreamReadPiece, length - done));
        if (const int32_t code = ReadStoredStreamAt(in, offset + done, part); code != engine_result::kOk) return code;
        if (!bytes.Insert(bytes.Size(), part)) return engine_result::kNoMemory;
        done += static_cast<uint32_t>(part.size());
    }
    return engine_result::kOk;
}

// The whole data of a stream as u32 values (a cut value at the end is left out).
int32_t ReadU32Table(CountedStream& in, std::vector<uint32_t>& out) {
    std::vector<uint8_t> data((in.total - kStreamLengthSize) / sizeof(uint32_t) * sizeof(uint32_t));
    if (const int32_t code = ReadStoredStreamAt(in, 0, data); code != engine_result::kOk) return code;
    out.resize(data.size() / sizeof(uint32_t));
    plat::LoadInts<plat::ByteOrder::kLittle>(data.data(), std::span(out));
    return engine_result::kOk;
}

int32_t ReadRuns(StoredTextStreamSet& set, StoredTextRuns& runs) {
    if (const int32_t code = ReadU32Table(set.values, runs.values); code != engine_result::kOk) return code;
    return ReadU32Table(set.runs, runs.counts);
}

// The words of the whole main text: each run's value as often as its count says. Runs that
// cover more than the byteCount bytes read are refused before they are expanded.
int32_t ExpandMainWords(const StoredTextRuns& runs, uint32_t byteCount, plat::GrowableBuffer& words) {
    uint64_t total = 0;
    for (size_t i = 0; i < runs.Pairs(); ++i) total += runs.counts[i];
    if (total > byteCount) return engine_result::kBadData;
    for (size_t i = 0; i < runs.Pairs(); ++i) {
        if (!FillStoredWords(words, words.Count(), runs.counts[i], runs.values[i])) return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

int32_t ReadSimpleForm(StoredTextStreamSet& set, plat::GrowableBuffer& bytes, plat::GrowableBuffer& words) {
    if (const int32_t code = AppendStreamBytes(set.bytes, 0, set.bytes.total - kStreamLengthSize, bytes);
        code != engine_result::kOk) {
        return code == engine_result::kBadData ? engine_result::kOtherFailure : code;
    }
    StoredTextRuns runs;
    if (const int32_t code = ReadRuns(set, runs); code != engine_result::kOk) return code;
    if (const int32_t code = ExpandMainWords(runs, bytes.Count(), words); code != engine_result::kOk) return code;
    return bytes.Count() == words.Count() ? engine_result::kOk : engine_result::kBadData;
}

int32_t ReadSegmentList(plat::IStorage* storage, std::vector<StoredTextSegment>& list) {
    std::vector<uint16_t> mainLengths;
    std::vector<SegmentEdit> edits;
    std::vector<uint16_t> addedLengths;
    const auto main = OpenRecordStream(storage, RecordStreamId::OfKind(record_stream_kind::kMainSegments));
    const auto editList = OpenRecordStream(storage, RecordStreamId::OfKind(record_stream_kind::kEditList));
    const auto added = OpenRecordStream(storage, RecordStreamId::OfKind(record_stream_kind::kAddedSegments));
    if (!main || !editList || !added) return engine_result::kOtherFailure;
    if (const int32_t code = ReadSegmentTable(main.Get(), mainLengths); code != engine_result::kOk) return code;
    if (const int32_t code = ReadEditList(editList.Get(), edits); code != engine_result::kOk) return code;
    if (const int32_t code = ReadSegmentTable(added.Get(), addedLengths); code != engine_result::kOk) return code;
    return BuildSegmentList(mainLengths, edits, addedLengths, list);
}

// The words of a main-text segment from the runs. The cursor keeps the walk's place, so that
// segments in text order are expanded without walking the runs from the start again.
int32_t ExpandSegmentWords(const StoredTextRuns& runs, RunCursor& cursor, uint32_t offset, uint32_t length,
                           plat::GrowableBuffer& words) {
    if (offset < cursor.start) cursor = RunCursor{};
    const size_t pairs = runs.Pairs();
    while (cursor.index < pairs && cursor.start + runs.counts[cursor.index] <= offset) {
        cursor.start += runs.counts[cursor.index];
        ++cursor.index;
    }
    if (cursor.index >= pairs) return kStoredTextSegmentPastRuns;
    uint64_t position = offset;
    uint32_t left = length;
    // Runs that end before the segment does leave it short; the caller's count check finds that.
    while (left > 0 && cursor.index < pairs) {
        const uint64_t runEnd = cursor.start + runs.counts[cursor.index];
        const auto n = static_cast<uint32_t>(std::min<uint64_t>(left, runEnd - position));
        if (!FillStoredWords(words, words.Count(), n, runs.values[cursor.index])) return engine_result::kNoMemory;
        left -= n;
        position += n;
        if (position == runEnd) {
            cursor.start = runEnd;
            ++cursor.index;
        }
    }
    return engine_result::kOk;
}

// The words of an added-text segment: one u32 per byte from the added words' stream.
int32_t ReadSegmentWords(CountedStream& in, uint32_t offset, uint32_t length, plat::GrowableBuffer& words) {
    const uint64_t start = uint64_t{offset} * kStoredWordSize;
    const uint64_t size = uint64_t{length} * kStoredWordSize;
    if (start + size > in.total - kStreamLengthSize) return engine_result::kBadData;
    std::array<uint8_t, kStreamReadPiece> piece{};
    for (uint64_t done = 0; done < size;) {
        const std::span<uint8_t> part(piece.data(), static_cast<size_t>(std::min<uint64_t>(kStreamReadPiece, size - done)));
        if (const int32_t code = ReadStoredStreamAt(in, start + done, part); code != engine_result::kOk) return code;
        // The stream keeps the words in the buffer's own little-endian form.
        if (!words.Insert(words.Size(), part)) return engine_result::kNoMemory;
        done += part.size();
    }
    return engine_result::kOk;
}

int32_t ReadEditedForm(plat::IStorage* storage, StoredTextStreamSet& set, plat::GrowableBuffer& bytes,
                       plat::GrowableBuffer& words) {
    std::vector<StoredTextSegment> list;
    if (const int32_t code = ReadSegmentList(storage, list); code != engine_result::kOk) return code;
    StoredTextRuns runs;
    if (const int32_t code = ReadRuns(set, runs); code != engine_result::kOk) return code;
    RunCursor cursor;
    for (const StoredTextSegment& segment : list) {
        const bool main = segment.source == StoredTextSource::kMain;
        // Each segment's bytes are read before its words, so the words never outgrow the bytes
        // that the streams really hold.
        if (const int32_t code =
                AppendStreamBytes(main ? set.bytes : set.addedBytes, segment.offset, segment.length, bytes);
            code != engine_result::kOk) {
            return code;
        }
        const int32_t code = main ? ExpandSegmentWords(runs, cursor, segment.offset, segment.length, words)
                                  : ReadSegmentWords(set.addedWords, segment.offset, segment.length, words);
        if (code != engine_result::kOk) return code;
    }
    // Counts that differ here have always been reported as a memory failure.
    return bytes.Count() == words.Count() ? engine_result::kOk : engine_result::kNoMemory;
}

}  // namespace

int32_t BuildSegmentList(std::span<const uint16_t> mainLengths, std::span<const SegmentEdit> edits,
                         std::span<const uint16_t> addedLengths, std::vector<StoredTextSegment>& list) {
    list.clear();
    // Every edit inserts its own segments of the added text, so the list stays within the two
    // tables' counts and cannot grow past what the streams back.
    uint64_t inserted = 0;
    int64_t count = static_cast<int64_t>(mainLengths.size());
    for (const SegmentEdit& edit : edits) {
        if (size_t{edit.firstAdded} + edit.addedCount > addedLengths.size() ||
            size_t{edit.mainIndex} + edit.replacedCount > mainLengths.size()) {
            return engine_result::kBadData;
        }
        inserted += edit.addedCount;
        count += int64_t{edit.addedCount} - edit.replacedCount;
    }
    if (inserted > addedLengths.size() || count < 0) return engine_result::kBadData;
    try {
        list.reserve(static_cast<size_t>(count));
        size_t m = 0;
        size_t next = 0;
        uint32_t mainOffset = 0;
        uint32_t addedOffset = 0;
        while (list.size() < static_cast<size_t>(count)) {
            if (next < edits.size() && edits[next].mainIndex == m) {
                const SegmentEdit& edit = edits[next++];
                for (uint32_t k = edit.firstAdded; k < uint32_t{edit.firstAdded} + edit.addedCount; ++k) {
                    list.push_back({StoredTextSource::kAdded, addedOffset, addedLengths[k]});
                    addedOffset += addedLengths[k];
                }
                for (size_t k = m; k < m + edit.replacedCount; ++k) mainOffset += mainLengths[k];
                m += edit.replacedCount;
                continue;
            }
            // Also an edit that applies behind the walk: the main segments run out before the
            // list is full.
            if (m >= mainLengths.size()) return engine_result::kBadData;
            list.push_back({StoredTextSource::kMain, mainOffset, mainLengths[m]});
            mainOffset += mainLengths[m++];
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

int32_t ReadStoredTextStreams(plat::IStorage* storage, plat::GrowableBuffer& bytes, plat::GrowableBuffer& words,
                              uint32_t* count) {
    bytes.Empty();
    words.Empty();
    *count = 0;
    try {
        StoredTextStreamSet set;
        StoredTextForm form = StoredTextForm::kNone;
        if (const int32_t code = OpenStoredText(storage, set, form); code != engine_result::kOk) return code;
        if (form == StoredTextForm::kNone) return engine_result::kOk;
        const int32_t code =
            form == StoredTextForm::kSimple ? ReadSimpleForm(set, bytes, words) : ReadEditedForm(storage, set, bytes, words);
        if (code != engine_result::kOk) return code;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    *count = bytes.Count();
    return engine_result::kOk;
}

}  // namespace vlk
