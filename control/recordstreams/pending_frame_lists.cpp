/*
 * Keeps two vectors, one of plain numbers and one of keyed groups, that callers address by index.
 * Finding and adding give an index, and the other methods check it with HasFrame or HasGroup, so
 * one out of range yields -1, 0, false or no change. An index holds only until a removal, since
 * erasing moves the later entries down by one.
 */
#include "control/recordstreams/pending_frame_lists.h"

#include <algorithm>
#include <new>

namespace vlk {

int32_t CPendingFrameLists::AddFrame(int32_t value) {
    try {
        // Equal values may be added more than once; FindFrame then gives the first.
        frames_.push_back(value);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<int32_t>(frames_.size()) - 1;
}

int32_t CPendingFrameLists::FindFrame(int32_t value) const {
    auto found = std::find(frames_.begin(), frames_.end(), value);
    return found == frames_.end() ? -1 : static_cast<int32_t>(found - frames_.begin());
}

void CPendingFrameLists::RemoveFrameAt(int32_t index) {
    if (HasFrame(index)) {
        frames_.erase(frames_.begin() + index);
    }
}

int32_t CPendingFrameLists::FrameAt(int32_t index) const { return HasFrame(index) ? frames_[index] : -1; }

int32_t CPendingFrameLists::FindOrAddGroup(int32_t key) {
    int32_t found = FindGroup(key);
    if (found >= 0) {
        return found;
    }
    try {
        // Reached only when FindGroup has no match, so a key occurs once in the list.
        groups_.push_back(Group{key, {}});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<int32_t>(groups_.size()) - 1;
}

int32_t CPendingFrameLists::FindGroup(int32_t key) const {
    auto found = std::find_if(groups_.begin(), groups_.end(), [key](const Group& group) { return group.key == key; });
    return found == groups_.end() ? -1 : static_cast<int32_t>(found - groups_.begin());
}

bool CPendingFrameLists::AddToGroup(int32_t index, int32_t value) {
    if (!HasGroup(index)) {
        return false;
    }
    try {
        groups_[index].values.push_back(value);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CPendingFrameLists::RemoveGroupAt(int32_t index) {
    if (HasGroup(index)) {
        groups_.erase(groups_.begin() + index);
    }
}

int32_t CPendingFrameLists::GroupKeyAt(int32_t index) const { return HasGroup(index) ? groups_[index].key : -1; }

int32_t CPendingFrameLists::GroupCountAt(int32_t index) const {
    return HasGroup(index) ? static_cast<int32_t>(groups_[index].values.size()) : 0;
}

int32_t CPendingFrameLists::GroupValueAt(int32_t index, int32_t j) const {
    // The sign is tested before the cast to size_t. A stored -1 looks the same as a miss, so
    // GroupCountAt is what bounds a walk.
    if (!HasGroup(index) || j < 0 || static_cast<size_t>(j) >= groups_[index].values.size()) {
        return -1;
    }
    return groups_[index].values[j];
}

}  // namespace vlk
