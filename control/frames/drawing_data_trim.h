#pragma once
// The page table at the head of an area's drawing data: a u32 page count (big-endian), one
// 6-byte page entry per page, then the page data. A document save in the current format drops
// the empty pages at the end before the data is stored.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

// The most pages the drawing data of one area may have.
inline constexpr uint32_t kMaxDrawingPages = 2048;
inline constexpr uint32_t kDrawingPageEntrySize = 6;

// The page count of drawing data; false when the data is shorter than the count or the count
// is above kMaxDrawingPages.
[[nodiscard]] bool ReadDrawingPageCount(std::span<const uint8_t> data, uint32_t& count);

// The pages up to the last one whose page entry counts figures, of drawing data with `count`
// pages (as ReadDrawingPageCount gave it); `count` when the data is shorter than its table.
[[nodiscard]] uint32_t PagesToKeep(std::span<const uint8_t> data, uint32_t count);

enum class DrawingTrim {
    kTrimmed,    // out holds the trimmed copy
    kKeepWhole,  // the copy cannot be built: store the data as it is
    kRefused,    // the data is empty or has too many pages: store nothing
};

// The copy of data that keeps pageCount pages (the pages after the last one with figures go):
// the new count, the first pageCount page entries and everything that followed the page table.
[[nodiscard]] DrawingTrim TrimDrawingData(std::span<const uint8_t> data, uint32_t pageCount, std::vector<uint8_t>& out);

}  // namespace vlk
