#pragma once
// The names of the sub-storages that hold the embedded frames of a record-stream document, one
// per frame, numbered by the frame's number.

#include <cstdint>
#include <string>

namespace vlk {

// "VLFM_" and the four upper-case hexadecimal digits of the number ("VLFM_00AB" for 0xAB).
std::string MakeFrameStorageName(uint16_t number);

}  // namespace vlk
