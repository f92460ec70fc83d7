/*
 * Builds a doubly linked list of numbered entries as record fields and writes it as one record.
 * WriteChainRecord fills the whole body in memory first, one ChainEntry per field, so running out
 * of memory there leaves the stream and the total untouched.
 */
#include "control/recordstreams/chain_record.h"

#include <array>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_fields.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint16_t kChainEntryFlags = 0x10;

std::array<uint8_t, kChainEntrySize> ChainEntry(int32_t field, int32_t count) {
    std::array<uint8_t, kChainEntrySize> entry{};
    plat::StoreLittle<int16_t>(entry.data(), static_cast<int16_t>(field == count ? -1 : field + 1));
    plat::StoreLittle<int16_t>(entry.data() + 2, static_cast<int16_t>(field - 1));
    plat::StoreLittle<uint16_t>(entry.data() + 4, kChainEntryFlags);
    plat::StoreLittle<int16_t>(entry.data() + 6, static_cast<int16_t>(field));
    return entry;
}

}  // namespace

int32_t WriteChainRecord(plat::IStream* stream, int32_t count, uint32_t* total) {
    if (count <= 0) return engine_result::kOk;
    // Every entry is a field of its own: the field numbers stop at the largest field index.
    if (count > kMaxRecordFieldIndex) return engine_result::kWriteFailed;
    // The buffer is declared before the body attached to it, so it is destroyed after it.
    auto buffer = plat::GrowableBuffer::Create();
    CRecordFields body;
    if (buffer == nullptr || body.Attach(buffer.get(), false) != 1 || body.Reset() != 1) return engine_result::kNoMemory;
    // The loop includes count itself, since field 0 heads the chain: a count of 1 gives two
    // entries, {1, -1, 0} and {-1, 0, 1}.
    for (int32_t field = 0; field <= count; ++field) {
        const auto index = static_cast<uint16_t>(field);
        if (body.DefineField(index, 1) != 1 || body.InsertUnits(index, 0, kChainEntrySize, ChainEntry(field, count)) == 0) {
            return engine_result::kNoMemory;
        }
    }
    return WriteRecord(stream, document_record_tag::kChain, [&](plat::IStream* out, uint32_t* length) {
        // Starts as a failure, so a body write that sets no result is not taken for success.
        int32_t result = engine_result::kWriteFailed;
        *length = body.WriteBody(out, &result);
        return result;
    }, total);
}

}  // namespace vlk
