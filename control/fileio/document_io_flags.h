#pragma once
// The format codes and flags with which a document is saved to and loaded from a storage.

#include <cstdint>

namespace vlk::document_io {

// Format codes.
inline constexpr int32_t kRecordStreamsV5 = 3;  // numbered record streams, version 5
inline constexpr int32_t kRecordStreamsV6 = 4;  // numbered record streams, version 6
inline constexpr int32_t kEarlierNamed = 5;     // named streams, the earlier layout
inline constexpr int32_t kCurrentNamed = 6;     // named streams, the current layout

// Flags: bits 0-3 the mode, then single bits.
inline constexpr uint32_t kModeMask = 0xF;
inline constexpr uint32_t kWholeDocument = 0;   // the whole document; a load replaces it
inline constexpr uint32_t kLoadInsertion = 2;   // load: insert at the caret
inline constexpr uint32_t kLoadFormats = 3;     // load: fonts and styles alone
inline constexpr uint32_t kSaveRange = 8;       // save: the selected range
inline constexpr uint32_t kFast = 0x10;         // lazy load; in-place body, no font pruning and no carry-over on save
inline constexpr uint32_t kNoCarryOver = 0x200;  // save: the carried-over elements are not written back

constexpr uint32_t ModeOf(uint32_t flags) { return flags & kModeMask; }

}  // namespace vlk::document_io
