// The "AbstractRange" stream of the abstract-range table and the picked-out ranges that the
// summary writes into its own stream.

#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/links/abstract_range_table.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The name of the storage element; SaveRanges creates it, destroys it after a failed write, and
// removes it when there is nothing to save.
constexpr char kStreamName[] = "AbstractRange";
constexpr uint32_t kCreateStreamMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
// A section's tag is this base plus the group's key, so key 1 is written as 0x5001 and key 2 as
// 0x5002; the reader subtracts the base again.
constexpr uint16_t kSectionTagBase = 0x5000;
constexpr uint16_t kEndTag = 0xFFFF;
// The header is two zero words and a 32-bit total (2 + 2 + 4), a section header is a tag and a
// 32-bit length (2 + 4), a range is two 32-bit positions, and the trailer is the end tag and a
// zero word. One group with two ranges therefore takes 8 + 6 + 16 + 4 = 34 bytes.
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kSectionHeaderSize = 6;
constexpr uint32_t kRangeSize = 8;
constexpr uint32_t kTrailerSize = 4;

void AppendRanges(plat::BigEndianAppender& out, const std::vector<AbstractRange>& ranges) {
    for (const AbstractRange& range : ranges) {
        out.Append(static_cast<uint32_t>(range.start));
        out.Append(static_cast<uint32_t>(range.end));
    }
}

// The size is checked before it is narrowed to 32 bits, and a short write counts as a failure even
// when the stream reports success.
[[nodiscard]] bool WriteAll(plat::IStream* stream, const std::vector<uint8_t>& bytes) {
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) return false;
    const auto size = static_cast<uint32_t>(bytes.size());
    uint32_t written = 0;
    return plat::Succeeded(WriteStream(stream, bytes.data(), size, &written)) && written == size;
}

// Exactly `size` bytes, else false (a failed or short read).
[[nodiscard]] bool ReadExact(plat::IStream* stream, uint8_t* buffer, uint32_t size) {
    uint32_t read = 0;
    return plat::Succeeded(ReadStream(stream, buffer, size, &read)) && read == size;
}

// Applied both ways: one group with another key fails the whole save, and one section with another
// key fails the whole load.
[[nodiscard]] bool IsSavedKey(int16_t key) {
    return key == CAbstractRangeTable::kPickedOut || key == CAbstractRangeTable::kHiddenBySelectList;
}

// The stream's bytes; false when a group has another key or the stream would not fit 32 bits.
[[nodiscard]] bool BuildStream(const std::vector<CAbstractRangeGroup>& groups, std::vector<uint8_t>& bytes) {
    // Summed in 64 bits so that a total beyond 32 bits is noticed below instead of wrapping.
    uint64_t total = kHeaderSize + kTrailerSize;
    for (const CAbstractRangeGroup& group : groups) {
        if (!IsSavedKey(group.key)) return false;
        total += kSectionHeaderSize + uint64_t{kRangeSize} * group.ranges.size();
    }
    if (total > std::numeric_limits<uint32_t>::max()) return false;
    bytes.reserve(static_cast<size_t>(total));
    plat::BigEndianAppender out(bytes);
    out.Append(uint16_t{0});
    out.Append(uint16_t{0});
    // The total counts the header and trailer too; ReadSections takes the header off before it
    // walks the sections.
    out.Append(static_cast<uint32_t>(total));
    for (const CAbstractRangeGroup& group : groups) {
        out.Append(static_cast<uint16_t>(kSectionTagBase + group.key));
        // The length includes the section's own header: three ranges give 6 + 24 = 30. A group
        // without ranges still gets a section, of length 6.
        out.Append(static_cast<uint32_t>(kSectionHeaderSize + kRangeSize * group.ranges.size()));
        AppendRanges(out, group.ranges);
    }
    out.Append(kEndTag);
    out.Append(uint16_t{0});
    return true;
}

// Sections that repeat a key end up in one group. The reference lasts only until the next group is
// appended, so it is used for a single section. A memory shortage here is caught in LoadRanges.
CAbstractRangeGroup& GroupOf(std::vector<CAbstractRangeGroup>& groups, int16_t key) {
    for (CAbstractRangeGroup& group : groups) {
        if (group.key == key) return group;
    }
    groups.push_back({key, {}});
    return groups.back();
}

// One section's ranges, appended to its group. A range may be empty (end = start - 1, as the
// table keeps and saves them) but never shorter, must lie in 32-bit positions and must not start
// before the range in front of it, so that the group stays ordered.
[[nodiscard]] int32_t ReadSection(plat::IStream* stream, uint32_t length, CAbstractRangeGroup& group) {
    // The caller has checked that length is at least the header size and leaves whole ranges, so
    // nothing wraps or is cut off: 22 gives (22 - 6) / 8 = 2.
    const uint32_t count = (length - kSectionHeaderSize) / kRangeSize;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t bytes[kRangeSize];
        if (!ReadExact(stream, bytes, kRangeSize)) return engine_result::kBadData;
        const uint32_t start = plat::LoadBig<uint32_t>(bytes);
        const uint32_t end = plat::LoadBig<uint32_t>(bytes + 4);
        // Tested while still unsigned, because 0x80000000 would turn into a negative start. The
        // end gets no such test: an empty range at 0 has the end -1, stored as 0xFFFFFFFF.
        if (start > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return engine_result::kBadData;
        const AbstractRange range{static_cast<int32_t>(start), static_cast<int32_t>(end)};
        if (static_cast<int64_t>(range.end) < static_cast<int64_t>(range.start) - 1) return engine_result::kBadData;
        // The range in front may also be one that the table held before the load, since the groups
        // start as a copy of the table's. Equal starts are accepted.
        if (!group.ranges.empty() && range.start < group.ranges.back().start) return engine_result::kBadData;
        group.ranges.push_back(range);
    }
    return engine_result::kOk;
}

[[nodiscard]] int32_t ReadSections(plat::IStream* stream, std::vector<CAbstractRangeGroup>& groups) {
    uint8_t header[kHeaderSize];
    if (!ReadExact(stream, header, kHeaderSize)) return engine_result::kBadData;
    // Two zero words are the one version that is read; anything else gets its own result code,
    // apart from damaged data.
    if (plat::LoadBig<uint16_t>(header) != 0 || plat::LoadBig<uint16_t>(header + 2) != 0) return engine_result::kUnsupportedVersion;
    const uint32_t total = plat::LoadBig<uint32_t>(header + 4);
    if (total < kHeaderSize) return engine_result::kBadData;
    uint32_t remaining = total - kHeaderSize;
    // Stops once no more than the trailer's size is left. With a total of 34, 26 bytes remain
    // after the header; a section of 22 leaves 4 and ends the loop.
    while (remaining > kTrailerSize) {
        uint8_t sectionHeader[kSectionHeaderSize];
        if (!ReadExact(stream, sectionHeader, kSectionHeaderSize)) return engine_result::kBadData;
        const uint16_t tag = plat::LoadBig<uint16_t>(sectionHeader);
        const uint32_t length = plat::LoadBig<uint32_t>(sectionHeader + 2);
        const auto key = static_cast<int16_t>(tag - kSectionTagBase);
        if (!IsSavedKey(key) || tag < kSectionTagBase) return engine_result::kBadData;
        // A length below the section header would wrap the range count, and one above the rest
        // would wrap the subtraction from remaining.
        if (length < kSectionHeaderSize || length > remaining || (length - kSectionHeaderSize) % kRangeSize != 0) {
            return engine_result::kBadData;
        }
        if (const int32_t result = ReadSection(stream, length, GroupOf(groups, key)); result != engine_result::kOk) return result;
        remaining -= length;
    }
    // the closing words may be missing; when present they must match
    uint8_t trailer[kTrailerSize];
    // ReadExact would turn a missing trailer into an error, so the byte count is looked at here: 0
    // is accepted, 1 to 3 are not.
    uint32_t read = 0;
    if (plat::Failed(ReadStream(stream, trailer, kTrailerSize, &read))) return engine_result::kBadData;
    if (read == 0) return engine_result::kOk;
    if (read != kTrailerSize || plat::LoadBig<uint16_t>(trailer) != kEndTag || plat::LoadBig<uint16_t>(trailer + 2) != 0) {
        return engine_result::kBadData;
    }
    return engine_result::kOk;
}

}  // namespace

int32_t CAbstractRangeTable::SaveRanges(plat::IStorage* storage) const {
    // Removing the element keeps ranges of an earlier save from coming back on the next load.
    if (!HasAnyRange()) return RemoveElementIfPresent(storage, kStreamName) ? engine_result::kOk : engine_result::kWriteFailed;
    std::vector<uint8_t> bytes;
    try {
        // The bytes are complete in memory before the storage is touched, so a foreign key or a
        // memory shortage leaves an existing element as it was.
        if (!BuildStream(groups_, bytes)) return engine_result::kWriteFailed;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(CreateLibraryStream(storage, kStreamName, kCreateStreamMode, false, stream.Out()))) {
        return engine_result::kCannotCreate;
    }
    if (!WriteAll(stream.Get(), bytes)) {
        // no half-written stream is left to be read back
        stream.Reset();
        // The outcome is dropped because the caller is told of the write failure in either case.
        static_cast<void>(DestroyStorageElement(storage, kStreamName));
        return engine_result::kWriteFailed;
    }
    return engine_result::kOk;
}

int32_t CAbstractRangeTable::LoadRanges(plat::IStream* stream) {
    try {
        // Reading works on a copy that replaces the groups only after the last check, which is
        // what makes a load all or nothing. Loaded ranges are not journaled.
        std::vector<CAbstractRangeGroup> loaded = groups_;
        if (const int32_t result = ReadSections(stream, loaded); result != engine_result::kOk) return result;
        // The next containment test in each group starts with a fresh search.
        for (CAbstractRangeGroup& group : loaded) group.cached = -1;
        groups_ = std::move(loaded);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

int32_t CAbstractRangeTable::WritePickedOut(plat::IStream* stream, uint32_t& length) const {
    const CAbstractRangeGroup* group = FindGroup(kPickedOut);
    // A missing group writes nothing, while a group that exists without ranges still writes a
    // count of 0.
    if (group == nullptr) return engine_result::kOk;
    std::vector<uint8_t> bytes;
    try {
        // The 4 leaves room for the count word, so the byte size fits 32 bits: three ranges take 4
        // + 24 = 28.
        if (group->ranges.size() > (std::numeric_limits<uint32_t>::max() - 4) / kRangeSize) return engine_result::kWriteFailed;
        bytes.reserve(4 + kRangeSize * group->ranges.size());
        plat::BigEndianAppender out(bytes);
        out.Append(static_cast<uint32_t>(group->ranges.size()));
        AppendRanges(out, group->ranges);
    } catch (const std::bad_alloc&) {
        // A memory shortage is reported as a write failure here, unlike in SaveRanges.
        return engine_result::kWriteFailed;
    }
    if (!WriteAll(stream, bytes)) return engine_result::kWriteFailed;
    // Reached only after a full write, so length is unchanged on failure.
    length += static_cast<uint32_t>(bytes.size());
    return engine_result::kOk;
}

}  // namespace vlk
