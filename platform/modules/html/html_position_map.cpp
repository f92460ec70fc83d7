#include "platform/modules/html/html_position_map.h"

#include <algorithm>
#include <bit>

namespace plat::html {

void HtmlPositionMap::Fenwick::Reset(const std::vector<int64_t>& weights) {
    tree_.assign(weights.size() + 1, 0);
    for (size_t i = 1; i < tree_.size(); ++i) {
        tree_[i] += weights[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent < tree_.size()) tree_[parent] += tree_[i];
    }
}

void HtmlPositionMap::Fenwick::Add(uint32_t index, int64_t delta) {
    for (size_t i = size_t{index} + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

int64_t HtmlPositionMap::Fenwick::Sum(uint32_t count) const {
    int64_t sum = 0;
    for (size_t i = std::min<size_t>(count, tree_.size() - 1); i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
}

uint32_t HtmlPositionMap::Fenwick::Search(int64_t value) const {
    const size_t size = tree_.size() - 1;
    size_t position = 0;
    for (size_t step = std::bit_floor(std::max<size_t>(size, 1)); step > 0; step >>= 1) {
        if (position + step <= size && tree_[position + step] <= value) {
            position += step;
            value -= tree_[position];
        }
    }
    return static_cast<uint32_t>(position);
}

void HtmlPositionMap::Reset(uint32_t length) {
    length_ = static_cast<uint32_t>(std::min<int64_t>(length, kMaxLength));
    gap_.assign(slotCount(), 0);
    tail_.assign(slotCount(), 0);
    alive_.assign(length_, 1);
    std::vector<int64_t> weights(slotCount(), 1);
    weights.back() = 0;
    total_.Reset(weights);
    aliveTree_.Reset(weights);
}

bool HtmlPositionMap::Locate(int64_t position, Location& location) const {
    if (position < 0 || position >= CurrentLength()) return false;
    const uint32_t slot = total_.Search(position);
    const int64_t offset = position - total_.Sum(slot);
    const int64_t unit = slot < length_ ? alive_[slot] : 0;
    location.slot = slot;
    location.part = offset < gap_[slot] ? Part::kGap : offset < gap_[slot] + unit ? Part::kUnit : Part::kTail;
    return true;
}

bool HtmlPositionMap::Insert(int64_t position, int64_t count, Join join) {
    const int64_t length = CurrentLength();
    if (position < 0 || position > length || count < 0 || count > kMaxLength - length) return false;
    if (count == 0) return true;
    Location location{length_, Part::kGap};  // appended: the trailing slot
    if (join == Join::kPrevious && position > 0) {
        static_cast<void>(Locate(position - 1, location));
        if (location.part == Part::kUnit) location.part = Part::kTail;
    } else if (position < length) {
        static_cast<void>(Locate(position, location));
        if (location.part == Part::kUnit) location.part = Part::kGap;
    }
    (location.part == Part::kGap ? gap_ : tail_)[location.slot] += count;
    total_.Add(location.slot, count);
    return true;
}

bool HtmlPositionMap::Delete(int64_t position, int64_t count) {
    if (position < 0 || count < 0 || count > CurrentLength() - position) return false;
    while (count > 0) {
        const uint32_t slot = total_.Search(position);
        const int64_t offset = position - total_.Sum(slot);
        const int64_t unit = slot < length_ ? alive_[slot] : 0;
        int64_t taken = 1;
        if (offset < gap_[slot]) {
            taken = std::min(gap_[slot] - offset, count);
            gap_[slot] -= taken;
        } else if (offset < gap_[slot] + unit) {
            alive_[slot] = 0;
            aliveTree_.Add(slot, -1);
        } else {
            taken = std::min(gap_[slot] + unit + tail_[slot] - offset, count);
            tail_[slot] -= taken;
        }
        total_.Add(slot, -taken);
        count -= taken;
    }
    return true;
}

int64_t HtmlPositionMap::GapStart(uint32_t original) const {
    return total_.Sum(std::min(original, length_));
}

int64_t HtmlPositionMap::UnitPosition(uint32_t original) const {
    const uint32_t slot = std::min(original, length_);
    return total_.Sum(slot) + gap_[slot];
}

int64_t HtmlPositionMap::AliveCount(uint32_t first, uint32_t last) const {
    last = std::min(last, length_);
    if (first >= last) return 0;
    return aliveTree_.Sum(last) - aliveTree_.Sum(first);
}

}  // namespace plat::html
