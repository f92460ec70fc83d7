#pragma once
// The document's macro data block as a record-stream document keeps it (stream kind 0x1D):
//   0   u32 total length L of the block, counting these 4 bytes and the header
//   4   18-byte header, kept as it stands (its bytes 14-15 name the data field of the body)
//   22  one record body of L - 22 bytes in the record-field form (CRecordFields)
// All numbers are little-endian. A whole load keeps the block and every later record-stream
// save writes it back; the engine does not read what the body holds.

#include <array>
#include <cstdint>

#include "control/recordstreams/kept_record_body.h"
#include "platform/storage/storage.h"

namespace vlk {

// The kind of the record stream that holds the block.
inline constexpr uint16_t kMacroDataStreamKind = 0x1D;

class CMacroDataBlock {
public:
    static constexpr uint32_t kHeaderSize = 18;
    static constexpr uint32_t kLeadSize = 4 + kHeaderSize;

    // Reads the block from the stream's start in place of the one kept: 1; -2 when L is below
    // 22 or the body is shorter than L says or is no consistent record body; -7 when memory runs
    // out; or the mapped storage error of a failed seek or read. A failure keeps nothing.
    [[nodiscard]] int32_t Read(plat::IStream* stream);
    // Writes the block at the stream's start (L counts the body as kept): 1, -9 when nothing is
    // kept (the caller drops the stream), -3 for a short write, or the mapped storage error.
    [[nodiscard]] int32_t Write(plat::IStream* stream) const;

    bool IsEmpty() const { return !body_.Exists(); }
    const std::array<uint8_t, kHeaderSize>& Header() const { return header_; }
    const CRecordFields& Fields() const { return body_.Fields(); }

private:
    std::array<uint8_t, kHeaderSize> header_{};
    KeptRecordBody body_;
};

}  // namespace vlk
