#pragma once
// Raster operations: how a drawn pattern (P), a source (S) and the destination (D) combine bit
// by bit. A ternary code's bit i is the result for P, S, D taken as bit 2, 1 and 0 of i. Cairo's
// operators blend rather than combine bits, so these run as our own combiner over pixel words.

#include <cstdint>
#include <optional>

#include "platform/gfx/colour.h"

namespace plat::gfx {

constexpr uint8_t kRopBlack = 0x00;
constexpr uint8_t kRopInvertDest = 0x55;     // not D
constexpr uint8_t kRopPatternXor = 0x5A;     // P xor D
constexpr uint8_t kRopXor = 0x66;            // S xor D: drawing twice restores the destination
constexpr uint8_t kRopAnd = 0x88;            // S and D (mask bitmaps)
constexpr uint8_t kRopCopy = 0xCC;           // S
constexpr uint8_t kRopOr = 0xEE;             // S or D (image bitmaps over their mask)
constexpr uint8_t kRopPatternCopy = 0xF0;    // P
constexpr uint8_t kRopWhite = 0xFF;

// The ternary code of a full 32-bit raster operation code (its third byte) or of a bare code
// byte; nothing for values that are neither.
std::optional<uint8_t> RasterOpFromCode(uint32_t code);

// The ternary code of a binary raster operation (1 black ... 7 xor pen, 9 mask pen, 13 copy pen,
// 15 merge pen, 16 white): the pen plays P and S. Nothing outside 1 to 16.
std::optional<uint8_t> RasterOpFromBinary(int32_t binaryCode);

// The binary code (1 to 16) whose ternary code is rop when the source equals the pattern.
int32_t BinaryFromRasterOp(uint8_t rop);

// Combines three words bit by bit.
constexpr uint32_t CombineRasterOp(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((rop >> i) & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

// Whether the code reads the destination (else the result is P and S alone).
constexpr bool RasterOpReadsDest(uint8_t rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }

// The colour a raster operation leaves on white paper, for surfaces that cannot combine bits
// with what lies under them (pictures, PDF pages); nothing when it leaves the paper alone.
std::optional<Colour> ColourOnPaper(Colour colour, uint8_t rop);

}  // namespace plat::gfx
