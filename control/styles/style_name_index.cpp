/*
 * Keeps two lists that pair style names with ids and with record segments, and moves them to and
 * from a segment stream. Both use one layout, a 16-bit count and then a name and a fixed-width
 * value per entry, so shared templates write and parse them with a width of 2 for ids and 4 for
 * segments. Add extends both lists together, and a failed Read leaves both empty.
 */
#include "control/styles/style_name_index.h"

#include <new>
#include <span>

#include "control/core/shell/engine_result_codes.h"
#include "control/styles/section_bytes.h"
#include "control/styles/style_record_io.h"
#include "control/textstore/segment_stream.h"

namespace vlk {

namespace {

using attr_codec::SectionReader;
using attr_codec::SectionWriter;

// The smallest entry: a name of only its NUL (4 bytes) and a 16-bit id.
constexpr uint64_t kMinEntrySize = 6;
// A 16-bit unit count and two bytes per unit; the unit limit includes the closing NUL.
constexpr uint32_t kMaxNameBytes = 2 + 2 * style_stream_format::kMaxStoredNameUnits;
// The largest list segment: a 16-bit count of the largest entries.
constexpr uint64_t kMaxListBytes = 2 + 0xFFFF * (kMaxNameBytes + 4);

// A count, then per entry the name and its value of `width` bytes, into the segment.
template <class Entries, class ValueOf>
[[nodiscard]] int32_t WriteList(CSegmentStream& stream, uint32_t segment, const Entries& entries, uint32_t width,
                  ValueOf valueOf) {
    // Sized for the longest stored name in each entry; only the part up to the writer's position
    // goes to the stream. Allocating before the segment is begun means that running out of memory
    // here leaves no segment open.
    std::vector<uint8_t> bytes(2 + entries.size() * (kMaxNameBytes + width));
    SectionWriter writer(bytes);
    writer.Put(static_cast<uint32_t>(entries.size()), 2);
    for (const auto& entry : entries) {
        // WriteStyleName returns the bytes it used, so the value follows directly after the name's
        // NUL.
        writer.Advance(WriteStyleName(writer.Free(), entry.name));
        writer.Put(valueOf(entry), width);
    }
    if (!stream.CreateSegment(segment)) return engine_result::kCannotCreate;
    const auto size = static_cast<uint32_t>(writer.Position());
    const bool written = !writer.Failed() && stream.Write(bytes.data(), size) == size;
    // EndSegment stands first in the condition, so the segment is ended even after a short write.
    return stream.EndSegment() && written ? engine_result::kOk : engine_result::kWriteFailed;
}

// The bytes of a whole segment; -20 when it is absent, -2 when it cannot be read whole.
[[nodiscard]] int32_t ReadSegmentBytes(CSegmentStream& stream, uint32_t segment, std::vector<uint8_t>& bytes) {
    if (!stream.HasSegment(segment)) return engine_result::kRequiredStreamAbsent;
    if (!stream.OpenSegment(segment)) return engine_result::kBadData;
    const uint64_t size = stream.GetSegmentSize();
    // Checked before the resize, so a damaged size cannot ask for a huge buffer.
    if (size > kMaxListBytes) {
        stream.EndSegment();
        return engine_result::kBadData;
    }
    bytes.resize(static_cast<size_t>(size));
    const bool read = stream.Read(bytes.data(), static_cast<uint32_t>(size)) == size;
    stream.EndSegment();
    return read ? engine_result::kOk : engine_result::kBadData;
}

// Parses a count and that many {name, value of `width` bytes}; -2 for data that does not hold them.
template <class Entry, class SetValue>
[[nodiscard]] int32_t ParseList(std::span<const uint8_t> bytes, uint32_t width, std::vector<Entry>& out, SetValue setValue) {
    SectionReader reader(bytes);
    uint32_t count = 0;
    // Refuses an impossible count before memory is reserved for it: a count of 10 needs at least
    // 60 bytes, so 50 remaining bytes are bad data. This is only a lower bound, as names may be
    // longer, and each entry is checked again below.
    if (!reader.Take(2, count) || count * kMinEntrySize > reader.Remaining()) return engine_result::kBadData;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Entry entry;
        const uint32_t nameSize = ReadStyleName(reader.Rest(), entry.name);
        if (nameSize == 0) return engine_result::kBadData;
        reader.Skip(nameSize);
        uint32_t value = 0;
        if (!reader.Take(width, value)) return engine_result::kBadData;
        setValue(entry, value);
        out.push_back(std::move(entry));
    }
    return engine_result::kOk;
}

}  // namespace

bool CStyleNameIndex::Add(std::u16string_view name, uint32_t segment, uint16_t id) {
    try {
        // With room reserved in both lists the appends need no reallocation; only copying a name
        // can still raise.
        ids_.reserve(ids_.size() + 1);
        segments_.reserve(segments_.size() + 1);
        ids_.push_back({std::u16string(name), id});
        segments_.push_back({std::u16string(name), segment});
    } catch (const std::bad_alloc&) {
        // When the second copy of the name fails, the id list is one entry longer, and dropping
        // that entry brings the lists back in step.
        if (ids_.size() > segments_.size()) ids_.pop_back();
        return false;
    }
    return true;
}

int32_t CStyleNameIndex::Write(CSegmentStream& stream) const {
    try {
        const int32_t idList = WriteList(stream, kIdListSegment, ids_, 2, [](const IdEntry& entry) { return entry.id; });
        if (idList != 1) return idList;
        return WriteList(stream, kSegmentListSegment, segments_, 4,
                         [](const SegmentEntry& entry) { return entry.segment; });
    } catch (const std::bad_alloc&) {
        return engine_result::kWriteFailed;
    }
}

int32_t CStyleNameIndex::Read(CSegmentStream& stream) {
    // ParseList appends, so the old entries must go first.
    Clear();
    int32_t result = 1;
    try {
        std::vector<uint8_t> bytes;
        result = ReadSegmentBytes(stream, kIdListSegment, bytes);
        if (result == 1) {
            result = ParseList(bytes, 2, ids_,
                               [](IdEntry& entry, uint32_t value) { entry.id = static_cast<uint16_t>(value); });
        }
        if (result == 1) result = ReadSegmentBytes(stream, kSegmentListSegment, bytes);
        if (result == 1) {
            result = ParseList(bytes, 4, segments_, [](SegmentEntry& entry, uint32_t value) { entry.segment = value; });
        }
    } catch (const std::bad_alloc&) {
        result = engine_result::kNoMemory;
    }
    // ParseList may have added entries before it met bad data, or the id list may have loaded and
    // the segment list not; neither partial state is kept.
    if (result != 1) Clear();
    return result;
}

void CStyleNameIndex::Clear() {
    ids_.clear();
    segments_.clear();
}

// A linear search in stored order; outName is left alone when the id is not found.
bool CStyleNameIndex::NameOfId(uint16_t id, std::u16string& outName) const {
    for (const IdEntry& entry : ids_) {
        if (entry.id != id) continue;
        outName = entry.name;
        return true;
    }
    return false;
}

bool CStyleNameIndex::EntryAt(uint32_t index, uint16_t& outId, std::u16string& outName) const {
    if (index >= ids_.size()) return false;
    outId = ids_[index].id;
    outName = ids_[index].name;
    return true;
}

uint16_t CStyleNameIndex::IdOfName(std::u16string_view name) const {
    for (const IdEntry& entry : ids_) {
        if (entry.name == name) return entry.id;
    }
    return kNoId;
}

uint32_t CStyleNameIndex::SegmentAt(uint32_t index) const {
    // Bounded by the segment list itself, since Read does not compare the lengths of the two
    // lists.
    return index < segments_.size() ? segments_[index].segment : kNoSegment;
}

}  // namespace vlk
