#include "control/recordstreams/kept_record_body.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"

namespace vlk {

int32_t KeptRecordBody::Create() {
    if (Exists()) return engine_result::kOk;
    std::unique_ptr<plat::GrowableBuffer> buffer = plat::GrowableBuffer::Create();
    if (!buffer || fields_.Attach(buffer.get(), false) != 1 || fields_.Reset() != 1) {
        (void)fields_.Detach();
        return engine_result::kNoMemory;
    }
    buffer_ = std::move(buffer);
    return engine_result::kOk;
}

int32_t KeptRecordBody::Read(plat::IStream* stream, uint32_t length) {
    if (stream == nullptr) return engine_result::kBadData;
    if (const int32_t code = Create(); code != engine_result::kOk) return code;
    int32_t result = engine_result::kOk;
    if (fields_.ReadBody(stream, length, &result) == length && result == engine_result::kOk) return result;
    if (result == engine_result::kNoMemory) return result;
    // A body that does not read is kept empty; the frames that need it are not made.
    return fields_.Reset() == 1 ? engine_result::kOk : engine_result::kNoMemory;
}

int32_t KeptRecordBody::Write(plat::IStream* stream, uint32_t* length) const {
    if (!Exists()) return 0;
    *length = 0;
    if (fields_.FieldCount() == 0) return engine_result::kOk;
    int32_t result = engine_result::kOk;
    const uint32_t written = fields_.WriteBody(stream, &result);
    if (result != engine_result::kOk) return result;
    *length = written;
    return engine_result::kOk;
}

void KeptRecordBody::Drop() {
    (void)fields_.Detach();
    buffer_.reset();
}

}  // namespace vlk
