// What the present position reports of a grid: the lines and corners around the character
// cell of a half position, and which kinds of line the row holds at all.

#include <algorithm>

#include "control/tablerows/keisen_line_grid.h"

namespace vlk {

namespace {

// The half position before the character cell of x.
int32_t CellStartOf(int32_t x) { return std::max((x & 1) != 0 ? x - 1 : x - 2, 0); }

}  // namespace

uint32_t CKeisenLineGrid::GetPieceBits(int32_t x) const {
    const int32_t p = CellStartOf(x);
    uint32_t bits = 0;
    if (HasVertical(p + 1, 1)) bits |= 0x1;
    if (HasVertical(p + 1, 2)) bits |= 0x2;
    if (HasVertical(p + 2, 1)) bits |= 0x4;
    if (HasVertical(p + 2, 2)) bits |= 0x8;
    if (HasHorizontal(p, 1)) bits |= 0x10;
    if (HasHorizontal(p + 1, 1)) bits |= 0x20;
    if (HasHorizontal(p, 2)) bits |= 0x40;
    if (HasHorizontal(p + 1, 2)) bits |= 0x80;
    return bits;
}

KeisenPiece CKeisenLineGrid::GetPiece(int32_t x) const {
    const int32_t p = CellStartOf(x);
    const auto mark = [&](int32_t i, int32_t m) {
        const KeisenLineRecord* record = GetRecord(i);
        return record != nullptr && record->Corner[m - 1] != 0;
    };
    KeisenPiece piece;
    piece.Corners[0] = mark(p + 1, 2) || mark(p + 2, 1) ? 1 : 0;  // top right
    piece.Corners[1] = mark(p + 1, 4) || mark(p + 2, 3) ? 1 : 0;  // bottom right
    piece.Corners[2] = mark(p, 2) || mark(p + 1, 1) ? 1 : 0;      // top left
    piece.Corners[3] = mark(p, 4) || mark(p + 1, 3) ? 1 : 0;      // bottom left
    const auto line = [&](int32_t i, int slot) {
        const KeisenLineRecord* record = GetRecord(i);
        const bool present = slot < 2 ? HasVertical(i, static_cast<uint16_t>(slot + 1)) : HasHorizontal(i, static_cast<uint16_t>(slot - 1));
        if (record == nullptr || !present) return KeisenPieceLine{};
        return KeisenPieceLine{record->Style[slot], record->Color[slot], record->Back[slot]};
    };
    piece.RightEdge[0] = line(p + 2, 0);
    piece.RightEdge[1] = line(p + 2, 1);
    piece.LeftEdge[0] = line(p + 1, 0);
    piece.LeftEdge[1] = line(p + 1, 1);
    piece.Horizontal[0] = line(p, 2);
    piece.Horizontal[1] = line(p + 1, 2);
    piece.Horizontal[2] = line(p, 3);
    piece.Horizontal[3] = line(p + 1, 3);
    return piece;
}

uint32_t CKeisenLineGrid::GetLineStatus() {
    error_ = 0;
    uint32_t status = 0;
    for (const uint16_t flags : flags_) {
        status |= flags & keisen_flag::kLineBits;
        if (status == keisen_flag::kLineBits) break;
    }
    return status;
}

}  // namespace vlk
