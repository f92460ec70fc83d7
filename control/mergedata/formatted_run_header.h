#pragma once
// The head of a formatted run (item 0x1E) of the older document text of versions 5 and 6: a
// 12-byte header, extended to 30 bytes by flag bit 0, little-endian:
//   0 code, 1 flags, 2-3 total length in bytes, 4 width in characters (4-5 also a signed
//   width), 6-7 sub-kind, 8-11 32-bit flags; extended: 12 bit 0 "not padded", 28-29 extra
//   header length (with flag bit 1).
// A padded run is followed by a 12-byte sub-header: 4-5 its natural width, 6-7 a kind.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vlk {

inline constexpr size_t kRunHeaderBytes = 12;
inline constexpr size_t kExtendedRunHeaderBytes = 30;
inline constexpr size_t kRunSubHeaderBytes = 12;
inline constexpr uint16_t kTabRunKind = 9;

struct FormattedRunHeader {
    uint8_t flags = 0;
    uint16_t totalLength = 0;
    uint8_t width = 0;
    int16_t signedWidth = 0;
    uint16_t subKind = 0;
    uint32_t runFlags = 0;
    bool notPadded = false;        // extended header, byte 12 bit 0
    uint16_t extraHeaderLength = 0;

    bool IsTab() const { return subKind == kTabRunKind; }
    bool HasNestedRun() const { return (flags & 0x80) == 0; }
    // Padded to its width: flag bit 2, unless an extended header says it is not.
    bool IsPadded() const { return (flags & 0x04) != 0 && !((flags & 0x01) != 0 && notPadded); }
    // The bytes of the head, at least kRunHeaderBytes.
    size_t HeaderLength() const;
    // The spaces a padded run gives before its text, from its sub-header's natural width and
    // kind.
    uint32_t PaddingSpaces(int16_t naturalWidth, uint16_t subHeaderKind) const;
};

// The header at the front of `bytes` (the extended one when flag bit 0 asks for it); none when
// `bytes` does not hold it whole.
std::optional<FormattedRunHeader> ReadFormattedRunHeader(std::span<const uint8_t> bytes);

}  // namespace vlk
