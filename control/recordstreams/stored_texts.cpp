/*
 * Moves the main and footnote texts between their buffers and the storage, each as raw bytes plus
 * one attribute word per byte, the words stored as runs of equal values. The main text has whole
 * streams of its own, whose leading length counts itself; the footnote text forms the bodies of
 * two document records, so its writers hand back a body length. A pair's length is set only once
 * its bytes are in, and both the writers and the check of the footnote words rely on it. Footnote
 * bytes therefore have to be read before footnote words.
 */
#include "control/recordstreams/stored_texts.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/engine_code_map.h"
#include "control/records/length_prefixed_stream.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/stored_text_stream_reader.h"
#include "control/recordstreams/stream_of_kind.h"
#include "platform/storage/stream_room.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kTextCopyPiece = 1024;
// A run is a u32 word at offset 0 and a u16 count at offset 4, so 1024 / 6 * 6 gives pieces of
// 1020 bytes, which is 170 whole runs.
constexpr uint32_t kFootnoteRunSize = 6;
// Both run streams hold one u32 a run.
constexpr uint32_t kRunEntrySize = 4;
// Record bodies of runs are read in pieces of whole runs.
constexpr uint32_t kFootnoteRunPiece = kTextCopyPiece / kFootnoteRunSize * kFootnoteRunSize;

// Writes count bytes of the buffer from offset 0 in pieces of 1024: 1, -3 when the buffer holds
// fewer, or the failed write's code.
int32_t WriteBufferBytes(plat::IStream* stream, const plat::GrowableBuffer& bytes, uint32_t count) {
    // One fixed piece on the stack serves for the whole copy: 2500 bytes go out as 1024, 1024 and
    // 452. A count of zero writes nothing and answers 1.
    std::array<uint8_t, kTextCopyPiece> piece{};
    for (uint32_t done = 0; done < count;) {
        const std::span<uint8_t> part(piece.data(), std::min(kTextCopyPiece, count - done));
        // A short read means that count is larger than the buffer; stopping here keeps stale bytes
        // of the piece out of the stream.
        if (bytes.Read(done, part) != part.size()) return engine_result::kWriteFailed;
        if (const int32_t code = WriteRecordBytes(stream, part); code != engine_result::kOk) return code;
        done += static_cast<uint32_t>(part.size());
    }
    return engine_result::kOk;
}

int32_t WriteStoredTextU32(plat::IStream* stream, uint32_t value) {
    std::array<uint8_t, sizeof value> bytes{};
    plat::StoreLittle<uint32_t>(bytes.data(), value);
    return WriteRecordBytes(stream, bytes);
}

int32_t SeekStoredStreamStart(plat::IStream* stream) {
    const plat::HRESULT hr = stream->Seek(0, plat::STREAM_SEEK_SET, nullptr);
    return plat::Failed(hr) ? MapStreamResult(hr) : engine_result::kOk;
}

// Collects u32 entries and writes them in pieces of 1024 bytes.
class RunEntryWriter {
public:
    explicit RunEntryWriter(plat::IStream* stream) : stream_(stream) {}

    int32_t Put(uint32_t value) {
        // The piece holds 256 entries of 4 bytes, so fill_ meets its size exactly and no entry is
        // split. The last entries stay in the piece until the caller calls Flush.
        if (fill_ == piece_.size()) {
            if (const int32_t code = Flush(); code != engine_result::kOk) return code;
        }
        plat::StoreLittle<uint32_t>(piece_.data() + fill_, value);
        fill_ += sizeof value;
        return engine_result::kOk;
    }
    int32_t Flush() {
        const int32_t code = WriteRecordBytes(stream_, std::span(piece_.data(), fill_));
        // The piece counts as empty even after a failed write, so its entries are not offered a
        // second time.
        fill_ = 0;
        return code;
    }

private:
    plat::IStream* stream_;
    std::array<uint8_t, kTextCopyPiece> piece_{};
    size_t fill_ = 0;
};

// Splits the words into two parallel streams: entry i of values is a word, entry i of counts the
// number of bytes in a row that have it. The words A A A B B give the values A, B and the counts
// 3, 2. The number of runs is known only after the walk, so both streams begin with a zero length
// that is overwritten at the end.
int32_t WriteWordRuns(plat::IStream* values, plat::IStream* counts, const plat::GrowableBuffer& words) {
    if (const int32_t code = WriteStoredTextU32(values, 0); code != engine_result::kOk) return code;
    if (const int32_t code = WriteStoredTextU32(counts, 0); code != engine_result::kOk) return code;
    RunEntryWriter valueWriter(values);
    RunEntryWriter countWriter(counts);
    uint32_t runs = 0;
    // With UINT32_MAX as the longest run, equal words are not split as they are in the footnote
    // record. A run puts one entry in each stream, which is why a single counter gives both
    // lengths.
    const int32_t walked = WalkStoredWordRuns(words, words.Count(), UINT32_MAX, [&](uint32_t value, uint32_t n) {
        ++runs;
        const int32_t code = valueWriter.Put(value);
        return code != engine_result::kOk ? code : countWriter.Put(n);
    });
    if (walked != engine_result::kOk) return walked;
    // The flush has to come before the seek: entries still held belong at the end of the stream,
    // not over its length. Three runs make a length of 4 * 3 + 4 = 16.
    for (auto [stream, writer] : {std::pair{values, &valueWriter}, std::pair{counts, &countWriter}}) {
        if (const int32_t code = writer->Flush(); code != engine_result::kOk) return code;
        if (const int32_t code = SeekStoredStreamStart(stream); code != engine_result::kOk) return code;
        if (const int32_t code = WriteStoredTextU32(stream, kRunEntrySize * runs + kStreamLengthSize); code != engine_result::kOk) {
            return code;
        }
    }
    return engine_result::kOk;
}

}  // namespace

StoredTextBuffers& CStoredTexts::Text(StoredTextWhich which) {
    return which == StoredTextWhich::kMain ? main_ : footnote_;
}

const StoredTextBuffers& CStoredTexts::Text(StoredTextWhich which) const {
    return which == StoredTextWhich::kMain ? main_ : footnote_;
}

StoredTextBuffers* CStoredTexts::PrepareTextBuffers(StoredTextWhich which) {
    StoredTextBuffers& text = Text(which);
    return text.Prepare() ? &text : nullptr;
}

int32_t CStoredTexts::ReadMainText(plat::IStorage* storage, const RecordPass& pass) {
    StoredTextBuffers* text = PrepareTextBuffers(StoredTextWhich::kMain);
    if (text == nullptr) return engine_result::kNoMemory;
    uint32_t count = 0;
    const int32_t code = ReadStoredTextStreams(storage, *text->bytes, *text->words, &count);
    if (code != engine_result::kOk) {
        static_cast<void>(text->Prepare());  // buffers that exist are only emptied
        return code;
    }
    // Both lengths are taken over only after the whole text was read. A frame pass leaves
    // measuredLength_ alone, so the count of the last main pass survives the reading of frame
    // texts.
    text->length = count;
    if (pass.IsMain()) measuredLength_ = count;
    return engine_result::kOk;
}

int32_t CStoredTexts::WriteTextBytes(plat::IStorage* storage) {
    // The reader takes the edited form whenever kind 0x12 is present, so a leftover one would win
    // over the kind 0x02 stream written below. Both go first, also when the new text is empty.
    for (const uint16_t kind : {record_stream_kind::kAddedTextBytes, record_stream_kind::kAddedTextWords}) {
        static_cast<void>(DeleteRecordStream(storage, RecordStreamId::OfKind(kind)));  // a missing one is harmless
    }
    const uint32_t length = main_.length;
    try {
        return WriteStreamOfKind(storage, record_stream_kind::kStoredTextBytes, [&](plat::IStream* stream) {
            // This answer makes WriteStreamOfKind delete the stream it has just created and report
            // 1.
            if (length == 0 || !main_.bytes) return kRecordNothingToWrite;
            // The stored length includes its own 4 bytes, so a text of 10 bytes stores 14; a
            // length too close to the u32 limit would wrap to a tiny total.
            if (length > UINT32_MAX - kStreamLengthSize) return engine_result::kWriteFailed;
            plat::ReserveStreamRoom(stream, uint64_t{length} + kStreamLengthSize);
            if (const int32_t code = WriteStoredTextU32(stream, length + kStreamLengthSize); code != engine_result::kOk) {
                return code;
            }
            return WriteBufferBytes(stream, *main_.bytes, length);
        });
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CStoredTexts::WriteTextWords(plat::IStorage* storage) {
    const RecordStreamId valuesId = RecordStreamId::OfKind(record_stream_kind::kStoredTextWords);
    const RecordStreamId countsId = RecordStreamId::OfKind(record_stream_kind::kStoredTextRuns);
    // Runs left from an earlier save would otherwise stand beside a text that they do not
    // describe.
    if (main_.length == 0 || main_.WordCount() == 0) {
        static_cast<void>(DeleteRecordStream(storage, valuesId));  // a missing one is harmless
        static_cast<void>(DeleteRecordStream(storage, countsId));
        return engine_result::kOk;
    }
    // Both streams are open at once because every run adds an entry to each. If either cannot be
    // created, the call ends before any run is written.
    const auto values = CreateRecordStream(storage, valuesId);
    const auto counts = values ? CreateRecordStream(storage, countsId) : nullptr;
    if (!values || !counts) return engine_result::kCannotCreate;
    try {
        return WriteWordRuns(values.Get(), counts.Get(), *main_.words);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

// Appends the body piece by piece to the emptied footnote buffer, so the buffer grows only by
// bytes that the stream has delivered. A failure empties the pair again and length is set last, so
// a half-read text does not show up with a length.
int32_t CStoredTexts::ReadFootnoteTextBytes(plat::IStream* stream, uint16_t /*tag*/, uint32_t bodyLength) {
    StoredTextBuffers* text = PrepareTextBuffers(StoredTextWhich::kFootnote);
    if (text == nullptr) return engine_result::kNoMemory;
    std::array<uint8_t, kTextCopyPiece> piece{};
    for (uint32_t done = 0; done < bodyLength;) {
        const std::span<uint8_t> part(piece.data(), std::min(kTextCopyPiece, bodyLength - done));
        if (const int32_t code = ReadRecordBytes(stream, part); code != engine_result::kOk) {
            static_cast<void>(text->Prepare());
            return engine_result::kBadData;
        }
        if (!text->bytes->Insert(text->bytes->Size(), part)) {
            static_cast<void>(text->Prepare());
            return engine_result::kNoMemory;
        }
        done += static_cast<uint32_t>(part.size());
    }
    text->length = bodyLength;
    return engine_result::kOk;
}

int32_t CStoredTexts::ReadFootnoteTextWords(plat::IStream* stream, uint16_t /*tag*/, uint32_t bodyLength) {
    // Bytes behind the last whole run are not read: a body of 20 bytes gives 3 runs, and 2 bytes
    // stay in the stream.
    const uint32_t runs = bodyLength / kFootnoteRunSize;
    // The runs are read and checked against the footnote bytes before any word is made.
    std::vector<uint8_t> body;
    try {
        body.resize(size_t{runs} * kFootnoteRunSize);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    for (size_t done = 0; done < body.size();) {
        const std::span<uint8_t> part(body.data() + done, std::min<size_t>(kFootnoteRunPiece, body.size() - done));
        if (ReadRecordBytes(stream, part) != engine_result::kOk) return engine_result::kBadData;
        done += part.size();
    }
    // The sum is 64 bits wide because many counts of up to 65535 can pass the u32 range. Runs of 3
    // and 5 add up to 8 and fit a footnote text of 8 bytes that has no words yet; with 7 bytes the
    // record is bad data.
    uint64_t total = 0;
    for (uint32_t i = 0; i < runs; ++i) total += plat::LoadLittle<uint16_t>(body.data() + i * kFootnoteRunSize + 4);
    StoredTextBuffers& text = footnote_;
    if (text.WordCount() + total > text.length || (total > 0 && !text.words)) return engine_result::kBadData;
    for (uint32_t i = 0; i < runs; ++i) {
        const uint8_t* run = body.data() + i * kFootnoteRunSize;
        // Each run is appended at the current end of the words, so the order of the runs is the
        // order of the bytes they cover.
        if (!FillStoredWords(*text.words, text.words->Count(), plat::LoadLittle<uint16_t>(run + 4),
                             plat::LoadLittle<uint32_t>(run))) {
            return engine_result::kNoMemory;
        }
    }
    return engine_result::kOk;
}

bool CStoredTexts::HasFootnoteText(const RecordPass& pass) const {
    // The words buffer is asked for as well as the bytes, because one answer stands for both
    // records.
    return pass.IsMain() && footnote_.length != 0 && footnote_.bytes && footnote_.words;
}

int32_t CStoredTexts::WriteFootnoteTextBytes(plat::IStream* stream, uint32_t* length) const {
    if (footnote_.length == 0 || !footnote_.bytes) return kRecordNothingToWrite;
    if (const int32_t code = WriteBufferBytes(stream, *footnote_.bytes, footnote_.length); code != engine_result::kOk) {
        return code;
    }
    *length = footnote_.length;
    return engine_result::kOk;
}

int32_t CStoredTexts::WriteFootnoteTextWords(plat::IStream* stream, uint32_t* length) const {
    if (footnote_.length == 0 || !footnote_.words) return kRecordNothingToWrite;
    std::array<uint8_t, kFootnoteRunPiece> piece{};
    size_t fill = 0;
    uint64_t written = 0;
    const auto putRun = [&](uint32_t value, uint32_t n) {
        // A full piece ends on a run boundary, so no run is cut between two writes; what remains
        // after the walk goes out below.
        if (fill == piece.size()) {
            if (const int32_t code = WriteRecordBytes(stream, piece); code != engine_result::kOk) return code;
            fill = 0;
        }
        plat::StoreLittle<uint32_t>(piece.data() + fill, value);
        // The cast loses nothing because the walk is limited to kMaxFootnoteRun: 40000 equal words
        // become runs of 32767 and 7233, a body of 12 bytes.
        plat::StoreLittle<uint16_t>(piece.data() + fill + 4, static_cast<uint16_t>(n));
        fill += kFootnoteRunSize;
        written += kFootnoteRunSize;
        return engine_result::kOk;
    };
    try {
        const int32_t walked = WalkStoredWordRuns(*footnote_.words, footnote_.length, kMaxFootnoteRun, putRun);
        if (walked != engine_result::kOk) return walked;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    if (const int32_t code = WriteRecordBytes(stream, std::span(piece.data(), fill)); code != engine_result::kOk) {
        return code;
    }
    // The sum has 64 bits so that it cannot wrap before this test, which keeps body and record
    // header together within a u32.
    if (written > UINT32_MAX - kRecordHeaderSize) return engine_result::kWriteFailed;
    *length = static_cast<uint32_t>(written);
    return engine_result::kOk;
}

uint32_t CStoredTexts::GetTextBytes(StoredTextWhich which, uint32_t offset, std::span<uint8_t> destination) const {
    const StoredTextBuffers& text = Text(which);
    return text.bytes ? static_cast<uint32_t>(text.bytes->Read(offset, destination)) : 0;
}

uint32_t CStoredTexts::GetTextWords(StoredTextWhich which, uint32_t offset, std::span<uint32_t> destination) const {
    const StoredTextBuffers& text = Text(which);
    return text.words ? ReadStoredWords(*text.words, offset, destination) : 0;
}

}  // namespace vlk
