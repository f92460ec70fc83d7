#pragma once
// What link owners put into their undo snapshots (link_chain_journal.h): unit texts as a
// 16-bit count and the units, fixed unit arrays as they are, all little-endian. A snapshot comes
// back from the journal as outside data, so the readers check every count.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/util/byte_order.h"

namespace vlk {

void AppendSnapshotText(plat::LittleEndianAppender& out, std::u16string_view text);
// False (the reader failed) for a count above maxUnits or a short text.
[[nodiscard]] bool ReadSnapshotText(plat::LittleEndianReader& in, size_t maxUnits, std::u16string& text);

template <typename Unit, size_t N>
void AppendSnapshotUnits(plat::LittleEndianAppender& out, const std::array<Unit, N>& units) {
    for (const Unit unit : units) out.Append(static_cast<uint16_t>(unit));
}

template <typename Unit, size_t N>
[[nodiscard]] bool ReadSnapshotUnits(plat::LittleEndianReader& in, std::array<Unit, N>& units) {
    for (Unit& unit : units) unit = static_cast<Unit>(in.U16());
    return in.Ok();
}

}  // namespace vlk
