#pragma once
// The ruled lines of one table row as pieces for display and panes: the vertical pieces at
// single half positions (upper and lower half of the row) and the horizontal runs along the
// row's top and bottom edges, each with its line style, colour and back colour. Built from the
// row's line grid (a flag word and a 40-byte line record per half position), handed out one at
// a time.

#include <cstdint>
#include <span>
#include <vector>

#include "control/records/line_grid_item.h"

namespace vlk {

class CTextStore;

struct KeisenVerticalPiece {
    static constexpr int16_t kUpperHalf = 1;
    static constexpr int16_t kLowerHalf = 2;

    int16_t Type = 0;
    int32_t Position = 0;  // half position
    int16_t Style = 0;
    uint32_t Color = 0;
    uint32_t Back = 0;  // the back-colour byte
    int16_t Code = 0;   // the line's kind code: 16, 32 or 0
};

struct KeisenHorizontalRun {
    static constexpr int16_t kTopEdge = 1;
    static constexpr int16_t kBottomEdge = 2;

    int16_t Type = 0;
    int32_t Start = 0;  // first half position
    int32_t End = 0;    // half position after the last
    int16_t Style = 0;
    uint32_t Color = 0;
    uint32_t Back = 0;
    uint16_t StartCorners = 0;  // the edge's corner bits of the flag word at the start
    uint16_t EndCorners = 0;    // and at the last position
    uint8_t StartMark = 0;      // the edge's corner mark bytes of the record at the start
    uint8_t EndMark = 0;        // and at the last position
};

class CKeisenPieceEnumerator {
public:
    // The pieces of a row's entries; the previous pieces go. 1; 0 when memory runs out (no
    // pieces then).
    [[nodiscard]] int Build(std::span<const LineGridEntry> entries);
    // The pieces of the row whose paragraph starts at paraStart, from the grid item that
    // governs it: 1; 0 without pieces when the row has no whole item or memory runs out.
    [[nodiscard]] int BuildForParagraph(CTextStore& store, int32_t paraStart);
    void Clear();

    // The next piece or run, copied out: 1, or 0 past the last (the read index stays there).
    int NextVertical(KeisenVerticalPiece& out);
    int NextRun(KeisenHorizontalRun& out);
    bool HasNextVertical() const { return nextVertical_ < verticals_.size(); }
    bool HasNextRun() const { return nextRun_ < runs_.size(); }
    size_t VerticalCount() const { return verticals_.size(); }
    size_t RunCount() const { return runs_.size(); }

private:
    void AddVerticals(std::span<const LineGridEntry> entries);
    void AddRuns(std::span<const LineGridEntry> entries, bool bottom);

    std::vector<KeisenVerticalPiece> verticals_;
    std::vector<KeisenHorizontalRun> runs_;
    size_t nextVertical_ = 0;
    size_t nextRun_ = 0;
};

}  // namespace vlk
