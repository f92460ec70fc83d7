#pragma once
// The horizontal stretches of one line's band, free ones and those an obstacle (a frame the
// text flows around) occupies: an ordered list, sorted by left and without overlaps, that the
// line fills from left to right. Values are measured from the left edge of the box's flow
// rectangle in line coordinates. The layout cursor fills it for a line; the line turns it into
// its segments (line_segments.h).

#include <cstdint>
#include <functional>
#include <vector>

namespace vlk {

// {left, right, owner}: owner -1 free, else the frame number of the obstacle.
struct CAFreeStretch {
    static constexpr int32_t kFree = -1;
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t Owner = kFree;

    bool IsFree() const { return Owner == kFree; }
    friend bool operator==(const CAFreeStretch&, const CAFreeStretch&) = default;
};

// A band or an obstacle's rectangle, in the same coordinates as the stretches.
struct CAStretchBand {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

class CAFreeStretchList {
public:
    // The most stretches a band holds: past it, an obstacle that would split a free stretch
    // takes the whole stretch, so that a page of very many frames costs each line a bounded
    // amount of work; the text then has less room, never room over a frame.
    static constexpr int32_t kMaxStretches = 256;

    const std::vector<CAFreeStretch>& Stretches() const { return stretches_; }
    int32_t Count() const { return static_cast<int32_t>(stretches_.size()); }
    bool Empty() const { return stretches_.empty(); }
    void Clear() { stretches_.clear(); }
    int32_t FreeCount() const;

    // The band's whole width as one free stretch at the head of the list.
    void AddFullStretch(int32_t left, int32_t right);
    void InsertStretch(int32_t i, int32_t left, int32_t right, int32_t owner);
    void RemoveStretch(int32_t i);
    // Overwrites stretch i (nothing when there is none).
    void StoreSegment(int32_t i, int32_t left, int32_t right, int32_t owner);

    // The obstacle limited to the band: false when they do not overlap (an empty obstacle
    // overlaps nothing); else the obstacle becomes its horizontal part inside the band, with the
    // band's top and bottom.
    static bool ClipToBand(const CAStretchBand& band, CAStretchBand& obstacle);
    // Cuts the clipped obstacle out of free stretch i, whose band is b; the obstacle stretch
    // takes the owner. The change in the number of free stretches: -1 the obstacle covers the
    // stretch (or the list is full), 0 it touches one end, 1 it lies inside.
    int32_t CutStretch(const CAStretchBand& b, const CAStretchBand& obstacle, int32_t i, int32_t owner);
    // Cuts an obstacle out of every free stretch of the band that it crosses: the change in the
    // number of free stretches. `span` gives the obstacle's extent on the band of one stretch
    // (its wrap interval; false: it leaves that stretch alone).
    int32_t CutObstacle(const CAStretchBand& band, int32_t owner,
                        const std::function<bool(const CAStretchBand& stretchBand, CAStretchBand& obstacle)>& span);

private:
    std::vector<CAFreeStretch> stretches_;
};

}  // namespace vlk
