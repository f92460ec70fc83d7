#pragma once
// The line context of ruled lines: what the ruled-line drawing of a table row needs to know of
// the line it is drawn with, and how the line's layout coordinates become device coordinates.
//
// The line unit makes one for a line of a page view with ForLine (layout standing on the line)
// and hands it to CAViewKeisen::Draw; the draft drawers fill the draft fields themselves. The
// row cache keeps a copy of the last row's context, so it holds no owned data.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutCommonInterface;

struct CKeisenLineContext {
    // What kind of layout interface the context walks with.
    enum class Interface : int32_t {
        kPage = 0,   // CALayoutInterface (or no interface): the layout converts points
        kDraft = 1,  // the draft interface of the draft view
        kOther = 2,  // any other interface (the draft flag then turns points itself)
    };

    CALayoutCommonInterface* layout = nullptr;  // standing on the line; null converts nothing
    Interface kind = Interface::kPage;
    int32_t turn = 0;           // nonzero: the line's unit is turned (vertical writing in a draft)
    int32_t draft = 0;          // nonzero: draft coordinates
    int32_t xOffset = 0;
    int32_t halfSpacing = 0;
    int32_t extent = 0;
    int32_t secondExtent = 0;
    int32_t draftMapping = 0;   // nonzero: the draft interface converts before the offsets apply
    int32_t yOffset = 0;
    int32_t draftExtension = 0;  // added to the line's lower y on a draft interface
    int32_t draftBaseOffset = 0;  // the draft interface's base offset, subtracted with draftMapping
    // The line's upper, split and lower y in layout coordinates (the split y divides the upper
    // ruled lines of a row from its lower ones).
    int32_t upperY = 0;
    int32_t splitY = 0;
    int32_t lowerY = 0;
    // Text that a block drawer flows into a rectangle: positions of the source and where they
    // land; both null (or count 0) when the text is not flowed.
    const int32_t* sourcePositions = nullptr;
    const int32_t* targetPositions = nullptr;
    int32_t positionCount = 0;

    // The context of the line the page-view layout stands on: the interface, its kind and the
    // line's upper, split and lower y; no turn, no draft offsets.
    static CKeisenLineContext ForLine(CALayoutCommonInterface& layout);

    // The interface's vertical flag, inverted by the turn flag unless flag is 1.
    bool IsVertical(int32_t flag) const;
    // A layout point in device (page) coordinates; op 1 converts without the turn.
    plat::gfx::Point ToDevice(plat::gfx::Point p, int32_t op) const;
    // The point turn of a turned draft line on an interface that is not a page interface:
    // (x, y) -> (extent - half spacing - y, x offset + x + half spacing); else unchanged.
    plat::gfx::Point Turn(plat::gfx::Point p) const;
    // A point of an entry, corner or segment for drawing: ToDevice (op 0) on a page interface,
    // else the point turn.
    plat::gfx::Point Convert(plat::gfx::Point p) const;
    // The flowed-text mapping of a y: the first source position beyond y, when it is not the
    // first, gives (it - previous source) / 2 + the previous target; else y unchanged.
    int32_t MapFlowedY(int32_t y) const;
    // The lower y the row uses: plus the draft extension on a draft interface.
    int32_t RowLowerY() const { return kind == Interface::kDraft ? lowerY + draftExtension : lowerY; }
};

}  // namespace vlk
