#pragma once
// The stream interface of the first OLE: a record that starts with a table of two entries (get
// and put) and carries the stream they read and write.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

struct OleStream;

struct OleStreamMethods {
    // Reads up to `count` bytes into `buffer`; the number read (0 without a stream).
    uint32_t (*get)(OleStream* self, void* buffer, uint32_t count);
    // Writes `count` bytes; the number written (0 without a stream).
    uint32_t (*put)(OleStream* self, const void* buffer, uint32_t count);
};

struct OleStream {
    const OleStreamMethods* methods = nullptr;
    plat::IStream* stream = nullptr;  // not owned: the caller keeps it alive while the adapter lives
};

// An adapter over the stream; null for a null stream or when memory runs out.
[[nodiscard]] OleStream* MakeOleStream(plat::IStream* stream);
void FreeOleStream(OleStream* adapter);

}  // namespace vlk
