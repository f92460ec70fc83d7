/*
 * Keeps tagged payloads as owned copies and writes them back as one contiguous run of sections.
 * Adding limits each payload to what a 16-bit length can hold, and writing relies on that limit
 * when it stores the lengths.
 */
#include "control/styles/style_blob_list.h"

#include "control/core/shell/engine_result_codes.h"
#include "platform/util/byte_order.h"

#include <algorithm>
#include <limits>
#include <new>

namespace vlk {

namespace {

constexpr size_t kSectionHeaderSize = 4;  // tag and length, 16-bit big-endian each

}  // namespace

int32_t CStyleBlobList::AddSection(uint16_t tag, std::span<const uint8_t> payload,
                                   uint16_t& outLength) {
    // A payload of 65535 bytes passes and 65536 is refused, which keeps the narrowing casts of the
    // size here and in WriteAll exact.
    if (payload.size() > std::numeric_limits<uint16_t>::max()) {
        return engine_result::kOtherFailure;
    }
    try {
        items_.push_back(CStyleBlob{tag, std::vector<uint8_t>(payload.begin(), payload.end())});
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    outLength = static_cast<uint16_t>(payload.size());
    return engine_result::kOk;
}

int32_t CStyleBlobList::WriteAll(std::span<uint8_t> destination, size_t& outTotal) const {
    // The whole size is summed first so that a short destination is refused before the first byte
    // is stored. Payloads of 3 and 0 bytes need 7 + 4 = 11.
    size_t total = 0;
    for (const CStyleBlob& item : items_) {
        total += kSectionHeaderSize + item.bytes.size();
    }
    if (total > destination.size()) {
        return engine_result::kOtherFailure;
    }
    uint8_t* out = destination.data();
    for (const CStyleBlob& item : items_) {
        plat::StoreBig(out, item.tag);
        plat::StoreBig(out + 2, static_cast<uint16_t>(item.bytes.size()));
        out = std::copy(item.bytes.begin(), item.bytes.end(), out + kSectionHeaderSize);
    }
    outTotal = total;
    return engine_result::kOk;
}

void CStyleBlobList::Clear() {
    items_.clear();
}

}  // namespace vlk
