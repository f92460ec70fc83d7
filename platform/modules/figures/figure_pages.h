#pragma once
// The drawing data of a figure memory as pages of figures, and the checks of figure data: the
// one codec between array 0 of a memory and the lists the library's entries change.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/modules/figures/figure_library.h"

namespace plat {

using FigureBytes = std::vector<uint8_t>;

struct FigurePages {
    std::vector<std::vector<FigureBytes>> pages;  // pages[0] is page 1

    // The page's figures (null for a page outside the data); `grow` adds empty pages up to it
    // (page at most kFigureMaxPages).
    std::vector<FigureBytes>* Page(int64_t page, bool grow);
};

// Well-formed figure data: a whole head whose length field is the data's size, a type-15
// figure exactly kFigureWithArraySize bytes.
bool IsWellFormedFigure(std::span<const uint8_t> data);
// The length that the head at `data` states (the caller has the head's bytes); 0 when shorter
// than a head or longer than kFigureMaxSize.
size_t StatedFigureLength(const uint8_t* head);
uint8_t FigureType(std::span<const uint8_t> data);
FigureRegion ReadFigureRegion(std::span<const uint8_t> data);
void WriteFigureRegion(std::span<uint8_t> data, const FigureRegion& region);
HugeArrayHandle FigureArrayHandle(std::span<const uint8_t> data);
void SetFigureArrayHandle(std::span<uint8_t> data, HugeArrayHandle handle);

// Frees the huge array of a type-15 figure, and of every such figure of the pages.
void FreeFigureArray(std::span<const uint8_t> figure);
void FreeFigureArrays(const FigurePages& pages);

// Array 0 of a memory into pages; false for data that is not well formed.
[[nodiscard]] bool ParseDrawingData(std::span<const uint8_t> bytes, FigurePages& out);
// Pages into drawing data; false when memory runs out.
[[nodiscard]] bool SerializeDrawingData(const FigurePages& pages, std::vector<uint8_t>& out);

}  // namespace plat
