/*
 * Keeps byte vectors in one table for the whole process, under handles that count up from 1. A
 * single mutex guards the counter, the map and the content of the arrays, and a call on an
 * existing array does its copying under it, so the array cannot be freed or resized midway. Bytes
 * go in and out by copy, and no pointer into the table is handed out. Running out of memory while
 * copying content becomes a 0 or false result.
 */
#include "platform/util/huge_array.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>

#include "platform/util/process_wide.h"

namespace plat {

namespace {

struct HugeArrayTable {
    std::mutex mutex;
    std::map<HugeArrayHandle, std::vector<uint8_t>> arrays;
    // The last handle given out. It is raised before use, so 0 is never a handle and can stand for
    // failure.
    HugeArrayHandle last = 0;
};

HugeArrayTable& Arrays() {
    static plat::ProcessWide<HugeArrayTable> table;
    return *table;
}

}  // namespace

HugeArrayHandle HugeArrayCreate() { return HugeArrayCreateFrom({}); }

HugeArrayHandle HugeArrayCreateFrom(std::span<const uint8_t> bytes) {
    if (bytes.size() > kHugeArrayMaxSize) return 0;
    HugeArrayTable& table = Arrays();
    try {
        // Copied before the lock is taken, so that a large copy does not hold up other threads and
        // a failed one uses up no handle.
        std::vector<uint8_t> content(bytes.begin(), bytes.end());
        const std::lock_guard lock(table.mutex);
        // Going on would wrap the counter to 0 and then to numbers already given out.
        if (table.last == UINT32_MAX) return 0;  // handles are never reused
        const HugeArrayHandle handle = ++table.last;
        table.arrays.emplace(handle, std::move(content));
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool HugeArrayFree(HugeArrayHandle array) {
    HugeArrayTable& table = Arrays();
    const std::lock_guard lock(table.mutex);
    return table.arrays.erase(array) == 1;
}

bool HugeArrayIsLive(HugeArrayHandle array) {
    HugeArrayTable& table = Arrays();
    const std::lock_guard lock(table.mutex);
    return table.arrays.count(array) == 1;
}

size_t HugeArraySize(HugeArrayHandle array) {
    HugeArrayTable& table = Arrays();
    const std::lock_guard lock(table.mutex);
    const auto found = table.arrays.find(array);
    return found == table.arrays.end() ? 0 : found->second.size();
}

bool HugeArrayRead(HugeArrayHandle array, size_t offset, void* buffer, size_t length) {
    HugeArrayTable& table = Arrays();
    const std::lock_guard lock(table.mutex);
    const auto found = table.arrays.find(array);
    if (found == table.arrays.end()) return false;
    const std::vector<uint8_t>& content = found->second;
    // The offset is checked first so that the subtraction cannot wrap. In an array of 10 bytes,
    // offset 8 with length 3 is refused as 3 > 2, while offset 10 with length 0 succeeds.
    if (offset > content.size() || length > content.size() - offset) return false;
    if (length != 0) std::copy_n(content.data() + offset, length, static_cast<uint8_t*>(buffer));
    return true;
}

bool HugeArrayCopyOut(HugeArrayHandle array, std::vector<uint8_t>& out) {
    HugeArrayTable& table = Arrays();
    const std::lock_guard lock(table.mutex);
    const auto found = table.arrays.find(array);
    try {
        if (found == table.arrays.end()) {
            // A dead handle counts as success with an empty result; false is kept for lack of
            // memory.
            out.clear();
        } else {
            out = found->second;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool HugeArrayAssign(HugeArrayHandle array, std::span<const uint8_t> bytes) {
    if (bytes.size() > kHugeArrayMaxSize) return false;
    HugeArrayTable& table = Arrays();
    const std::lock_guard lock(table.mutex);
    const auto found = table.arrays.find(array);
    if (found == table.arrays.end()) return false;
    try {
        found->second.assign(bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool HugeArrayAppend(HugeArrayHandle array, std::span<const uint8_t> bytes) {
    HugeArrayTable& table = Arrays();
    const std::lock_guard lock(table.mutex);
    const auto found = table.arrays.find(array);
    if (found == table.arrays.end()) return false;
    std::vector<uint8_t>& content = found->second;
    // Creation, assignment and appending all keep the size within the limit, so the subtraction
    // cannot wrap.
    if (bytes.size() > kHugeArrayMaxSize - content.size()) return false;
    try {
        // When memory runs out here, the vector keeps its old content.
        content.insert(content.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace plat
