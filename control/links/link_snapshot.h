#pragma once
// What link owners put into their undo snapshots (link_chain_journal.h): unit texts as a
// 16-bit count and the units, fixed unit arrays as they are, all little-endian. A snapshot comes
// back from the journal as outside data, so the readers check every count.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/links/format_kind.h"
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

// A format's fixed arrays: its zero-terminated characters, the kind of each, the flag telling
// whether fonts are set, and the fonts.
template <size_t N, size_t F>
void AppendFormatArrays(plat::LittleEndianAppender& out, const std::array<char16_t, N>& characters,
                        const std::array<uint16_t, N>& kinds, uint16_t fontsFlag, const std::array<uint16_t, F>& fonts) {
    AppendSnapshotUnits(out, characters);
    AppendSnapshotUnits(out, kinds);
    out.Append(fontsFlag);
    AppendSnapshotUnits(out, fonts);
}

// False for short bytes, characters without their terminator or a flag other than 0 and 1.
// Kinds other than the placeholder read as literal, as the file loaders read them.
template <size_t N, size_t F>
[[nodiscard]] bool ReadFormatArrays(plat::LittleEndianReader& in, std::array<char16_t, N>& characters,
                                    std::array<uint16_t, N>& kinds, uint16_t& fontsFlag, std::array<uint16_t, F>& fonts) {
    if (!ReadSnapshotUnits(in, characters) || !ReadSnapshotUnits(in, kinds)) return false;
    for (uint16_t& kind : kinds) kind = format_kind::FromStored(kind);
    fontsFlag = in.U16();
    return ReadSnapshotUnits(in, fonts) && characters.back() == 0 && fontsFlag <= 1;
}

}  // namespace vlk
