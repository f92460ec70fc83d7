#pragma once
// The toolbox's boxes and buttons shown again from the current attributes
// ("DISPLAYINFORMATION_CMBBX" with its sixteen flags, run by name): flag 1 the font box, 2 the
// size box, 5 the paragraph-style box.

#include <cstddef>
#include <initializer_list>

namespace klib {

inline constexpr size_t kFontBoxFlag = 1;
inline constexpr size_t kSizeBoxFlag = 2;
inline constexpr size_t kStyleBoxFlag = 5;

// Only the flags given (from 1) are set.
void RefreshToolboxInformation(std::initializer_list<size_t> flags);
// Every flag set.
void RefreshAllToolboxInformation();

}  // namespace klib
