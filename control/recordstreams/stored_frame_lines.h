#pragma once
// Frames in stored text occupy whole lines: a frame above a line is given as an item entry of
// the stored paragraph reader and blank stored lines, a frame beside a line as an item entry.
// These are the placement rules: which side a frame takes and how many lines it spans.

#include <cstdint>
#include <span>

namespace vlk {

// A frame as the export places it, in layout units.
struct FrameLineBox {
    int32_t frame = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t width = 0;
    int16_t hAlign = 0;     // 0 left, 1 centre, 2 right
    int16_t textAlign = 0;  // the frame's text wrap mode
    bool embedded = false;  // an embedded object
    int32_t hOffset = 0;
};

enum class FrameSide : int32_t {
    kCentre = 2,  // the item-entry placements of the stored paragraph reader
    kLeft = 0,
    kRight = 1,
    kOther = -1,
};

// A centre frame: horizontal alignment 1 and wrap mode 5; a left frame: wrap mode 3 (an
// embedded object also at offset 0 aligned left); a right frame: wrap mode 2 (an embedded
// object also at offset 0 aligned right).
FrameSide SideOfFrame(const FrameLineBox& box);

// The frames met before a line: the one of each side, or complex when they cannot be given as
// blank lines (another kind of frame, two of a side, a centre frame with a side frame, or a
// left frame not left of the right one).
struct FramesBeforeLine {
    bool complex = false;
    const FrameLineBox* centre = nullptr;
    const FrameLineBox* left = nullptr;
    const FrameLineBox* right = nullptr;
};
FramesBeforeLine ClassifyFrames(std::span<const FrameLineBox> boxes);

// The blank lines that give the frames above a line whose top is lineTop: (lineTop + pitch -
// highest top - 1) / pitch, 0 when below 1 or without a pitch.
int32_t BlankLinesAbove(int32_t lineTop, int32_t pitch, int32_t highestTop);
// The lines a frame of the height spans at the pitch (rounded up); 0 without a pitch.
int32_t LinesOfHeight(int32_t height, int32_t pitch);

}  // namespace vlk
