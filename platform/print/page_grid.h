#pragma once
// The page-grid arithmetic shared by the page-setup value block and the page parameters of
// the control: the text lengths of a page from its paper, margins and split, and the grid
// values (counts, pitches, column units) from the character settings. Integer arithmetic
// truncating toward zero, in 64 bits and saturated to 32; a zero divisor gives 0.

#include <cstdint>

#include "platform/util/saturate.h"

namespace plat {

inline constexpr int32_t kColumnFormUnset = 0x7fffffff;

struct PageGridGeometry {
    int32_t paperWidth = 0;
    int32_t paperHeight = 0;
    uint8_t splitMode = 0;  // 0 none, 1 left and right halves, 2 top and bottom halves
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t gap = 0;  // between the halves of a split page
    bool vertical = false;
};

struct PageGridLengths {
    int32_t width = 0;   // text width of one half (or of the page)
    int32_t height = 0;  // text height of one half (or of the page)
    int32_t line = 0;    // along a line
    int32_t cross = 0;   // across the lines
    int32_t pitch = 0;   // along a line, as the character pitch without grid divides it
    int32_t plain = 0;   // along a line of the unsplit page
};

// The character settings the grid values follow from.
struct PageGridChars {
    int32_t size = 0;   // Cs
    int32_t width = 0;  // Cw
    int32_t ratio = 0;  // P, percent
    bool charSpacingAbsolute = false;
    int32_t charSpacing = 0;  // document units when absolute, else 1/1024 of the width
    bool lineSpacingAbsolute = false;
    int32_t lineSpacing = 0;  // document units when absolute, else per mille of the height
};


[[nodiscard]] PageGridLengths ComputePageGridLengths(const PageGridGeometry& geometry);
// The pitch by which a line's length is divided into characters.
[[nodiscard]] int32_t CountingCharPitch(const PageGridChars& chars);
// The character pitch of a grid (from the character width).
[[nodiscard]] int32_t GridCharPitch(const PageGridChars& chars);
[[nodiscard]] int32_t GridLinePitch(const PageGridChars& chars);
// The unit of a column form with this relative spacing (1/1024 of the width).
[[nodiscard]] int32_t ColumnFormUnit(const PageGridChars& chars, int32_t spacing);
// Characters in one of `columns` columns of a line of `plainLength` with `gap` between them.
[[nodiscard]] int32_t ColumnFormCount(int32_t plainLength, int32_t gap, int32_t columns, int32_t unit);

}  // namespace plat
