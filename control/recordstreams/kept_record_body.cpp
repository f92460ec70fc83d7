/*
 * Keeps one record body in a growable buffer and lets CRecordFields lay it out, read it and write
 * it. A null buffer means that no body is kept, which is not the same as a body with no fields.
 * Reading replaces the buffer and the field count together, while writing changes neither.
 */
#include "control/recordstreams/kept_record_body.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_fields.h"
#include "control/records/record_streams.h"

namespace vlk {

// A new buffer is handed out only once CRecordFields has reset it to a body with no fields; when a
// step fails the buffer is dropped, so Exists() stays false.
plat::GrowableBuffer* KeptRecordBody::Buffer() {
    if (buffer_ != nullptr) return buffer_.get();
    buffer_ = plat::GrowableBuffer::Create();
    CRecordFields fields;
    if (buffer_ == nullptr || fields.Attach(buffer_.get(), false) != 1 || fields.Reset() != 1) {
        buffer_.reset();
        return nullptr;
    }
    fieldCount_ = 0;
    return buffer_.get();
}

void KeptRecordBody::Reset() {
    buffer_.reset();
    fieldCount_ = 0;
}

int32_t KeptRecordBody::Read(plat::IStream* stream, uint32_t length) {
    Reset();
    if (stream == nullptr) return engine_result::kBadData;
    // A kept body with no fields is written as a record with no body.
    if (length == 0) return Buffer() != nullptr ? engine_result::kOk : engine_result::kNoMemory;
    auto buffer = plat::GrowableBuffer::Create();
    if (buffer == nullptr) return engine_result::kNoMemory;
    CRecordFields fields;
    if (fields.Attach(buffer.get(), false) != 1) return engine_result::kBadData;
    int32_t result = engine_result::kBadData;
    if (fields.ReadBody(stream, length, &result) != length || result != engine_result::kOk) return result;
    // The member takes the local buffer only after the full length was read, so a partly read body
    // is never kept.
    fieldCount_ = fields.FieldCount();
    buffer_ = std::move(buffer);
    return engine_result::kOk;
}

int32_t KeptRecordBody::WriteRecord(plat::IStream* stream, uint16_t tag, uint32_t* total) const {
    if (buffer_ == nullptr) return engine_result::kOk;
    CRecordFields fields;
    // A buffer that no longer holds a consistent body is not written as if it were one.
    if (fields.Attach(buffer_.get(), true) != 1) return engine_result::kWriteFailed;
    // The qualifier is needed because the plain name would find this member function.
    return vlk::WriteRecord(stream, tag, [&](plat::IStream* out, uint32_t* length) {
        int32_t result = engine_result::kWriteFailed;
        *length = fields.WriteBody(out, &result);
        return result;
    }, total);
}

}  // namespace vlk
