/*
 * Turns a compound file into the bytes of one record field and back, as a little-endian count
 * followed by the image. A picture is first written to a stream of a new storage in memory, and
 * that storage is then stored as an image; reading opens the image and takes the stream out of it.
 * Both directions depend on fields of one-byte units, and an image goes only into a field that is
 * already defined and still empty.
 */
#include "control/recordstreams/frame_storage_images.h"

#include <algorithm>
#include <array>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kFrameImageCountSize = 4;

RecordStreamId FramePictureStream() { return RecordStreamId::OfKind(record_stream_kind::kPicture); }

// Every byte of the field.
int32_t FrameImageFieldBytes(const CRecordFields& fields, uint16_t field, std::vector<uint8_t>& bytes) {
    if (fields.HasField(field) == 0) return engine_result::kBadData;
    const uint32_t units = fields.UnitCount(field);
    try {
        // The product is formed in size_t, since a field's byte length is its unit count times its
        // unit size.
        bytes.resize(size_t{units} * fields.UnitSize(field));
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    // Fewer units than the field claims to have count as bad data, so no caller sees a partly
    // filled buffer.
    return fields.GetField(field, 0, units, bytes) == units ? engine_result::kOk : engine_result::kBadData;
}

}  // namespace

int32_t StoreStorageImage(KeptRecordBody& body, uint16_t field, plat::IStorage* storage) {
    CRecordFields& fields = body.Fields();
    // A field with content is refused because inserting at unit 0 would leave the old bytes behind
    // the new image. The unit size must be 1 for the byte count below to serve as the unit count.
    if (storage == nullptr || !body.Exists() || fields.HasField(field) == 0 || fields.UnitCount(field) != 0 ||
        fields.UnitSize(field) != 1) {
        return engine_result::kCannotCreate;
    }
    try {
        std::vector<uint8_t> bytes(kFrameImageCountSize);
        std::vector<uint8_t> image;
        // The count and the image together must fit a 32-bit unit count, so the largest image is
        // 4294967291 bytes.
        if (plat::Failed(plat::SaveStorageToBytes(storage, &image)) || image.size() > UINT32_MAX - kFrameImageCountSize) {
            return engine_result::kCannotCreate;
        }
        // An image of 1536 bytes gives a field of 1540 bytes that begins with 00 06 00 00.
        plat::StoreLittle(bytes.data(), static_cast<uint32_t>(image.size()));
        bytes.insert(bytes.end(), image.begin(), image.end());
        const auto count = static_cast<uint32_t>(bytes.size());
        return fields.InsertUnits(field, 0, count, bytes) == count ? engine_result::kOk : engine_result::kCannotCreate;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t OpenStorageImage(const KeptRecordBody& body, uint16_t field, plat::ComPtr<plat::IStorage>& out) {
    if (!body.Exists()) return engine_result::kBadData;
    std::vector<uint8_t> bytes;
    if (const int32_t code = FrameImageFieldBytes(body.Fields(), field, bytes); code != engine_result::kOk) return code;
    uint32_t count = 0;
    // The load comes first because in a field of fewer than 4 bytes the subtraction would wrap to
    // a huge number and let any count pass. In a field of 1540 bytes a count of 1536 passes and
    // 1537 fails; bytes behind a smaller count are ignored.
    if (!plat::LoadAt<plat::ByteOrder::kLittle>(std::span<const uint8_t>(bytes), 0, count) ||
        count > bytes.size() - kFrameImageCountSize) {
        return engine_result::kBadData;
    }
    const auto image = std::span<const uint8_t>(bytes).subspan(kFrameImageCountSize, count);
    if (plat::Failed(plat::OpenMemoryStorage(image, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, out.Out()))) {
        return engine_result::kBadData;
    }
    return engine_result::kOk;
}

int32_t AddFramePicture(CFrameRecordBodies& bodies, std::span<const uint8_t> picture) {
    KeptRecordBody& pictures = bodies.FramePictures();
    if (const int32_t code = pictures.Create(); code != engine_result::kOk) return code;
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return engine_result::kCannotCreate;
    {
        // The inner block releases the stream before the storage is turned into an image further
        // down.
        plat::ComPtr<plat::IStream> stream = CreateRecordStream(storage.Get(), FramePictureStream());
        if (!stream) return engine_result::kCannotCreate;
        // A picture of 2500 bytes goes out in pieces of 1024, 1024 and 452. An empty picture
        // writes nothing but still leaves its stream, so it can be read back as empty.
        for (size_t at = 0; at < picture.size(); at += kPicturePieceSize) {
            const size_t piece = std::min<size_t>(kPicturePieceSize, picture.size() - at);
            if (WriteRecordBytes(stream.Get(), picture.subspan(at, piece)) != engine_result::kOk) {
                return engine_result::kCannotCreate;
            }
        }
    }
    // The field is defined only once the storage is complete, so a failure up to here adds no
    // field. The field count is taken as the new index, which the picture's frame record then
    // refers to.
    CRecordFields& fields = pictures.Fields();
    const uint16_t index = fields.FieldCount();
    if (index > kMaxRecordFieldIndex || fields.DefineField(index, 1) != 1) return engine_result::kCannotCreate;
    // The new field is taken out again on failure; otherwise an empty field without an image would
    // stay in the body.
    if (const int32_t code = StoreStorageImage(pictures, index, storage.Get()); code != engine_result::kOk) {
        (void)fields.RemoveField(index);
        return code;
    }
    return index;
}

int32_t ReadFramePicture(const CFrameRecordBodies& bodies, uint16_t index, std::vector<uint8_t>& picture) {
    plat::ComPtr<plat::IStorage> storage;
    if (const int32_t code = OpenStorageImage(bodies.FramePictures(), index, storage); code != engine_result::kOk) {
        return code;
    }
    plat::ComPtr<plat::IStream> stream = OpenRecordStream(storage.Get(), FramePictureStream());
    plat::StatStg stat;
    // The size from Stat sets the length of the buffer. Leaving out the name means there is no
    // allocated string to free.
    if (!stream || plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME))) return engine_result::kBadData;
    try {
        picture.resize(stat.size);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return ReadRecordBytes(stream.Get(), picture) == engine_result::kOk ? engine_result::kOk : engine_result::kBadData;
}

}  // namespace vlk
