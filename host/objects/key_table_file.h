#pragma once
// The host's key-table file: the keys that the script assigned ("Keys"), one line each after a
// header line, "code<TAB>shift<TAB>kind<TAB>script" in UTF-8 (a line end inside a script is
// dropped). KeltoStatus's LoadKeyTableFile and SaveKeyTableFile read and write it and answer the
// library's key-table codes.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace khost {

// (key code, shift state) to (kind, script).
using KeyAssignments = std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, std::u16string>>;

namespace key_table_code {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kDiskFull = 0x0103000A;
inline constexpr int32_t kMissing = 0x0103003A;
inline constexpr int32_t kDamaged = 0x0103003B;
inline constexpr int32_t kNoSaveFolder = 0x01030040;
inline constexpr int32_t kNotSaved = 0x01030041;
}  // namespace key_table_code

// The bytes of a table file; nothing for bytes that are not one or hold more than maxKeys keys.
std::optional<KeyAssignments> ParseKeyTable(std::span<const uint8_t> bytes, size_t maxKeys);
std::vector<uint8_t> EncodeKeyTable(const KeyAssignments& keys);

// The file of that name read into keys, or written from them: a key_table_code.
int32_t LoadKeyTableFile(std::u16string_view fileName, size_t maxKeys, KeyAssignments& keys);
int32_t SaveKeyTableFile(std::u16string_view fileName, const KeyAssignments& keys);

}  // namespace khost
