/*
 * Keeps records as slices of one shared buffer, with nodes sorted by key for binary search.
 * Offsets must stay contiguous, so a change to one record shifts those after it. The writer hands
 * out keys rising from 0, which puts each new record at the end, where nothing needs shifting.
 */
#include "control/mergedata/merge_source_records.h"

#include <algorithm>
#include <new>

#include "control/mergedata/merge_field_splitter.h"

namespace vlk {

void CMergeRecordStore::Clear() {
    nodes_.clear();
    nodes_.shrink_to_fit();
    buffer_.clear();
    buffer_.shrink_to_fit();
    current_.reset();
}

size_t CMergeRecordStore::LowerBound(int32_t key) const {
    const auto at = std::lower_bound(nodes_.begin(), nodes_.end(), key,
                                     [](const Node& node, int32_t k) { return node.key < k; });
    return static_cast<size_t>(at - nodes_.begin());
}

bool CMergeRecordStore::BeginRecord(int32_t key) {
    EndRecord();
    const size_t index = LowerBound(key);
    if (index < nodes_.size() && nodes_[index].key == key) {
        Node& node = nodes_[index];
        // With lengths 4, 3 and 5 at offsets 0, 4 and 7, restarting the second record erases 3
        // units and moves the third to offset 4.
        buffer_.erase(node.offset, node.length);
        for (size_t i = index + 1; i < nodes_.size(); ++i) nodes_[i].offset -= node.length;
        node.length = 0;
        current_ = index;
        return true;
    }
    if (nodes_.size() >= kMaxRecords) return false;
    // A new record starts where its predecessor ends. While empty it shares that offset with its
    // successor, which Append then pushes along.
    const size_t offset = index == 0 ? 0 : nodes_[index - 1].offset + nodes_[index - 1].length;
    try {
        nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(index), Node{key, offset, 0});
    } catch (const std::bad_alloc&) {
        return false;
    }
    current_ = index;
    return true;
}

size_t CMergeRecordStore::Append(std::span<const char16_t> units) {
    if (!current_ || units.empty()) return 0;
    Node& node = nodes_[*current_];
    try {
        // The insertion comes before the length and offsets change, so running out of memory
        // leaves nodes and buffer in agreement.
        buffer_.insert(node.offset + node.length, units.data(), units.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    node.length += units.size();
    for (size_t i = *current_ + 1; i < nodes_.size(); ++i) nodes_[i].offset += units.size();
    return units.size();
}

bool CMergeRecordStore::Select(int32_t key) {
    // The current record is given up even when the key turns out to be absent.
    EndRecord();
    const size_t index = LowerBound(key);
    if (index >= nodes_.size() || nodes_[index].key != key) return false;
    current_ = index;
    return true;
}

void CMergeRecordStore::EndRecord() { current_.reset(); }

std::optional<std::u16string_view> CMergeRecordStore::Record(int32_t key) const {
    const size_t index = LowerBound(key);
    if (index >= nodes_.size() || nodes_[index].key != key) return std::nullopt;
    // The view points into the shared buffer, so a later BeginRecord, Append or Clear may
    // invalidate it.
    return std::u16string_view(buffer_).substr(nodes_[index].offset, nodes_[index].length);
}

std::optional<int32_t> CMergeRecordStore::Find(int32_t key) const {
    const size_t index = LowerBound(key);
    // With keys 0, 2 and 5, asking for 3 gives 5 and asking for 6 gives nothing.
    if (index >= nodes_.size()) return std::nullopt;
    return nodes_[index].key;
}

bool CMergeRecordWriter::Put(std::span<const char16_t> values) {
    while (!values.empty()) {
        if (!recordOpen_) {
            if (!store_.BeginRecord(nextKey_)) return false;
            ++nextKey_;
            recordOpen_ = true;
        }
        const auto end = std::find(values.begin(), values.end(), kRecordEnd);
        const auto body = values.first(static_cast<size_t>(end - values.begin()));
        // An empty body passes, since Append answers 0 for it.
        if (store_.Append(body) != body.size()) return false;
        valueCount_ += body.size();
        // No record end was found, so the record stays open and the next call continues it.
        if (end == values.end()) return true;
        constexpr char16_t kSeparator[] = {kFieldSeparator};
        if (store_.Append(kSeparator) != 1) return false;
        ++valueCount_;
        store_.EndRecord();
        recordOpen_ = false;
        // Skips the record end too. If nothing follows, the loop stops without beginning an empty
        // record.
        values = values.subspan(body.size() + 1);
    }
    return true;
}

}  // namespace vlk
