/*
 * Reads the two kinds of table that describe an edited text. Each reader clears its output, loads
 * the content through ReadLengthPrefixedStream and decodes it from memory, reserving room first so
 * that a lack of memory comes back as a code. After a failure, segment lengths already read may
 * remain in the output.
 */
#include "control/records/segment_streams.h"

#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/length_prefixed_stream.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr size_t kSegmentCountSize = 2;
constexpr size_t kShortEntrySize = 4;
constexpr size_t kLongEntrySize = 22;

}  // namespace

int32_t ReadSegmentTable(plat::IStream* stream, std::vector<uint16_t>& lengths) {
    lengths.clear();
    std::vector<uint8_t> content;
    if (const int32_t code = ReadLengthPrefixedStream(stream, content); code != engine_result::kOk) return code;
    plat::LittleEndianReader reader(content);
    // With 28 bytes of content, (28 - 2) / 4 allows 6 entries, so a count of 7 is bad data.
    const uint16_t count = reader.Read<uint16_t>();
    // Every entry takes at least a short entry's bytes: a count the data cannot hold is refused
    // before anything is reserved for it.
    if (!reader.Ok() || count > (content.size() - kSegmentCountSize) / kShortEntrySize) return engine_result::kBadData;
    try {
        lengths.reserve(count);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t first = reader.Read<uint16_t>();
        // A first word of 0x8010 is a 22-byte entry for a segment of 16 bytes; long entries can
        // still run out of data after the count has passed.
        const size_t entrySize = (first & kLongSegmentEntry) != 0 ? kLongEntrySize : kShortEntrySize;
        if (!reader.Skip(entrySize - sizeof first)) return engine_result::kBadData;
        lengths.push_back(static_cast<uint16_t>(first & kSegmentLengthMask));
    }
    return engine_result::kOk;
}

int32_t ReadEditList(plat::IStream* stream, std::vector<SegmentEdit>& edits) {
    edits.clear();
    std::vector<uint8_t> content;
    if (const int32_t code = ReadLengthPrefixedStream(stream, content); code != engine_result::kOk) return code;
    // 20 bytes give 2 entries, and the reads below stay inside the content without a check.
    const size_t count = content.size() / kSegmentEditSize;
    try {
        edits.reserve(count);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    plat::LittleEndianReader reader(content);
    for (size_t i = 0; i < count; ++i) {
        SegmentEdit edit;
        edit.mainIndex = reader.Read<uint16_t>();
        edit.replacedCount = reader.Read<uint16_t>();
        edit.firstAdded = reader.Read<uint16_t>();
        edit.addedCount = reader.Read<uint16_t>();
        edits.push_back(edit);
    }
    return engine_result::kOk;
}

}  // namespace vlk
