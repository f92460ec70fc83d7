/*
 * Formats a frame number as a fixed-width storage name.
 */
#include "control/records/frame_storage_name.h"

#include <cstdio>

namespace vlk {

std::string MakeFrameStorageName(uint16_t number) {
    // Five prefix characters, four digits and the NUL need 10 bytes; a 16-bit number cannot give a
    // fifth digit.
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "VLFM_%04X", unsigned{number});
    return buffer;
}

}  // namespace vlk
