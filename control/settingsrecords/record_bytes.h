#pragma once
// Fixed-layout settings records as byte arrays: little-endian fields at fixed offsets, and the
// passage of a record to and from the serializer. A record read from a stream is outside data:
// one whose length is not its layout's counts as absent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "control/records/doc_serializer.h"
#include "platform/util/byte_order.h"

namespace vlk::settings_records {

template <size_t Size>
using Record = std::array<uint8_t, Size>;

// The caller's record has the bytes: offsets are the layout's, inside its fixed size.
inline void Put16(std::span<uint8_t> record, size_t offset, int32_t value) {
    plat::StoreLittle<uint16_t>(record.data() + offset, static_cast<uint16_t>(value));
}
inline int16_t Get16(std::span<const uint8_t> record, size_t offset) {
    return plat::LoadLittle<int16_t>(record.data() + offset);
}

// The record of that kind when the serializer holds one of exactly Size bytes.
template <size_t Size>
[[nodiscard]] bool TakeRecord(const CDocSerializer& serializer, SettingsRecordKind kind, Record<Size>& record) {
    const std::span<const uint8_t> bytes = serializer.GetRecord(kind);
    if (bytes.size() != Size) return false;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return true;
}

template <size_t Size>
void HandRecord(CDocSerializer& serializer, SettingsRecordKind kind, const Record<Size>& record) {
    serializer.SetRecord(kind, record);
}

}  // namespace vlk::settings_records
