#pragma once
// Whole-stream reads and writes for the link tables' streams ("FootnoteLink", "NumberingLink",
// "NumberingReferenceLink"): each table builds its stream's bytes in memory and parses them there.

#include <cstdint>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

// Makes (or replaces) the named stream of the storage and writes the bytes: 1, -1 when the
// stream cannot be made, -3 when the write fails (the stream is then removed again).
[[nodiscard]] int32_t WriteLinkStream(plat::IStorage* storage, const char* name, const std::vector<uint8_t>& bytes);

// Removes the named stream when it is there: 1, or -3 when it stays.
[[nodiscard]] int32_t RemoveLinkStream(plat::IStorage* storage, const char* name);

// The stream's bytes from its current position to its end, read in pieces so that the memory
// taken follows what the stream really holds; false when a read fails or the stream holds more
// than maxBytes.
[[nodiscard]] bool ReadLinkStream(plat::IStream* stream, std::vector<uint8_t>& out, uint32_t maxBytes);

// The largest link stream read: every table holds at most 32767 records.
inline constexpr uint32_t kMaxLinkStreamBytes = 4u << 20;

}  // namespace vlk
