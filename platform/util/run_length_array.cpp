/*
 * Turns an element index into a block, a run and an offset, edits the runs there and keeps the
 * block's length, its tree entry and the total count in step with them. Insert widens a touching
 * run of the same value where it can and otherwise puts in a new run, splitting a full block
 * first. Delete trims runs block by block, drops the emptied blocks and then joins the two runs
 * that have come to touch. Steps that may allocate do so before they change any runs.
 */
#include "platform/util/run_length_array.h"

#include <iterator>
#include <new>
#include <stdexcept>

namespace plat {

size_t RunLengthArray::RunCount() const {
    size_t runs = 0;
    for (const Block& block : blocks_) runs += block.runs.size();
    return runs;
}

RunLengthArray::Place RunLengthArray::Locate(uint32_t index) const {
    // The end has no element to look up, so its place is built directly. This needs at least one
    // block, which is why Insert handles the empty array before calling here.
    if (index >= count_) return {blocks_.size() - 1, blocks_.back().runs.size(), 0};
    const BlockCountTree::Position found = tree_.Find(index);
    const std::vector<Run>& runs = blocks_[found.block].runs;
    size_t run = 0;
    // With runs of 3 and 5 elements, offset 4 passes the first run and ends as run 1, offset 1.
    // Offset 3 lands at the start of run 1, not at the end of run 0.
    uint32_t offset = found.offset;
    while (offset >= runs[run].length) offset -= runs[run++].length;
    return {found.block, run, offset};
}

bool RunLengthArray::RunBefore(const Place& at, Place& before) const {
    if (at.run > 0) {
        before = {at.block, at.run - 1, 0};
        return true;
    }
    if (at.block == 0) return false;
    // Emptied blocks are removed before places are looked up again, so the block before has a last
    // run.
    before = {at.block - 1, blocks_[at.block - 1].runs.size() - 1, 0};
    return true;
}

void RunLengthArray::PutRuns(const Place& at, std::initializer_list<Run> runs) {
    // The block has room: its vector took kBlockRuns at the start and never reallocates.
    std::vector<Run>& held = blocks_[at.block].runs;
    held.insert(held.begin() + static_cast<std::ptrdiff_t>(at.run), runs.begin(), runs.end());
}

void RunLengthArray::ReserveBlock() {
    // Doubling the room keeps repeated appends from moving all the blocks each time.
    if (blocks_.capacity() == blocks_.size()) blocks_.reserve(std::max<size_t>(4, 2 * blocks_.size()));
    tree_.Reserve(blocks_.size() + 1);
}

void RunLengthArray::SplitBlock(size_t block) {
    Block fresh;
    fresh.runs.reserve(kBlockRuns);
    ReserveBlock();
    // Everything is allocated; nothing below can fail.
    std::vector<Run>& runs = blocks_[block].runs;
    const auto half = static_cast<std::ptrdiff_t>(runs.size() / 2);
    fresh.runs.assign(runs.begin() + half, runs.end());
    for (const Run& run : fresh.runs) fresh.length += run.length;
    runs.erase(runs.begin() + half, runs.end());
    // Unsigned wrapping makes this a subtraction: 10 + (0 - 4) gives 6.
    AddToBlock(block, 0 - fresh.length);
    if (block + 1 == blocks_.size()) {
        // The last block: the tree grows by one entry.
        const uint32_t length = fresh.length;
        blocks_.push_back(std::move(fresh));
        tree_.Append(length);
        return;
    }
    // Later blocks shift up by one, so their tree entries no longer match and the tree is rebuilt.
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(fresh));
    RebuildTree();
}

void RunLengthArray::AppendBlock(Run run) {
    Block fresh;
    fresh.runs.reserve(kBlockRuns);
    fresh.runs.push_back(run);
    fresh.length = run.length;
    ReserveBlock();
    blocks_.push_back(std::move(fresh));
    tree_.Append(run.length);
}

// Both counts must change together, since Locate picks the block by the tree and then trusts its
// runs to cover the offset.
void RunLengthArray::AddToBlock(size_t block, uint32_t delta) {
    blocks_[block].length += delta;
    tree_.Add(block, delta);
}

void RunLengthArray::RemoveBlock(size_t block) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    RebuildTree();
}

void RunLengthArray::RebuildTree() {
    // The tree's room covers every block there has been, so rebuilding it cannot fail.
    tree_.Rebuild(blocks_.size(), [this](size_t block) { return blocks_[block].length; });
}

bool RunLengthArray::Insert(uint32_t index, uint32_t value, uint32_t n) {
    // Subtracting from the limit avoids the overflow that count_ + n could have.
    if (n == 0 || index > count_ || n > kMaxCount - count_) return false;
    try {
        if (blocks_.empty()) {
            AppendBlock({value, n});
            count_ = n;
            return true;
        }
        Place at = Locate(index);
        std::vector<Run>* runs = &blocks_[at.block].runs;
        Place before{};
        if (at.run < runs->size() && (*runs)[at.run].value == value) {
            // Within or at the start of a run of the value.
            (*runs)[at.run].length += n;
        } else if (at.offset == 0 && RunBefore(at, before) && blocks_[before.block].runs[before.run].value == value) {
            // Just after a run of the value.
            blocks_[before.block].runs[before.run].length += n;
            // The widened run may be the last one of the previous block, so the elements are
            // counted there.
            at.block = before.block;
        } else {
            // Inside a run of another value, the cut adds a tail as well as the new run: 10
            // elements cut at 4 become 4, the new run and 6.
            const size_t needed = at.offset == 0 ? 1 : 2;
            if (runs->size() + needed > kBlockRuns) {
                if (at.block + 1 == blocks_.size() && at.run == runs->size()) {
                    // Past the last run: a new block, so that appended runs fill their blocks.
                    AppendBlock({value, n});
                    count_ += n;
                    return true;
                }
                SplitBlock(at.block);
                // The split may have moved the place into the new block and the blocks themselves
                // in memory, so both the place and the pointer are taken afresh.
                at = Locate(index);
                runs = &blocks_[at.block].runs;
            }
            if (at.offset == 0) {
                PutRuns(at, {{value, n}});
            } else {
                // The run is cut in two around the new one.
                Run& cut = (*runs)[at.run];
                // The tail is worked out before the run is shortened, as it needs the old length.
                const Run tail{cut.value, cut.length - at.offset};
                cut.length = at.offset;
                PutRuns({at.block, at.run + 1, 0}, {{value, n}, tail});
            }
        }
        AddToBlock(at.block, n);
        count_ += n;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

uint32_t RunLengthArray::Delete(uint32_t index, uint32_t n, const TakeFn& take) {
    if (index >= count_) return 0;
    n = std::min(n, count_ - index);
    const Place start = Locate(index);
    // The blocks the removal empties lie next to each other; they go together at the end.
    size_t firstEmptied = 0;
    // Only the first and last blocks touched can keep runs, so a first index and a count describe
    // the emptied ones.
    size_t emptied = 0;
    uint32_t left = n;
    for (size_t block = start.block; left > 0; ++block) {
        std::vector<Run>& runs = blocks_[block].runs;
        uint32_t removed = 0;
        uint32_t offset = block == start.block ? start.offset : 0;
        for (size_t run = block == start.block ? start.run : 0; run < runs.size() && removed < left; ++run) {
            Run& cut = runs[run];
            const uint32_t taken = std::min(left - removed, cut.length - offset);
            // The callback runs while references into the runs are held, so it must not change
            // this array.
            take(cut.value, taken);
            cut.length -= taken;
            removed += taken;
            offset = 0;
        }
        // Removing 6 elements from index 2 of runs 4, 3 and 5 leaves 2, 0 and 4; the empty middle
        // run goes here.
        runs.erase(std::remove_if(runs.begin(), runs.end(), [](const Run& run) { return run.length == 0; }), runs.end());
        AddToBlock(block, 0 - removed);
        left -= removed;
        if (runs.empty()) {
            if (emptied == 0) firstEmptied = block;
            ++emptied;
        }
    }
    count_ -= n;
    if (emptied > 0) {
        const auto from = blocks_.begin() + static_cast<std::ptrdiff_t>(firstEmptied);
        blocks_.erase(from, from + static_cast<std::ptrdiff_t>(emptied));
        RebuildTree();
    }
    // The elements on either side of the gap now meet at index. This waits until the emptied
    // blocks are gone and the tree matches again.
    JoinAt(index);
    return n;
}

void RunLengthArray::JoinAt(uint32_t index) {
    if (index == 0 || index >= count_) return;
    const Place at = Locate(index);
    Place before{};
    // A nonzero offset means index lies within one run, so there is no border to join.
    if (at.offset != 0 || !RunBefore(at, before)) return;
    std::vector<Run>& runs = blocks_[at.block].runs;
    Run& joined = blocks_[before.block].runs[before.run];
    if (joined.value != runs[at.run].value) return;
    const uint32_t length = runs[at.run].length;
    joined.length += length;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(at.run));
    // Within one block the elements only changed runs, so its count stays the same.
    if (before.block == at.block) return;
    AddToBlock(before.block, length);
    AddToBlock(at.block, 0 - length);
    if (runs.empty()) RemoveBlock(at.block);
}

void RunLengthArray::Clear() {
    blocks_.clear();
    tree_.Clear();
    count_ = 0;
}

}  // namespace plat
