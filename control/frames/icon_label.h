#pragma once
// The iconic view of a frame's OLE item: the file the icon comes from, its index there and the
// label shown under it.

#include <cstdint>
#include <string>

namespace vlk {

struct CIconLabel {
    std::u16string iconFile;
    std::u16string label;
    int32_t iconIndex = 0;

    void Clear() { *this = CIconLabel{}; }
};

}  // namespace vlk
