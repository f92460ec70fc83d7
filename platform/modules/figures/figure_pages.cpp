/*
 * Converts a memory's drawing data between one big-endian byte block and a list of figures for
 * each page, and reads or changes fields inside a single figure. The block holds a page count, a
 * table with each page's figure count and byte length, then the figures in page order.
 * ParseDrawingData checks the table and the figures before handing anything over;
 * SerializeDrawingData writes the same layout back. A figure's huge array lives outside its bytes,
 * so FreeFigureArrays has to run before pages are dropped.
 */
#include "platform/modules/figures/figure_pages.h"

#include <new>

#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr size_t kPageEntrySize = 6;
constexpr size_t kLengthOffset = 4;
constexpr size_t kRegionOffset = 8;

}  // namespace

std::vector<FigureBytes>* FigurePages::Page(int64_t page, bool grow) {
    if (page < 1 || page > kFigureMaxPages) return nullptr;
    const size_t index = static_cast<size_t>(page - 1);
    if (index >= pages.size()) {
        if (!grow) return nullptr;
        // Growing can move the page lists, so a pointer from an earlier call must not be used
        // after it. With 2 pages present, asking for page 5 adds pages 3 to 5 empty.
        pages.resize(index + 1);
    }
    return &pages[index];
}

size_t StatedFigureLength(const uint8_t* head) {
    const uint32_t length = LoadBig<uint32_t>(head + kLengthOffset);
    return length < kFigureHeadSize || length > kFigureMaxSize ? 0 : length;
}

bool IsWellFormedFigure(std::span<const uint8_t> data) {
    // The size test comes first because StatedFigureLength reads the head unchecked. A refused
    // length comes back as 0, which cannot equal a size that passed the test.
    if (data.size() < kFigureHeadSize || StatedFigureLength(data.data()) != data.size()) return false;
    return FigureType(data) != kFigureTypeWithArray || data.size() == kFigureWithArraySize;
}

uint8_t FigureType(std::span<const uint8_t> data) {
    return data.size() > 2 ? static_cast<uint8_t>(data[2] & kFigureTypeMask) : 0;
}

FigureRegion ReadFigureRegion(std::span<const uint8_t> data) {
    FigureRegion region;
    if (data.size() < kFigureHeadSize) return region;
    const uint8_t* at = data.data() + kRegionOffset;
    region.left = LoadBig<int32_t>(at);
    region.top = LoadBig<int32_t>(at + 4);
    region.right = LoadBig<int32_t>(at + 8);
    region.bottom = LoadBig<int32_t>(at + 12);
    return region;
}

void WriteFigureRegion(std::span<uint8_t> data, const FigureRegion& region) {
    if (data.size() < kFigureHeadSize) return;
    uint8_t* at = data.data() + kRegionOffset;
    StoreBig<int32_t>(at, region.left);
    StoreBig<int32_t>(at + 4, region.top);
    StoreBig<int32_t>(at + 8, region.right);
    StoreBig<int32_t>(at + 12, region.bottom);
}

HugeArrayHandle FigureArrayHandle(std::span<const uint8_t> data) {
    uint32_t handle = 0;
    return LoadAt<ByteOrder::kBig>(data, kFigureArrayHandleOffset, handle) ? handle : 0;
}

void SetFigureArrayHandle(std::span<uint8_t> data, HugeArrayHandle handle) {
    static_cast<void>(StoreAt<ByteOrder::kBig>(data, kFigureArrayHandleOffset, handle));
}

void FreeFigureArray(std::span<const uint8_t> figure) {
    // Other types may hold unrelated content where the handle would be. The figure's bytes keep
    // the old handle value after the call.
    if (FigureType(figure) == kFigureTypeWithArray) static_cast<void>(HugeArrayFree(FigureArrayHandle(figure)));
}

void FreeFigureArrays(const FigurePages& pages) {
    for (const auto& figures : pages.pages) {
        for (const FigureBytes& figure : figures) FreeFigureArray(figure);
    }
}

std::vector<uint8_t> MakeFigure(uint8_t type, const FigureRegion& region, std::span<const uint8_t> bytes) {
    const bool withArray = (type & kFigureTypeMask) == kFigureTypeWithArray;
    std::vector<uint8_t> figure(withArray ? kFigureWithArraySize : kFigureHeadSize);
    figure[2] = type;
    StoreBig<uint32_t>(figure.data() + kLengthOffset, static_cast<uint32_t>(withArray ? figure.size() : figure.size() + bytes.size()));
    WriteFigureRegion(figure, region);
    figure.insert(figure.end(), bytes.begin(), bytes.end());
    return figure;
}

bool ParseDrawingData(std::span<const uint8_t> bytes, FigurePages& out) {
    BigEndianReader reader(bytes);
    const uint32_t pageCount = reader.U32();
    if (!reader.Ok() || pageCount > kFigureMaxPages) return false;
    // Dividing finds how many whole entries the bytes can back before the table is allocated: 20
    // bytes left back 3 entries, so a count of 4 is refused.
    if (reader.Remaining() / kPageEntrySize < pageCount) return false;
    std::vector<std::pair<uint16_t, uint32_t>> entries(pageCount);
    uint64_t total = 0;
    for (auto& [count, length] : entries) {
        count = reader.U16();
        length = reader.U32();
        total += length;
    }
    // The 64-bit sum cannot wrap, and an exact match keeps each page's subspan below inside the
    // data.
    if (total != reader.Remaining()) return false;
    FigurePages pages;
    pages.pages.resize(pageCount);
    size_t at = reader.Position();
    for (uint32_t page = 0; page < pageCount; ++page) {
        const auto [count, length] = entries[page];
        std::span<const uint8_t> rest = bytes.subspan(at, length);
        at += length;
        std::vector<FigureBytes>& figures = pages.pages[page];
        // Each figure takes at least a head, so a count the bytes cannot back is refused
        // before anything is allocated for it.
        if (count > rest.size() / kFigureHeadSize) return false;
        figures.reserve(count);
        for (uint16_t i = 0; i < count; ++i) {
            // This length is the figure's own and hides the page's. A remainder shorter than a
            // head gives 0 without the head being read.
            const size_t length = rest.size() < kFigureHeadSize ? 0 : StatedFigureLength(rest.data());
            if (length == 0 || length > rest.size()) return false;
            std::span<const uint8_t> figure = rest.first(length);
            if (!IsWellFormedFigure(figure)) return false;
            figures.emplace_back(figure.begin(), figure.end());
            rest = rest.subspan(length);
        }
        // A page's count and length must agree, so bytes left after its last figure refuse the
        // whole data.
        if (!rest.empty()) return false;
    }
    // Reached only when every page passed; a refusal leaves the caller's pages as they were.
    out = std::move(pages);
    return true;
}

bool SerializeDrawingData(const FigurePages& pages, std::vector<uint8_t>& out) {
    try {
        std::vector<uint8_t> bytes;
        ByteAppender<ByteOrder::kBig> appender(bytes);
        appender.Append(static_cast<uint32_t>(pages.pages.size()));
        for (const std::vector<FigureBytes>& figures : pages.pages) {
            uint64_t length = 0;
            for (const FigureBytes& figure : figures) length += figure.size();
            if (length > UINT32_MAX) return false;
            appender.Append(static_cast<uint16_t>(figures.size()));
            appender.Append(static_cast<uint32_t>(length));
        }
        // The table precedes all figures, hence a second walk in the same order. A single page
        // with figures of 40 and 60 bytes has the entry 2, 100 and takes 4 + 6 + 100 = 110 bytes.
        for (const std::vector<FigureBytes>& figures : pages.pages) {
            for (const FigureBytes& figure : figures) appender.AppendBytes(figure);
        }
        out = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace plat
