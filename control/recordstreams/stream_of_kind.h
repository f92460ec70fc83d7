#pragma once
// One record stream of a storage, found by its kind, handed to its reader or writer: the step
// that the serializer's drivers repeat for every stream they read or write.

#include <cstdint>
#include <functional>

#include "platform/storage/storage.h"

namespace vlk {

using StreamPass = std::function<int32_t(plat::IStream* stream)>;

// Runs the reader over the stream of the kind: its result, or 1 when the storage has no such
// stream (a missing stream is skipped).
[[nodiscard]] int32_t ReadStreamOfKind(plat::IStorage* storage, uint16_t kind, const StreamPass& reader);

// Creates the stream of the kind and runs the writer: -1 when the stream cannot be created;
// when the writer answers -9 (nothing to write) the stream is deleted and the result is 1;
// any other result is the writer's.
[[nodiscard]] int32_t WriteStreamOfKind(plat::IStorage* storage, uint16_t kind, const StreamPass& writer);

}  // namespace vlk
