/*
 * Moves a palette between a stream and memory as one fixed head followed by four bytes an entry.
 * Reading takes the head first, because its count says how many bytes follow; writing builds the
 * whole record in memory and hands it over in a single call.
 */
#include "control/core/olebase/palette_stream.h"

#include <array>
#include <span>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Reads exactly `bytes.size()` bytes; false when fewer came.
bool ReadExactly(plat::IStream* stream, std::span<uint8_t> bytes) {
    // A read can succeed and still bring fewer bytes at the stream's end, so the count is checked
    // too.
    uint32_t read = 0;
    return plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) && read == bytes.size();
}

}  // namespace

bool ReadPaletteFromStream(plat::IStream* stream, std::optional<LogicalPalette>* palette) {
    if (palette == nullptr) return false;
    // Cleared first, so that a later failure cannot leave an earlier palette behind.
    palette->reset();
    if (stream == nullptr) return false;
    uint8_t head[kPaletteHeadSize];
    if (!ReadExactly(stream, head)) return false;
    // The version before the count and the four bytes after it are read but not checked.
    const auto count = plat::LoadLittle<uint16_t>(head + 2);
    if (count == 0) return true;
    // The count is 16-bit: at most 256 KiB of entries, read only as far as the stream has them.
    std::vector<uint8_t> bytes(size_t{4} * count);
    if (!ReadExactly(stream, bytes)) return false;
    LogicalPalette read;
    read.entries.reserve(count);
    for (size_t at = 0; at < bytes.size(); at += 4) read.entries.push_back({bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]});
    *palette = std::move(read);
    return true;
}

bool WritePaletteToStream(plat::IStream* stream, const LogicalPalette* palette) {
    if (stream == nullptr) return false;
    const size_t count = palette ? palette->entries.size() : 0;
    // The head has 16 bits for the count; a larger one would be cut by the cast below.
    if (count > UINT16_MAX) return false;
    std::vector<uint8_t> bytes(kPaletteHeadSize + 4 * count);
    plat::ByteWriter<plat::ByteOrder::kLittle> writer(bytes);
    writer.Write(uint16_t{0x0300});
    writer.Write(static_cast<uint16_t>(count));
    writer.Write(uint32_t{0});
    for (size_t i = 0; i < count; ++i) {
        const PaletteEntry& entry = palette->entries[i];
        writer.WriteBytes(std::array<uint8_t, 4>{entry.red, entry.green, entry.blue, entry.flags});
    }
    uint32_t written = 0;
    return writer.Ok() && plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
           written == bytes.size();
}

}  // namespace vlk
