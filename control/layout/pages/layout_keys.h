#pragma once
// The names of the page layout: a layout key names a layout object, an area key the text area
// that an object shows; both are compared word by word. CALayoutRect is the rectangle of
// papers, pages and objects.

#include <cstdint>

#include "control/textstore/area_descriptor.h"

namespace vlk {

// {left, top, right, bottom}; holds a point when left <= x < right and top <= y < bottom.
struct CALayoutRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    // The extent along the text's line progression: the width in vertical writing, else the height.
    int32_t Extent(bool vertical) const { return vertical ? Width() : Height(); }
    bool Holds(int32_t x, int32_t y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
    void Offset(int32_t dx, int32_t dy) {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }
    friend bool operator==(const CALayoutRect&, const CALayoutRect&) = default;
};

// Layout object kinds (CALayoutKey::Kind).
namespace layout_kind {
inline constexpr int32_t kPageRoot = 1;
inline constexpr int32_t kBody = 2;
inline constexpr int32_t kFootnote = 3;
inline constexpr int32_t kLayoutBoxFrame = 4;
inline constexpr int32_t kEmbedFrame = 6;
inline constexpr int32_t kPlainFrame = 7;
inline constexpr int32_t kMergeFieldFrame = 8;
inline constexpr int32_t kHeaderFooter = 9;
inline constexpr int32_t kRuledLine = 11;
inline constexpr int32_t kFigureFrame = 13;
inline constexpr int32_t kColumnSeparator = 14;
inline constexpr int32_t kFootnoteSeparator = 15;
inline constexpr int32_t kLinkConnector = 16;
inline constexpr int32_t kFootnoteArea = 17;
}  // namespace layout_kind

// The identity of a layout object: {1, 0, 0, 0, 0} a page root, {2, 0, first line, 0, 0} a
// body column, {9, area, style, 0, 0} a header or footer box, a frame box {kind, frame, ...}.
struct CALayoutKey {
    int32_t Kind = 0;
    int32_t Number = 0;  // header or footer area 0-8; the frame's identifier for frame boxes
    int32_t Extra1 = 0;  // the first line of a body column; the page-layout style of kind 9
    int32_t Extra2 = 0;
    int32_t Extra3 = 0;
    friend bool operator==(const CALayoutKey&, const CALayoutKey&) = default;
};

// The footnote area box, kept in page 0's main list (footnote_area_box.cpp).
inline constexpr CALayoutKey kFootnoteAreaBoxKey{layout_kind::kFootnoteArea, -1, 0, 0, 0};

// The text area an object shows, the key by which the document model finds its text store
// and makes its area context.
struct CAAreaKey {
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kMain = 0;
    static constexpr int32_t kFootnote = 1;
    static constexpr int32_t kHeaderFooter = 2;
    static constexpr int32_t kLayoutBox = 3;
    static constexpr int32_t kAnchored = 5;

    int32_t AreaKind = kNone;
    int32_t FrameId = 0;  // the frame of a layout-box text
    int32_t Style = 0;    // the page-layout style of main text columns, headers and footers
    int32_t Index = 0;    // the header or footer area 0-8

    // Only layout-box text, anchored areas and kinds unknown to the layout have insets.
    bool HasInsets() const { return AreaKind != kNone && AreaKind != kMain && AreaKind != kFootnote &&
                                    AreaKind != kHeaderFooter && AreaKind != 4; }
    AreaDescriptor ToDescriptor() const { return {AreaKind, FrameId, Style, Index}; }
    friend bool operator==(const CAAreaKey&, const CAAreaKey&) = default;
};

}  // namespace vlk
