#pragma once
// The two fixed blocks at the start of a phrase file of the older format: the 128-byte file
// header and the 16-byte phrase directory that follows it; the record body holding the phrases
// (one field each, in the layout CStoredFieldReader reads) comes next. Numbers are
// little-endian. The header keeps the values in file order without the skipped bytes (28-30
// and 60-63); the fields without a known meaning are named by their offset.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/util/local_file.h"

namespace vlk {

inline constexpr size_t kPhraseFileHeaderSize = 128;
inline constexpr size_t kPhraseDirectorySize = 16;
// The only format version and kind byte the conversion takes.
inline constexpr uint16_t kPhraseFileVersion = 1280;
inline constexpr uint8_t kPhraseFileKind = 1;

struct PhraseFileHeader {
    std::array<uint8_t, 8> lead{};       // 0
    std::array<uint8_t, 8> signature{};  // 8: "QXW_STK" and a byte
    uint16_t version = 0;                // 16
    uint16_t value18 = 0;
    uint8_t kind = 0;  // 20
    std::array<uint8_t, 3> bytes21{};
    uint32_t value24 = 0;
    uint8_t byte31 = 0;
    std::array<uint8_t, 8> bytes32{};
    uint16_t value40 = 0;
    uint16_t value42 = 0;
    std::array<uint8_t, 3> bytes44{};
    std::array<uint8_t, 3> bytes47{};
    uint16_t value50 = 0;
    uint16_t value52 = 0;
    std::array<uint8_t, 3> bytes54{};
    std::array<uint8_t, 3> bytes57{};
    std::array<uint8_t, 64> tail{};  // 64
};

struct PhraseDirectory {
    uint16_t phraseCount = 0;
    uint16_t value2 = 0;
    uint32_t bodyLength = 0;  // bytes of the record body that follows
    uint32_t value8 = 0;
};

// Unpack a block: its size, or 0 with the output untouched when the bytes are fewer.
[[nodiscard]] size_t ParsePhraseFileHeader(std::span<const uint8_t> bytes, PhraseFileHeader& header);
[[nodiscard]] size_t ParsePhraseDirectory(std::span<const uint8_t> bytes, PhraseDirectory& directory);

// Read a block at the file position: its size, or 0 when the read fails or the file ends first.
[[nodiscard]] size_t ReadPhraseFileHeader(plat::LocalFile& file, PhraseFileHeader& header);
[[nodiscard]] size_t ReadPhraseDirectory(plat::LocalFile& file, PhraseDirectory& directory);

// Whether the conversion takes a file of this header: the signature "QXW_STK", version 1280
// and kind 1.
bool IsConvertiblePhraseFile(const PhraseFileHeader& header);

}  // namespace vlk
