#pragma once
// The view units of the layout items that are not text: frames with their contents, the
// pictures of embedded objects, ruled-line objects, figures and drawn lines. The factory of
// the view units (CAVUnit::CreateChild) makes them. Frames walk their contents and keep the
// display record that decides whether they show, then draw their outline and marks; figures are
// drawn by the figure manager; frame decorations are not drawn yet.

#include <cstdint>
#include <optional>

#include "control/view/units/view_unit.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CDocFrameTable;
class CVadFrameInfo;
class CVireonControl;
struct CFrameDisplayRecord;
struct CFrameMarkPlace;

// A frame (layout box, embedded object, merge field or figure) and its contents.
class CAUFrame final : public CAUStage {
public:
    // Takes the frame's index from the layout cursor standing on the frame item and the display
    // record of the frame's kind from the current block of the settings.
    CAUFrame(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect);

    // Nothing unless the draw state's frame switch is on, nor for a frame marked not printed in
    // the print screen type without preview; else the contents, with the text and ruled-line
    // bits of lineFlags set while they draw when the record draws its decoration under them,
    // then, when the record shows the outline and this frame and every enclosing one are shown,
    // the outline and its marks clipped to the parent (frame_marks.h).
    int32_t Draw() override;
    void DrawSelf() override {}
    // False when the frame's display record hides the frame.
    bool IsFrameShown() const;
    int32_t GetFrameIndex() const { return frameIndex_; }
    // The frame's text area, read by Draw.
    const plat::gfx::Rect& TextRect() const { return textRect_; }

private:
    // What the outline and marks are drawn from; the cursor stands on the frame.
    CFrameMarkPlace MarkPlace(const CDocFrameTable& table) const;
    void DrawOutlineAndMarks(const CFrameMarkPlace& place);

    int32_t frameIndex_ = -1;
    const CFrameDisplayRecord* displayRecord_ = nullptr;
    plat::gfx::Rect textRect_;
};

// The picture of an embedded object, drawn from its client item's presentation
// (object_unit.cpp). Without a presentation only the frame's outline, when shown, stands for
// the object.
class CAUObject final : public CAVUnit {
public:
    // Takes the frame's index from the layout cursor standing on the object (or its frame).
    CAUObject(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect);
    // Nothing when the OLE-frame record hides frames, without a frame table, for a frame marked
    // not printed in the print screen type without preview, for a frame of another kind or
    // without an item, and in a window for an item active in place (its own window shows it
    // there); else the walk, which draws the picture.
    int32_t Draw() override;
    // The item's picture into the unit's top-left corner less the item's stored offset, at the
    // item's saved extent (the unit's rectangle while it has none), clipped to the unit and its
    // ancestors. An item whose data is still in the document's file reads it first, so that its
    // stored picture shows without its object.
    void DrawSelf() override;

private:
    // The frame's item; null when there is none.
    CVadFrameInfo* Item() const;

    int32_t frameIndex_ = -1;
};

// The document's frame table; null without a control or document.
const CDocFrameTable* FrameTableOf(const CVireonControl* control);

// A ruled-line object (a diagonal or a connector) over its ruled-line box (diagram_unit.cpp).
class CAUDiagram final : public CAVUnit {
public:
    using CAVUnit::CAVUnit;
    // Nothing unless the draw state's frame switch is on and lineFlags bit 0x20 of the current
    // block is set; else the walk, clipped to the rectangle the layout gives the item's parent.
    int32_t Draw() override;
    void DrawSelf() override;
};

// A figure frame's figure, drawn by the document's figure manager (figure_unit.cpp).
class CAUFigure final : public CAVUnit {
public:
    // Takes the frame's index from the layout cursor standing on the figure (or its frame).
    CAUFigure(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect);
    // Nothing unless the figure frames' display record shows frames, for a frame marked not
    // printed in the print screen type without preview, for a frame of another kind or without
    // its figure; else the figure manager draws the figure on the canvas's device.
    void DrawSelf() override;

private:
    int32_t frameIndex_ = -1;
};

// A drawn line as the diagonal drawer draws it: the rectangle it spans corner to corner, the
// drawer's direction, and whether it is a link line between frames.
struct CDrawnLineSpan {
    plat::gfx::Rect rect;
    int32_t direction = 0;
    bool linksFrames = false;
};
// By the item's direction code: 0 across the middle, 1 down the middle, 2 to 5 the link lines
// (2 top-left to bottom-right, 3 top-right to bottom-left, 4 bottom-right to top-left, 5
// bottom-left to top-right); nullopt for another code or a rectangle that is a single point.
std::optional<CDrawnLineSpan> DrawnLineSpanOf(const plat::gfx::Rect& rect, int32_t code);

// A drawn line (column and footnote separators, link connectors), only outside the print
// composition and when the item draws a rule: a footnote separator's short rule; the others by
// their direction code in the character colour, link lines only while frame links are shown
// (pageDeco bit 0x1000) and with an arrow at their end (drawn_line_unit.cpp).
class CAUDrawLine final : public CAVUnit {
public:
    using CAVUnit::CAVUnit;
    void DrawSelf() override;
};

}  // namespace vlk
