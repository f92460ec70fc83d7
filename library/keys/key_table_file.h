#pragma once
// The key-table file: two 128-byte header blocks (signature, version 2, record count) and then one
// record a key assignment: mode, key code, shift state, kind, and the name (code page 932), script
// and optional caption (UTF-16), each stored with its length and ending in a NUL.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace klib {

namespace key_table_status {
inline constexpr int32_t kDone = 0;
inline constexpr int32_t kNoFile = 1;  // no name, or the file was not found
inline constexpr int32_t kBadPath = 2;
inline constexpr int32_t kNotKeyTable = 11;
inline constexpr int32_t kWrongVersion = 12;
inline constexpr int32_t kEndedEarly = 13;
inline constexpr int32_t kOutOfMemory = 21;
inline constexpr int32_t kDiskFull = 22;
inline constexpr int32_t kSharingViolation = 31;
inline constexpr int32_t kOtherError = 99;
}  // namespace key_table_status

inline constexpr int32_t kKeyTableVersion = 2;
inline constexpr size_t kKeyTableHeaderBytes = 256;
// Larger files are refused as out of memory: no real table comes near it.
inline constexpr size_t kMaxKeyTableFileBytes = size_t{64} << 20;
// The most records a file can hold: its record count is a signed 16-bit number.
inline constexpr size_t kMaxKeyTableRecords = 32767;

struct KeyRecord {
    uint16_t mode = 0;
    uint16_t keyCode = 0;
    uint16_t shift = 0;
    uint16_t kind = 0;
    std::string name;  // code page 932
    std::u16string script;
    std::optional<std::u16string> caption;
};

struct KeyTableContents {
    int32_t status = key_table_status::kDone;
    int32_t version = 0;  // set when the header passed
    std::vector<KeyRecord> records;
};

// Reads a whole file's bytes. Every length is checked against the bytes left before anything is
// taken, so a damaged file answers its status and never more memory than it holds.
KeyTableContents ReadKeyTable(std::span<const uint8_t> bytes);

// The file of these records, with the default header; at most kMaxKeyTableRecords of them.
std::vector<uint8_t> WriteKeyTable(std::span<const KeyRecord> records);

// The status of a failed open, read or write (an errno).
int32_t KeyTableStatusOfErrno(int error);

}  // namespace klib
