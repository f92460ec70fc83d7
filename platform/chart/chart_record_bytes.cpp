/*
 * Reads and writes the counted texts and flags of little-endian records, with every read reporting
 * failure through its result.
 */
#include "platform/chart/chart_record_bytes.h"

namespace plat::chart {

bool ReadBoundedCount(LittleEndianReader& in, size_t bound, size_t each, size_t& count) {
    const uint32_t read = in.U32();
    // Dividing avoids an overflow that multiplying could cause: with 10 bytes left and 2 per item,
    // a count above 5 fails. The item size must not be zero.
    if (!in.Ok() || read > bound || read > in.Remaining() / each) return false;
    count = read;
    return true;
}

void AppendText(LittleEndianAppender& out, std::u16string_view text) {
    out.Append(static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text) out.Append(static_cast<uint16_t>(unit));
}

bool ReadText(LittleEndianReader& in, std::u16string& out, size_t bound) {
    size_t count = 0;
    if (!ReadBoundedCount(in, bound, 2, count)) return false;
    // The count has been checked against the remaining bytes, which limits this allocation.
    out.resize(count);
    for (char16_t& unit : out) unit = static_cast<char16_t>(in.U16());
    return in.Ok();
}

bool ReadFlag(LittleEndianReader& in, bool& out) {
    const uint8_t value = in.U8();
    out = value == 1;
    return in.Ok() && value <= 1;
}

}  // namespace plat::chart
