/*
 * Shortens drawing data by dropping the empty pages at the end of its page table. PagesToKeep
 * needs the count that ReadDrawingPageCount accepted, and its result serves as pageCount for
 * TrimDrawingData, which builds a new copy and leaves the source as it was.
 */
#include "control/frames/drawing_data_trim.h"

#include <new>

#include "platform/util/byte_order.h"

namespace vlk {

bool ReadDrawingPageCount(std::span<const uint8_t> data, uint32_t& count) {
    plat::BigEndianReader reader(data);
    const uint32_t read = reader.U32();
    if (!reader.Ok() || read > kMaxDrawingPages) return false;
    count = read;
    return true;
}

uint32_t PagesToKeep(std::span<const uint8_t> data, uint32_t count) {
    const auto entryAt = [](uint32_t page) { return sizeof(uint32_t) + size_t{kDrawingPageEntrySize} * page; };
    if (data.size() < entryAt(count)) return count;
    // Pages go from the end only: entries that start with 0, 4, 0 keep 2 pages, the empty first
    // one included.
    uint32_t keep = count;
    while (keep > 0 && plat::LoadBig<uint16_t>(data.data() + entryAt(keep - 1)) == 0) --keep;
    return keep;
}

DrawingTrim TrimDrawingData(std::span<const uint8_t> data, uint32_t pageCount, std::vector<uint8_t>& out) {
    uint32_t count = 0;
    if (!ReadDrawingPageCount(data, count)) return DrawingTrim::kRefused;
    const size_t tableEnd = sizeof(uint32_t) + size_t{kDrawingPageEntrySize} * count;
    if (pageCount > count || data.size() < tableEnd) return DrawingTrim::kKeepWhole;
    const size_t keptEnd = sizeof(uint32_t) + size_t{kDrawingPageEntrySize} * pageCount;
    try {
        // out is emptied before data is copied, so data must not view out's own storage. Cutting 3
        // pages to 1 in 40 bytes gives tableEnd 22, keptEnd 10 and 10 + 18 = 28 bytes.
        out.clear();
        out.reserve(keptEnd + (data.size() - tableEnd));
        plat::BigEndianAppender appender(out);
        appender.Append(pageCount);
        appender.AppendBytes(data.subspan(sizeof(uint32_t), keptEnd - sizeof(uint32_t)));
        appender.AppendBytes(data.subspan(tableEnd));
    } catch (const std::bad_alloc&) {
        out.clear();
        return DrawingTrim::kKeepWhole;
    }
    return DrawingTrim::kTrimmed;
}

}  // namespace vlk
