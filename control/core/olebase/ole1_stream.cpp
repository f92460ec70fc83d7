/*
 * Lets code that calls through a get/put method table work on a plat::IStream. MakeOleStream pairs
 * the stream with the one shared constant table; Get and Put then recover the stream from the
 * adapter and forward to it, turning a failure into a count of 0.
 */
#include "control/core/olebase/ole1_stream.h"

#include <new>

namespace vlk {

namespace {

uint32_t Get(OleStream* self, void* buffer, uint32_t count);
uint32_t Put(OleStream* self, const void* buffer, uint32_t count);

constexpr OleStreamMethods kMethods{Get, Put};

// The adapter with the stream it carries.
struct StreamAdapter : OleStream {
    plat::IStream* stream = nullptr;
};

// The cast is unchecked, so a non-null self must come from MakeOleStream.
plat::IStream* StreamOf(OleStream* self) { return self == nullptr ? nullptr : static_cast<StreamAdapter*>(self)->stream; }

uint32_t Get(OleStream* self, void* buffer, uint32_t count) {
    plat::IStream* stream = StreamOf(self);
    uint32_t read = 0;
    if (stream == nullptr || plat::Failed(stream->Read(buffer, count, &read))) return 0;
    return read;
}

uint32_t Put(OleStream* self, const void* buffer, uint32_t count) {
    plat::IStream* stream = StreamOf(self);
    uint32_t written = 0;
    if (stream == nullptr || plat::Failed(stream->Write(buffer, count, &written))) return 0;
    return written;
}

}  // namespace

OleStream* MakeOleStream(plat::IStream* stream) {
    if (stream == nullptr) return nullptr;
    auto* made = new (std::nothrow) StreamAdapter();
    if (made == nullptr) return nullptr;
    made->methods = &kMethods;
    made->stream = stream;
    return made;
}

// Deleted as the type that was allocated; null is allowed, and the carried stream is left alone.
void FreeOleStream(OleStream* adapter) { delete static_cast<StreamAdapter*>(adapter); }

}  // namespace vlk
