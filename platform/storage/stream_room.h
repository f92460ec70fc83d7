#pragma once
// Room taken ahead in a stream held in memory: a writer that knows about how much it will write
// asks for it once, and the stream does not grow in steps (each a copy of what it holds). A hint:
// the stream's size does not change, and a stream that cannot take it is left as it is.

#include <cstdint>

#include "platform/storage/storage.h"

namespace plat {

// A stream that can take room ahead.
class IStreamRoom {
public:
    virtual void ReserveRoom(uint64_t bytes) = 0;

protected:
    ~IStreamRoom() = default;
};

// Room for the stream to grow to `bytes` bytes; nothing for a stream that takes no room ahead.
inline void ReserveStreamRoom(IStream* stream, uint64_t bytes) {
    if (auto* room = dynamic_cast<IStreamRoom*>(stream)) room->ReserveRoom(bytes);
}

}  // namespace plat
