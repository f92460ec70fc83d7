/*
 * Gives access to the media copier in use: the installed one, or a built-in default that starts no
 * copies.
 */
#include "platform/convlib/media_copy.h"

#include <atomic>
#include <vector>

#include "platform/convlib/document_items.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

// Not owned: nothing here deletes an installed copier, so it must outlive its use.
std::atomic<MediaCopier*> installed{nullptr};

}  // namespace

uint32_t MediaCopier::MediaBits(ConversionLibrary& library, int32_t handle) {
    std::vector<uint8_t> block;
    uint32_t bits = 0;
    if (Failed(library.GetItem(handle, document_item::kMedia, block))) return 0;
    return LoadAt<ByteOrder::kLittle>(block, 0, bits) ? bits : 0;
}

HRESULT MediaCopier::SetCallback(int32_t, CopyDirection, CopyCallback) { return S_OK; }

// The library's files never need a copy: none is started.
HRESULT MediaCopier::Start(int32_t, CopyDirection, uint32_t) { return library_error::kNotSupported; }

void MediaCopier::Abandon(int32_t, CopyDirection) {}

MediaCopier& TheMediaCopier() {
    static MediaCopier own;
    // Loaded once, so that the null test and the dereference see the same pointer if another
    // thread installs a copier meanwhile.
    MediaCopier* copier = installed.load();
    return copier != nullptr ? *copier : own;
}

// Returns the previous copier so that a caller can restore it; installing null brings back the
// default.
MediaCopier* InstallMediaCopier(MediaCopier* copier) { return installed.exchange(copier); }

}  // namespace plat
