#include "control/core/olebase/ole1_stream.h"

#include <new>

namespace vlk {

namespace {

uint32_t Get(OleStream* self, void* buffer, uint32_t count);
uint32_t Put(OleStream* self, const void* buffer, uint32_t count);

constexpr OleStreamMethods kMethods{Get, Put};

// The adapter and the stream it carries in one allocation, freed together.
struct StreamAdapter {
    OleStream adapter{&kMethods};
    plat::IStream* stream = nullptr;
};

plat::IStream* StreamOf(OleStream* self) {
    // The adapter is the first member of the record it was made in.
    return self == nullptr ? nullptr : reinterpret_cast<StreamAdapter*>(self)->stream;
}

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
    made->stream = stream;
    return &made->adapter;
}

void FreeOleStream(OleStream* adapter) { delete reinterpret_cast<StreamAdapter*>(adapter); }

}  // namespace vlk
