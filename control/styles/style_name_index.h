#pragma once
// The name index of a style stream: every style with its id (segment 2) and with the segment
// of its record (segment 1), in the same order. Built while the styles are written and read
// back by the loaders.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

class CSegmentStream;

class CStyleNameIndex {
public:
    static constexpr uint32_t kSegmentListSegment = 1;
    static constexpr uint32_t kIdListSegment = 2;
    static constexpr uint16_t kNoId = 0xFFFF;
    static constexpr uint32_t kNoSegment = 0xFFFFFFFF;

    // Appends to both lists; false, with nothing added, when memory runs out.
    [[nodiscard]] bool Add(std::u16string_view name, uint32_t segment, uint16_t id);
    // The id list into segment 2, then the segment list into segment 1: 1, or -1 when a
    // segment cannot be begun, -3 when writing fails.
    [[nodiscard]] int32_t Write(CSegmentStream& stream) const;
    // Replaces both lists: 1, or -20 when a segment is missing, -2 when its data is short or
    // bad, -7 when memory runs out (the index is then empty).
    [[nodiscard]] int32_t Read(CSegmentStream& stream);
    void Clear();

    uint32_t GetIdCount() const { return static_cast<uint32_t>(ids_.size()); }
    uint32_t GetSegmentCount() const { return static_cast<uint32_t>(segments_.size()); }
    [[nodiscard]] bool NameOfId(uint16_t id, std::u16string& outName) const;
    [[nodiscard]] bool EntryAt(uint32_t index, uint16_t& outId, std::u16string& outName) const;
    // The id of the first entry of that name; kNoId when there is none.
    uint16_t IdOfName(std::u16string_view name) const;
    uint32_t SegmentAt(uint32_t index) const;

private:
    struct IdEntry {
        std::u16string name;
        uint16_t id = kNoId;
    };
    struct SegmentEntry {
        std::u16string name;
        uint32_t segment = kNoSegment;
    };

    std::vector<IdEntry> ids_;
    std::vector<SegmentEntry> segments_;
};

}  // namespace vlk
