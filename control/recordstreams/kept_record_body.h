#pragma once
// A record body of the document record stream that the serializer keeps whole, byte for byte,
// with its field count: the layout-box records, the frame texts stored as documents of their
// own, the frames' pictures and the merge-field records. The frame builders read and change it
// field by field; the writer writes whatever it holds.

#include <cstdint>
#include <memory>

#include "platform/storage/storage.h"
#include "platform/util/growable_buffer.h"

namespace vlk {

class KeptRecordBody {
public:
    // Whether a body was read or made (an empty body with no fields counts).
    bool Exists() const { return buffer_ != nullptr; }
    uint16_t FieldCount() const { return fieldCount_; }
    // The body's buffer, made empty (count 0) on first use; null when memory runs out.
    plat::GrowableBuffer* Buffer();
    // Takes the field count from the buffer after the caller changed the body.
    void NoteFieldCount(uint16_t count) { fieldCount_ = count; }
    void Reset();

    // Reads a body of length bytes in place of the one kept (length 0: a body with no fields):
    // 1, -7, or -2 (or the mapped storage error) when the body cannot be read; a failure keeps
    // nothing.
    [[nodiscard]] int32_t Read(plat::IStream* stream, uint32_t length);
    // Writes the record of the tag at the stream's position when a body is kept (a body with no
    // fields gives a 6-byte record) and adds its size to *total: 1 or a failure code.
    [[nodiscard]] int32_t WriteRecord(plat::IStream* stream, uint16_t tag, uint32_t* total) const;

private:
    std::unique_ptr<plat::GrowableBuffer> buffer_;
    uint16_t fieldCount_ = 0;
};

}  // namespace vlk
