#pragma once
// A record body that a pass keeps whole: read from its record of the document record stream,
// changed field by field while the pass runs, and written back as it stands. It owns its
// buffer; the body exists from its first read or Create on.

#include <cstdint>
#include <memory>

#include "control/records/record_fields.h"
#include "platform/storage/storage.h"
#include "platform/util/growable_buffer.h"

namespace vlk {

class KeptRecordBody {
public:
    KeptRecordBody() = default;
    KeptRecordBody(const KeptRecordBody&) = delete;
    KeptRecordBody& operator=(const KeptRecordBody&) = delete;

    bool Exists() const { return buffer_ != nullptr; }
    // Creates an empty body (no fields) unless it exists: 1, or -7.
    [[nodiscard]] int32_t Create();
    // The fields of the body; no buffer (every operation fails) until it exists.
    CRecordFields& Fields() { return fields_; }
    const CRecordFields& Fields() const { return fields_; }

    // The record reader: reads the body of length bytes in place of the one kept. 1, also for
    // a body that does not read (it is kept empty); -2 for a null stream; -7 when memory runs
    // out.
    [[nodiscard]] int32_t Read(plat::IStream* stream, uint32_t length);
    // The record writer: 1 with the body's length, an empty body giving length 0; 0 and nothing
    // written when the body does not exist; or the write's failure.
    [[nodiscard]] int32_t Write(plat::IStream* stream, uint32_t* length) const;

    void Drop();

private:
    std::unique_ptr<plat::GrowableBuffer> buffer_;
    CRecordFields fields_;
};

}  // namespace vlk
