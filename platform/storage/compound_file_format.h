#pragma once
// The fixed numbers of the compound-file format that its reader and its writer share.

#include <cstddef>
#include <cstdint>

namespace plat::compound_format {

inline constexpr size_t kHeaderBytes = 512;
inline constexpr size_t kHeaderFatSlots = 109;  // allocation-table sectors the header names
inline constexpr size_t kEntryBytes = 128;      // a directory entry
inline constexpr size_t kMiniSectorBytes = 64;
inline constexpr uint64_t kMiniStreamCutoff = 4096;  // smaller streams live in the mini stream

// Allocation-table marks.
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr uint32_t kDifatSector = 0xFFFFFFFC;

// Directory entries: no entry, and the kinds of an entry.
inline constexpr uint32_t kNoEntry = 0xFFFFFFFF;
inline constexpr uint8_t kEntryStorage = 1;
inline constexpr uint8_t kEntryStream = 2;
inline constexpr uint8_t kEntryRoot = 5;

}  // namespace plat::compound_format
