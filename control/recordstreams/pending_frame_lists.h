#pragma once
// The frames the text export still has to place: a list of frame numbers, and groups of values
// under a 32-bit key (frames that share a placement). Operations that add answer -1 when memory
// runs out, with nothing added.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CPendingFrameLists {
public:
    void ClearFrames() { frames_.clear(); }
    void ClearGroups() { groups_.clear(); }

    // The new entry's index, -1 when memory runs out.
    [[nodiscard]] int32_t AddFrame(int32_t value);
    // The first entry equal to the value, -1 when none.
    int32_t FindFrame(int32_t value) const;
    void RemoveFrameAt(int32_t index);
    int32_t FrameAt(int32_t index) const;
    int32_t FrameCount() const { return static_cast<int32_t>(frames_.size()); }

    // The entry of the key, else a new entry with no values; -1 when memory runs out.
    [[nodiscard]] int32_t FindOrAddGroup(int32_t key);
    int32_t FindGroup(int32_t key) const;
    // Appends the value to the entry's values; false when memory runs out.
    [[nodiscard]] bool AddToGroup(int32_t index, int32_t value);
    void RemoveGroupAt(int32_t index);
    int32_t GroupCount() const { return static_cast<int32_t>(groups_.size()); }
    int32_t GroupKeyAt(int32_t index) const;
    int32_t GroupCountAt(int32_t index) const;
    int32_t GroupValueAt(int32_t index, int32_t j) const;

private:
    struct Group {
        int32_t key = 0;
        std::vector<int32_t> values;
    };

    bool HasFrame(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < frames_.size(); }
    bool HasGroup(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < groups_.size(); }

    std::vector<int32_t> frames_;
    std::vector<Group> groups_;
};

}  // namespace vlk
