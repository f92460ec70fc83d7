/*
 * Keeps whole compound files as byte fields of the frame-text body, each behind its byte count. A
 * caller fills a storage from CreateNestedDocument, passes it to StoreNestedDocument and keeps the
 * index returned, from which OpenNestedDocument later rebuilds a storage. Running out of memory
 * for an image is reported like other failures, as -1 or null.
 */
#include "control/recordstreams/nested_box_documents.h"

#include <array>
#include <new>
#include <vector>

#include "control/recordstreams/frame_record_bodies.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kCountSize = 4;

}  // namespace

plat::ComPtr<plat::IStorage> CreateNestedDocument() {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return nullptr;
    return storage;
}

int32_t StoreNestedDocument(CFrameRecordBodies& bodies, plat::IStorage* storage) {
    std::vector<uint8_t> image;
    try {
        // The image is complete before a field is asked for, so a storage that cannot be saved
        // leaves the body untouched.
        if (storage == nullptr || plat::Failed(plat::SaveStorageToBytes(storage, &image))) return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (image.size() > UINT32_MAX - kCountSize) return -1;
    const int32_t field = bodies.NextFrameTextField();
    if (field < 0) return -1;
    const auto index = static_cast<uint16_t>(field);
    std::array<uint8_t, kCountSize> count{};
    plat::StoreLittle<uint32_t>(count.data(), static_cast<uint32_t>(image.size()));
    CRecordFields& fields = bodies.FrameTexts().Fields();
    const auto size = static_cast<uint32_t>(image.size());
    // The count takes units 0 to 3 and the image follows from unit 4, so an image of 1536 bytes
    // makes a field of 1540 units.
    if (fields.InsertUnits(index, 0, kCountSize, count) != kCountSize ||
        (size != 0 && fields.InsertUnits(index, kCountSize, size, image) != size)) {
        return -1;
    }
    return field;
}

plat::ComPtr<plat::IStorage> OpenNestedDocument(const CFrameRecordBodies& bodies, uint16_t index) {
    const CRecordFields& fields = bodies.FrameTexts().Fields();
    // Units must be single bytes, because the offsets and sizes below count bytes.
    if (fields.HasField(index) != 1 || fields.UnitSize(index) != 1) return nullptr;
    const uint32_t units = fields.UnitCount(index);
    std::array<uint8_t, kCountSize> count{};
    if (units < kCountSize || fields.GetField(index, 0, kCountSize, count) != kCountSize) return nullptr;
    const uint32_t size = plat::LoadLittle<uint32_t>(count.data());
    // At least 4 units are present here, so the subtraction cannot wrap. In a field of 100 units a
    // count of 96 passes and 97 is refused before memory is taken for it.
    if (size > units - kCountSize) return nullptr;
    plat::ComPtr<plat::IStorage> storage;
    try {
        std::vector<uint8_t> image(size);
        if (fields.GetField(index, kCountSize, size, image) != size) return nullptr;
        if (plat::Failed(plat::OpenMemoryStorage(image, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, storage.Out()))) {
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return storage;
}

}  // namespace vlk
