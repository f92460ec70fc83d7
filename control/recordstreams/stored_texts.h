#pragma once
// The two stored texts of a serializer pass: the main text (the body in a main pass, the frame's
// own text in a frame pass) and the footnote text (main passes only). The text export fills
// them before the streams are written; the text import reads them after the streams were read.
//
// The main text travels in its own streams (stored_text_stream_reader.h has their layout): kind
// 0x02 its bytes, kinds 0x03 and 0x0F its words as runs of equal words (no limit on a run's
// count). The footnote text travels in two document records: 0x4022 its bytes, 0x4023 its words
// as 6-byte runs {u32 word, u16 count}, a run covering at most 32767 bytes.
//
// Results are engine codes; nothing here throws.

#include <cstdint>
#include <span>

#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/record_pass.h"
#include "platform/storage/storage.h"

namespace vlk {

enum class StoredTextWhich : int32_t {
    kMain = 0,
    kFootnote = 1,
};

class CStoredTexts {
public:
    // The longest run of record 0x4023.
    static constexpr uint32_t kMaxFootnoteRun = 32767;

    // Creates the pair's buffers, or empties them; length 0. Null when memory runs out.
    StoredTextBuffers* PrepareTextBuffers(StoredTextWhich which);
    // The pair as it stands (its buffers are null until prepared).
    StoredTextBuffers& Text(StoredTextWhich which);
    const StoredTextBuffers& Text(StoredTextWhich which) const;

    // Reads the main text from the storage (also its edited form): 1, or the reader's failure
    // (-2 bad data, -7 memory, ...), which leaves an empty main text. A storage without a stored
    // text reads as an empty one. In a main pass the byte count becomes MeasuredTextLength().
    [[nodiscard]] int32_t ReadMainText(plat::IStorage* storage, const RecordPass& pass);
    // The main text's byte count as the last main pass read it.
    uint32_t MeasuredTextLength() const { return measuredLength_; }

    // Writes kind 0x02: 1 (also for an empty text, which leaves no stream), -1 when the stream
    // cannot be made, -3 or the mapped storage error when a write fails. The streams of an
    // edited form (kinds 0x12, 0x13) are removed, so that no earlier text outlives the save.
    [[nodiscard]] int32_t WriteTextBytes(plat::IStorage* storage);
    // Writes kinds 0x03 and 0x0F: 1 (an empty text, or one without words, leaves neither), -1,
    // -3 or the mapped storage error.
    [[nodiscard]] int32_t WriteTextWords(plat::IStorage* storage);

    // Readers of records 0x4022 and 0x4023 (the record-reader shape: stream at the body, tag,
    // body length): 1, -2 for bad data (words past the bytes of record 0x4022 included) or a
    // short read, -7 when memory runs out.
    [[nodiscard]] int32_t ReadFootnoteTextBytes(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadFootnoteTextWords(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);
    // Whether the pass writes records 0x4022 and 0x4023: a main pass with footnote bytes.
    bool HasFootnoteText(const RecordPass& pass) const;
    // Writers of their bodies (the record-body-writer shape): 1 with the body length, -9 when
    // there is nothing to write (see HasFootnoteText), -3 or the mapped storage error.
    [[nodiscard]] int32_t WriteFootnoteTextBytes(plat::IStream* stream, uint32_t* length) const;
    [[nodiscard]] int32_t WriteFootnoteTextWords(plat::IStream* stream, uint32_t* length) const;

    // Copies stored bytes (words) of the text from offset; the count copied, 0 when the text
    // has no buffer.
    uint32_t GetTextBytes(StoredTextWhich which, uint32_t offset, std::span<uint8_t> destination) const;
    uint32_t GetTextWords(StoredTextWhich which, uint32_t offset, std::span<uint32_t> destination) const;

private:
    StoredTextBuffers main_;
    StoredTextBuffers footnote_;
    uint32_t measuredLength_ = 0;
};

}  // namespace vlk
