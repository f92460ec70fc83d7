/*
 * Stores a text as its unit count and units, and reads it back only when the count fits both the
 * caller's limit and the bytes left.
 */
#include "control/links/link_snapshot.h"

namespace vlk {

void AppendSnapshotText(plat::LittleEndianAppender& out, std::u16string_view text) {
    out.Append(static_cast<uint16_t>(text.size()));
    for (const char16_t unit : text) out.Append(static_cast<uint16_t>(unit));
}

bool ReadSnapshotText(plat::LittleEndianReader& in, size_t maxUnits, std::u16string& text) {
    const uint16_t count = in.U16();
    // The check precedes resize, so a bad count allocates nothing.
    if (!in.Ok() || count > maxUnits || count > in.Remaining() / 2) return false;
    text.resize(count);
    for (char16_t& unit : text) unit = static_cast<char16_t>(in.U16());
    return in.Ok();
}

}  // namespace vlk
