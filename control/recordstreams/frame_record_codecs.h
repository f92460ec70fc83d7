#pragma once
// The record codecs of layout boxes and merge fields (packed_frame_records.h) in the shape the
// kept frame bodies take them: a working record of at least WorkingSize bytes against a stored
// record of at least 1052; false when either is short.

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/records/packed_frame_records.h"

namespace vlk {

template <size_t WorkingSize, size_t (*Pack)(std::span<const uint8_t, WorkingSize>,
                                             std::span<uint8_t, frame_image::kStoredSize>)>
bool PackFrameRecord(std::span<const uint8_t> working, std::span<uint8_t> stored) {
    if (working.size() < WorkingSize || stored.size() < frame_image::kStoredSize) return false;
    return Pack(working.first<WorkingSize>(), stored.first<frame_image::kStoredSize>()) == frame_image::kStoredSize;
}

template <size_t WorkingSize, void (*Unpack)(std::span<const uint8_t, frame_image::kStoredSize>,
                                             std::span<uint8_t, WorkingSize>)>
bool UnpackFrameRecord(std::span<const uint8_t> stored, std::span<uint8_t> working) {
    if (working.size() < WorkingSize || stored.size() < frame_image::kStoredSize) return false;
    Unpack(stored.first<frame_image::kStoredSize>(), working.first<WorkingSize>());
    return true;
}

}  // namespace vlk
