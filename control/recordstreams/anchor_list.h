#pragma once
// The figure anchors the text export meets: entries of three values (the figure's frame
// number, its stored position, and its layout placement in the low byte with its height in
// the bits above). Adding raises plat::CArchiveException when memory runs out.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CAnchorList {
public:
    void Clear() { entries_.clear(); }
    void AddAnchor(int32_t first, int32_t second, int32_t third);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // -1, 0 and 0 for an index not below the count.
    int32_t FirstAt(int32_t index) const;
    int32_t SecondAt(int32_t index) const;
    int32_t ThirdAt(int32_t index) const;

private:
    struct Entry {
        int32_t first = 0;
        int32_t second = 0;
        int32_t third = 0;
    };

    const Entry* At(int32_t index) const;

    std::vector<Entry> entries_;
};

}  // namespace vlk
