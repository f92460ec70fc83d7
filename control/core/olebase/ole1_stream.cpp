#include "control/core/olebase/ole1_stream.h"

#include <new>

namespace vlk {

namespace {

uint32_t Get(OleStream* self, void* buffer, uint32_t count) {
    uint32_t read = 0;
    if (self == nullptr || self->stream == nullptr || plat::Failed(self->stream->Read(buffer, count, &read))) return 0;
    return read;
}

uint32_t Put(OleStream* self, const void* buffer, uint32_t count) {
    uint32_t written = 0;
    if (self == nullptr || self->stream == nullptr || plat::Failed(self->stream->Write(buffer, count, &written))) return 0;
    return written;
}

// The adapter and its table in one allocation, freed together.
struct OleStreamWithMethods {
    OleStream adapter;
    OleStreamMethods methods{Get, Put};
};

}  // namespace

OleStream* MakeOleStream(plat::IStream* stream) {
    if (stream == nullptr) return nullptr;
    auto* made = new (std::nothrow) OleStreamWithMethods();
    if (made == nullptr) return nullptr;
    made->adapter.methods = &made->methods;
    made->adapter.stream = stream;
    return &made->adapter;
}

void FreeOleStream(OleStream* adapter) {
    // The adapter is the first member of the record it was made in.
    delete reinterpret_cast<OleStreamWithMethods*>(adapter);
}

}  // namespace vlk
