/*
 * Measures, compares and copies frame names, all by way of FrameNameLength, which takes null as an
 * empty name and stops at 32 units, so a longer name is compared and copied by its first 32 only.
 */
#include "control/frames/frame_properties.h"

namespace vlk {

int32_t FrameNameLength(const char16_t* name) {
    int32_t length = 0;
    if (name == nullptr) return 0;
    while (length < kFrameNameUnits && name[length] != 0) ++length;
    return length;
}

bool SameFrameName(const char16_t* a, const char16_t* b) {
    const int32_t length = FrameNameLength(a);
    if (length != FrameNameLength(b)) return false;
    for (int32_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

void CopyFrameName(char16_t* out, const char16_t* name) {
    const int32_t length = FrameNameLength(name);
    for (int32_t i = 0; i < length; ++i) out[i] = name[i];
    out[length] = 0;
}

}  // namespace vlk
