#pragma once
// Drawing files of the drawing-file library: a figure memory's pages as bytes, each type-15
// figure with its huge array's content inline, and back. The bytes read back are untrusted:
// every count and length is checked against what is there before anything is made for it.
//
// Layout (big-endian): "VDRF", u16 version 1, u16 kind (1 the drawing data of a document's
// storage, 13 a drawing file), u32 page count (at most 2048), one u16 figure count per page,
// then every figure in page order as u32 length and its bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/modules/figures/figure_pages.h"

namespace plat {

inline constexpr uint16_t kDrawingDataKind = 1;
inline constexpr uint16_t kDrawingFileKind = 13;

// The memory's pages as a drawing file; kFigureOk or the error.
[[nodiscard]] int32_t EncodeDrawingFile(const FigureMemory& memory, uint16_t kind, std::vector<uint8_t>& out);
// A drawing file into the memory, whose old figures it replaces; kFigureOk, or the error with
// the memory unchanged.
[[nodiscard]] int32_t DecodeDrawingFile(std::span<const uint8_t> bytes, uint16_t kind, const FigureMemory& memory);

}  // namespace plat
