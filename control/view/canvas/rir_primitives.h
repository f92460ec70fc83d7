#pragma once
// Drawing primitives: small retained shapes (a line, a rectangle, a set of rectangles painted
// as one region) that carry the mode, pen and brush they are drawn with. A primitive selects
// its attributes on a canvas, draws, and restores the canvas in reverse order of selection.
// Owners change geometry in place and keep one primitive list for a mark's whole life.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/view/canvas/draw_target.h"
#include "control/view/canvas/rir_attributes.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CRirCanvas;

// One attribute object a primitive uses: shared with other primitives, or owned (deleted with
// the primitive). A null object applies nothing. Direct lets the canvas draw straight on its
// device context; otherwise the library path is forced.
template <class Attribute>
class CRirAttrRef {
public:
    CRirAttrRef() = default;
    CRirAttrRef(Attribute* object, bool owned, bool direct)
        : object_(object), owned_(owned ? object : nullptr), direct_(direct) {}
    CRirAttrRef(CRirAttrRef&&) noexcept = default;
    CRirAttrRef& operator=(CRirAttrRef&&) noexcept = default;

    // Pushes the mode, or selects the pen or brush.
    void Apply(CRirCanvas& canvas) const;
    // Undoes Apply.
    void Restore(CRirCanvas& canvas) const;
    const Attribute* Object() const { return object_; }

private:
    Attribute* object_ = nullptr;
    std::unique_ptr<Attribute> owned_;
    bool direct_ = true;
};

// What a primitive is made from. An owned object must have been made with new; the primitive
// deletes it.
struct CRirShapeDesc {
    CRirMode* mode = nullptr;
    CRirPen* pen = nullptr;
    CRirBrush* brush = nullptr;
    bool useBracket = false;
    int32_t bracketArg = 0;  // 1: the fill bracket outlines
    bool modeOwned = false;
    bool penOwned = false;
    bool brushOwned = false;
    bool direct = true;
};

class CRirPrimitive {
public:
    explicit CRirPrimitive(const CRirShapeDesc& desc);
    virtual ~CRirPrimitive();
    CRirPrimitive(const CRirPrimitive&) = delete;
    CRirPrimitive& operator=(const CRirPrimitive&) = delete;

    virtual plat::gfx::Rect GetBounds() const = 0;
    virtual void Offset(int32_t dx, int32_t dy) = 0;
    // Moves the shape so that the top-left corner of its bounds lands on (x, y).
    void MoveTo(int32_t x, int32_t y);
    virtual void Select(CRirCanvas& canvas);
    virtual void Deselect(CRirCanvas& canvas);
    virtual void Draw(IDrawTarget& target) = 0;

protected:
    // Whether the canvas must take the library path.
    bool Forced() const { return !direct_; }

private:
    CRirAttrRef<CRirMode> mode_;
    bool direct_;
};

class CRirPath : public CRirPrimitive {
public:
    explicit CRirPath(const CRirShapeDesc& desc);
    void Select(CRirCanvas& canvas) override;
    void Deselect(CRirCanvas& canvas) override;

private:
    CRirAttrRef<CRirPen> pen_;
};

class CRirLine : public CRirPath {
public:
    // A line drawn with a shared mode and pen.
    CRirLine(CRirMode* mode, CRirPen* pen);
    plat::gfx::Rect GetBounds() const override;
    void Offset(int32_t dx, int32_t dy) override;
    void Draw(IDrawTarget& target) override;
    void SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    plat::gfx::Point From() const { return from_; }
    plat::gfx::Point To() const { return to_; }

private:
    plat::gfx::Point from_;
    plat::gfx::Point to_;
};

class CRirPolygon : public CRirPath {
public:
    explicit CRirPolygon(const CRirShapeDesc& desc);
    void Select(CRirCanvas& canvas) override;
    void Deselect(CRirCanvas& canvas) override;

protected:
    // The selection without the fill bracket.
    void SelectWithoutBracket(CRirCanvas& canvas);
    void DeselectWithoutBracket(CRirCanvas& canvas);

private:
    CRirAttrRef<CRirBrush> brush_;
    int32_t bracketArg_;
    bool useBracket_;
};

class CRirRectangle : public CRirPolygon {
public:
    explicit CRirRectangle(const CRirShapeDesc& desc) : CRirPolygon(desc) {}
    plat::gfx::Rect GetBounds() const override { return rect_; }
    void Offset(int32_t dx, int32_t dy) override;
    // An empty rectangle draws nothing.
    void Draw(IDrawTarget& target) override;
    void SetRect(const plat::gfx::Rect& rect) { rect_ = rect; }
    const plat::gfx::Rect& GetRect() const { return rect_; }

private:
    plat::gfx::Rect rect_;
};

// Rectangles painted as one region, cut to the target's client rectangle; or a region the owner
// lends for one draw.
class CRirRectsRgn : public CRirPolygon {
public:
    explicit CRirRectsRgn(const CRirShapeDesc& desc) : CRirPolygon(desc) {}
    plat::gfx::Rect GetBounds() const override { return {}; }
    void Offset(int32_t, int32_t) override {}
    void Select(CRirCanvas& canvas) override { SelectWithoutBracket(canvas); }
    void Deselect(CRirCanvas& canvas) override { DeselectWithoutBracket(canvas); }
    void Draw(IDrawTarget& target) override;

    // An empty list leaves the rectangles as they were.
    void SetRects(std::span<const plat::gfx::Rect> rects);
    // Grows the list to hold index; false for a negative index or one beyond the largest list.
    [[nodiscard]] bool SetRectAt(int32_t index, const plat::gfx::Rect& rect);
    void SetRegion(plat::gfx::ObjectHandle region) { region_ = region; }
    void ClearRegion() { region_ = 0; }
    const std::vector<plat::gfx::Rect>& Rects() const { return rects_; }

private:
    std::vector<plat::gfx::Rect> rects_;
    plat::gfx::ObjectHandle region_ = 0;
};

// Selects, draws and deselects one primitive on the target's canvas.
void DrawPrimitive(IDrawTarget& target, CRirPrimitive& primitive);
// Draws count primitives from first (count -1: to the end; cut to the list); nothing for a
// null target or a negative first; null entries are skipped.
void DrawPrimitiveRange(IDrawTarget* target, std::span<CRirPrimitive* const> list, int32_t first, int32_t count);

}  // namespace vlk
