#pragma once
// Moving a link table's stream between a storage and memory in one piece: the tables build and
// parse their streams as byte vectors (so that the parsers see only bytes already read and can
// check every length against them) and hand them to these helpers.
//
// Results are the engine's codes: 1 success, -1 a stream cannot be created, -2 a failed read,
// -3 a failed write, -7 memory ran out.

#include <cstdint>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

// Writes `bytes` as the stream `name` of the storage (replacing one there). A failed write
// removes the half-written stream.
[[nodiscard]] int32_t WriteWholeLinkStream(plat::IStorage* storage, const char* name, const std::vector<uint8_t>& bytes);

// Removes the stream `name` when it is there: 1, or -3 when an old one stays.
[[nodiscard]] int32_t RemoveLinkStream(plat::IStorage* storage, const char* name);

// Reads the stream from its current position to its end into `bytes`; the vector grows only as
// bytes arrive.
[[nodiscard]] int32_t ReadWholeLinkStream(plat::IStream* stream, std::vector<uint8_t>& bytes);

}  // namespace vlk
