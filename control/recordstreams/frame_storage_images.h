#pragma once
// Compound files kept in fields of the frame record bodies: a frame text stored as a document
// of its own (frame-text body) and a frame's picture (frame-picture body, its bytes in the
// picture stream of kind 0x0C). A field holds a u32 byte count and then the image.
//
// Results: 1 or an index for success; -1 when the field cannot be defined or filled, -2 when a
// field's count or image does not hold what it should, -7 when memory runs out.

#include <cstdint>
#include <span>
#include <vector>

#include "control/recordstreams/frame_record_bodies.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

// The most bytes of a picture written to its stream in one call.
inline constexpr uint32_t kPicturePieceSize = 1024;

// Fills the empty field with the image of the storage.
[[nodiscard]] int32_t StoreStorageImage(KeptRecordBody& body, uint16_t field, plat::IStorage* storage);
// Opens the image of the field as a read-only storage in memory.
[[nodiscard]] int32_t OpenStorageImage(const KeptRecordBody& body, uint16_t field, plat::ComPtr<plat::IStorage>& out);

// Stores the picture as the next field of the frame-picture body (created on first use): its
// index, or a failure.
[[nodiscard]] int32_t AddFramePicture(CFrameRecordBodies& bodies, std::span<const uint8_t> picture);
// The picture of field index: 1, or a failure.
[[nodiscard]] int32_t ReadFramePicture(const CFrameRecordBodies& bodies, uint16_t index, std::vector<uint8_t>& picture);

}  // namespace vlk
