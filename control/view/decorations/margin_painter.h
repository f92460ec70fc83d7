#pragma once
// The margin lines and crop marks between an outer rectangle (a page or a frame) and the inner
// rectangle of its text area: the margin lines are the inner rectangle's sides, the crop marks
// short arms at its corners running out to the outer rectangle. One painter draws both from a
// set of side and arm bits and the colours and patterns of the view settings. Coordinates are
// logical (page) units.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CGridSettings;
struct CPageLine;
class CRirCanvas;
class CViewSettings;

// The painter's part bits.
namespace margin_part {
inline constexpr int32_t kTop = 0x1;
inline constexpr int32_t kLeft = 0x2;
inline constexpr int32_t kBottom = 0x4;
inline constexpr int32_t kRight = 0x8;
inline constexpr int32_t kSides = 0xF;
inline constexpr int32_t kTopLeftVertical = 0x10;
inline constexpr int32_t kTopLeftHorizontal = 0x20;
inline constexpr int32_t kTopRightVertical = 0x40;
inline constexpr int32_t kTopRightHorizontal = 0x80;
inline constexpr int32_t kBottomLeftVertical = 0x100;
inline constexpr int32_t kBottomLeftHorizontal = 0x200;
inline constexpr int32_t kBottomRightVertical = 0x400;
inline constexpr int32_t kBottomRightHorizontal = 0x800;
inline constexpr int32_t kArms = 0xFF0;
}  // namespace margin_part

class CMarginPainter {
public:
    // The page painter: the margin line's and crop marks' colours and patterns of the current
    // block (target 2) with the given parts. With a clip (page coordinates, kept by the caller
    // while the painter lives) only the sides and corners that reach into it are drawn.
    CMarginPainter(const CViewSettings& settings, int32_t parts, const plat::gfx::Rect* clip = nullptr);
    // The painter of a frame's text area: the second margin line's and crop marks' colours and
    // patterns; the sides while pageDeco bit 0x10 is set, the arms while bit 0x40 is (current
    // block, the image block in the draft view); no clip.
    static CMarginPainter ForFrame(const CViewSettings& settings);

    // Margin lines when the parts hold a side, then crop marks when they hold an arm. A part
    // coloured like the shown grid is drawn black so that it does not vanish in the grid.
    void Draw(CRirCanvas& canvas, const plat::gfx::Rect& outer, const plat::gfx::Rect& inner);
    // The sides of `inner` that lie off the outer sides, as one polyline.
    void DrawMarginLines(CRirCanvas& canvas, const plat::gfx::Rect& outer, const plat::gfx::Rect& inner);
    void DrawCropMarks(CRirCanvas& canvas, const plat::gfx::Rect& outer, const plat::gfx::Rect& inner);
    // The arm bits of the parts whose corner between the rectangles is not empty and reaches
    // into the clip.
    int32_t VisibleArms(const plat::gfx::Rect& outer, const plat::gfx::Rect& inner) const;
    int32_t Parts() const { return parts_; }

private:
    CMarginPainter(const CPageLine& line, const CPageLine& crop, int32_t parts, const CGridSettings& grid,
                   const plat::gfx::Rect* clip);
    uint32_t ShownColour(uint32_t colour) const;
    // Without a clip every rectangle counts; else one that meets the clip, edges included.
    bool MeetsClip(const plat::gfx::Rect& rect) const;

    uint32_t lineColor_;
    int32_t linePattern_;
    uint32_t cropColor_;
    int32_t cropPattern_;
    int32_t parts_;
    const plat::gfx::Rect* clip_;
    const CGridSettings* grid_;
};

}  // namespace vlk
