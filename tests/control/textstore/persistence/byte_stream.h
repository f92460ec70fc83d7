/*
 * Implements plat::IStream in memory, so that tests can check how code uses a stream as well as
 * what it stores. Reads, writes and seeks share one position, which moves by the bytes really
 * transferred. Tests set and inspect the public fields directly, and clear the logs between steps
 * so that a check covers one step only.
 */
#pragma once
// A stream over a byte vector for the persistence tests: logs the size and offset of every
// write and every read, can take only a limited number of bytes, and can be read back whole.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk::test {

class ByteStream final : public plat::IStream {
public:
    std::vector<uint8_t> bytes;
    size_t position = 0;
    size_t capacity = SIZE_MAX;  // writes past it come back short
    // Sizes as asked for, before capacity cuts them; writeOffsets has the matching start at the
    // same index.
    std::vector<uint32_t> writes;
    std::vector<size_t> writeOffsets;
    struct ReadSpan {
        size_t offset;
        size_t count;
    };
    std::vector<ReadSpan> reads;

    ByteStream() = default;
    explicit ByteStream(std::vector<uint8_t> content) : bytes(std::move(content)) {}

    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    // The count is not kept and nothing is deleted: the test owns the object, which must outlive
    // its users.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    plat::HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override {
        // Seek may leave the position past the end. Limiting it to the size gives 0 bytes then,
        // where a plain subtraction would wrap around.
        const size_t count = std::min<size_t>(byteCount, bytes.size() - std::min(position, bytes.size()));
        if (count > 0) std::memcpy(buffer, bytes.data() + position, count);
        // Logged before the position moves, so the offset is where the read began.
        reads.push_back({position, count});
        position += count;
        *bytesRead = static_cast<uint32_t>(count);
        return plat::S_OK;
    }
    size_t BytesRead() const {
        size_t total = 0;
        for (const ReadSpan& read : reads) total += read.count;
        return total;
    }
    // The most times that one byte of [from, end) was read.
    size_t MostReadsOfAByte(size_t from, size_t end) const {
        // Needs from <= end. With reads of [0, 4) and [2, 6) and the range [2, 6), the counts are
        // 2, 2, 1, 1 and the result is 2.
        std::vector<size_t> counts(end - from);
        for (const ReadSpan& read : reads) {
            for (size_t at = std::max(read.offset, from); at < std::min(read.offset + read.count, end); ++at) {
                ++counts[at - from];
            }
        }
        return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    }
    // Some read took a byte of [from, end).
    bool WasRead(size_t from, size_t end) const {
        return std::any_of(reads.begin(), reads.end(), [&](const ReadSpan& read) {
            // An empty read inside the range would pass the two overlap tests, so it is ruled out
            // by its count.
            return read.count > 0 && read.offset < end && from < read.offset + read.count;
        });
    }

    plat::HRESULT Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) override {
        writes.push_back(byteCount);
        writeOffsets.push_back(position);
        // The capacity limits the end offset, not the sum of all writes, so overwriting earlier
        // bytes uses up none of it.
        const size_t count = std::min<size_t>(byteCount, capacity - std::min(position, capacity));
        // Grows only, so a write in the middle keeps the bytes after it.
        if (bytes.size() < position + count) bytes.resize(position + count);
        if (count > 0) std::memcpy(bytes.data() + position, data, count);
        position += count;
        *bytesWritten = static_cast<uint32_t>(count);
        return plat::S_OK;
    }
    plat::HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        const int64_t base = origin == plat::STREAM_SEEK_SET   ? 0
                             : origin == plat::STREAM_SEEK_CUR ? static_cast<int64_t>(position)
                                                               : static_cast<int64_t>(bytes.size());
        // A move to before the start fails and leaves the position as it was; one past the end is
        // accepted.
        if (base + move < 0) return plat::STG_E_INVALIDFUNCTION;
        position = static_cast<size_t>(base + move);
        if (newPosition != nullptr) *newPosition = position;
        return plat::S_OK;
    }
    plat::HRESULT SetSize(uint64_t size) override {
        bytes.resize(size);
        return plat::S_OK;
    }
    plat::HRESULT Commit(uint32_t) override { return plat::S_OK; }
    plat::HRESULT Stat(plat::StatStg*, uint32_t) override { return plat::E_NOTIMPL; }
    plat::HRESULT Clone(plat::IStream**) override { return plat::E_NOTIMPL; }
};

}  // namespace vlk::test
