/*
 * Translates between original and current text positions by keeping a weight for each slot and
 * summing the weights in a Fenwick tree. Reset builds the slots and must run before the first
 * edit. Insert and Delete change a slot's counts or flag, the tree and the current length
 * together, then call Edited so that the remembered cursor no longer matches. Locate goes from a
 * current position to a slot, by the cursor where it can and by the tree otherwise; GapStart and
 * UnitPosition go the other way with prefix sums.
 */
#include "platform/modules/html/html_position_map.h"

#include <algorithm>
#include <bit>

namespace plat::html {
namespace {

constexpr int64_t kCursorSteps = 64;  // slots a forward walk may step before it searches instead

}  // namespace

// Builds the tree in one pass: when i is reached its node is complete, so its sum can be passed on
// to the parent, i plus its lowest set bit (12 passes to 16).
void HtmlPositionMap::Fenwick::Reset(const std::vector<uint8_t>& flags, uint8_t weightFlag) {
    tree_.assign(flags.size() + 1, 0);
    for (size_t i = 1; i < tree_.size(); ++i) {
        tree_[i] += (flags[i - 1] & weightFlag) != 0 ? 1 : 0;
        const size_t parent = i + (i & (~i + 1));
        if (parent < tree_.size()) tree_[parent] += tree_[i];
    }
}

void HtmlPositionMap::Fenwick::Add(uint32_t index, int32_t delta) {
    for (size_t i = size_t{index} + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

int64_t HtmlPositionMap::Fenwick::Sum(uint32_t count) const {
    int64_t sum = 0;
    for (size_t i = std::min<size_t>(count, tree_.size() - 1); i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
}

// Walks down the tree by halving steps, moving on while the sum stays at or below value. With
// weights 1, 3, 1 and value 2 it returns index 1 and before = 1. Slots of weight zero are passed
// over because of the <=. A value not below the total gives the index past the last slot, so
// callers check the range first.
uint32_t HtmlPositionMap::Fenwick::Search(int64_t value, int64_t& before) const {
    const size_t size = tree_.size() - 1;
    size_t position = 0;
    before = 0;
    for (size_t step = std::bit_floor(std::max<size_t>(size, 1)); step > 0; step >>= 1) {
        if (position + step <= size && before + tree_[position + step] <= value) {
            position += step;
            before += tree_[position];
        }
    }
    return static_cast<uint32_t>(position);
}

void HtmlPositionMap::Reset(uint32_t length) {
    length_ = static_cast<uint32_t>(std::min<int64_t>(length, kMaxLength));
    flags_.assign(slotCount(), kAlive);
    // The trailing slot has no unit of its own; it weighs nothing until text is appended.
    flags_.back() = 0;
    inserted_.clear();
    total_.Reset(flags_, kAlive);
    currentLength_ = length_;
    Edited();
}

HtmlPositionMap::Inserted HtmlPositionMap::InsertedAt(uint32_t slot) const {
    // The flag spares a hash lookup for slots that never had an insertion.
    if ((flags_[slot] & kHasInserted) == 0) return {};
    const auto found = inserted_.find(slot);
    return found != inserted_.end() ? found->second : Inserted{};
}

// Callers change the count through the reference and must add the same amount to total_.
HtmlPositionMap::Inserted& HtmlPositionMap::InsertedFor(uint32_t slot) {
    flags_[slot] |= kHasInserted;
    return inserted_[slot];
}

int64_t HtmlPositionMap::Weight(uint32_t slot) const {
    const Inserted inserted = InsertedAt(slot);
    return int64_t{inserted.gap} + inserted.tail + ((flags_[slot] & kAlive) != 0 ? 1 : 0);
}

// Although const, this writes cursor_, so threads that share a map must take turns.
bool HtmlPositionMap::Locate(int64_t position, Location& location) const {
    if (position < 0 || position >= CurrentLength()) return false;
    // A reader asks several things of one position in a row.
    if (cursor_.version == version_ && position == cursor_.position) {
        location = cursor_.location;
        return true;
    }
    uint32_t slot = 0;
    int64_t slotStart = 0;
    bool found = false;
    if (cursor_.version == version_ && position >= cursor_.position && position - cursor_.position <= kCursorSteps) {
        slot = cursor_.slot;
        slotStart = cursor_.slotStart;
        // The steps are bounded as well as the distance, since a long run of deleted slots can lie
        // between two neighbouring positions.
        for (int64_t steps = 0; steps <= kCursorSteps && slot < slotCount(); ++steps) {
            const int64_t weight = Weight(slot);
            if (position < slotStart + weight) {
                found = true;
                break;
            }
            slotStart += weight;
            ++slot;
        }
    }
    if (!found) slot = total_.Search(position, slotStart);
    const int64_t offset = position - slotStart;
    const Inserted inserted = InsertedAt(slot);
    const int64_t unit = (flags_[slot] & kAlive) != 0 ? 1 : 0;
    location.slot = slot;
    // With gap 2, a live unit and tail 1 from position 10 on, 10 and 11 are gap, 12 is the unit
    // and 13 is tail.
    location.part = offset < inserted.gap ? Part::kGap : offset < inserted.gap + unit ? Part::kUnit : Part::kTail;
    cursor_ = {version_, position, slot, slotStart, location};
    return true;
}

bool HtmlPositionMap::Insert(int64_t position, int64_t count, Join join) {
    const int64_t length = CurrentLength();
    if (position < 0 || position > length || count < 0 || count > kMaxLength - length) return false;
    if (count == 0) return true;
    Location location{length_, Part::kGap};  // appended: the trailing slot
    // At position 0 there is no unit before, so kPrevious falls through to the unit after. A
    // neighbour that is itself inserted text keeps its part, and the new units join its count.
    if (join == Join::kPrevious && position > 0) {
        static_cast<void>(Locate(position - 1, location));
        if (location.part == Part::kUnit) location.part = Part::kTail;
    } else if (position < length) {
        static_cast<void>(Locate(position, location));
        if (location.part == Part::kUnit) location.part = Part::kGap;
    }
    Inserted& inserted = InsertedFor(location.slot);
    (location.part == Part::kGap ? inserted.gap : inserted.tail) += static_cast<int32_t>(count);
    total_.Add(location.slot, static_cast<int32_t>(count));
    currentLength_ += count;
    Edited();
    return true;
}

bool HtmlPositionMap::Delete(int64_t position, int64_t count) {
    if (position < 0 || count < 0 || count > CurrentLength() - position) return false;
    currentLength_ -= count;
    while (count > 0) {
        // Searches the tree directly, because version_ changes only after the loop and the cursor
        // could be stale. position stays put: what follows the removed units slides down to it.
        int64_t slotStart = 0;
        const uint32_t slot = total_.Search(position, slotStart);
        const int64_t offset = position - slotStart;
        const Inserted current = InsertedAt(slot);
        const int64_t unit = (flags_[slot] & kAlive) != 0 ? 1 : 0;
        int64_t taken = 1;
        if (offset < current.gap) {
            taken = std::min<int64_t>(current.gap - offset, count);
            InsertedFor(slot).gap -= static_cast<int32_t>(taken);
        } else if (offset < current.gap + unit) {
            // The slot remains with weight zero, so original positions keep their numbers.
            flags_[slot] &= static_cast<uint8_t>(~kAlive);
        } else {
            taken = std::min<int64_t>(current.gap + unit + current.tail - offset, count);
            InsertedFor(slot).tail -= static_cast<int32_t>(taken);
        }
        total_.Add(slot, -static_cast<int32_t>(taken));
        count -= taken;
    }
    Edited();
    return true;
}

int64_t HtmlPositionMap::GapStart(uint32_t original) const {
    return total_.Sum(std::min(original, length_));
}

int64_t HtmlPositionMap::UnitPosition(uint32_t original) const {
    const uint32_t slot = std::min(original, length_);
    return total_.Sum(slot) + InsertedAt(slot).gap;
}

bool HtmlPositionMap::AnyAlive(uint32_t first, uint32_t last) const {
    // A plain scan that leaves out the trailing slot; an empty range gives false.
    for (uint32_t i = first; i < std::min(last, length_); ++i) {
        if ((flags_[i] & kAlive) != 0) return true;
    }
    return false;
}

}  // namespace plat::html
