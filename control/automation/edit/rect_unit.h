#pragma once
// The rectangle unit: the object of caret mode 12 (control function mode 13). A rectangle laid
// over one stretch of a line whose width the user (dragging its far edge) or a macro changes;
// the width is then applied to the text by the kind's handler: 1 evenly spaced text over a
// range, 2 the evenly-spacing item before the caret, 3 the variable-space item, 4 the field item.
// Widths are layout units along the line (vertical extent in vertical writing); a width is set
// either relatively (tenths of half the character size) or absolutely.

#include <cstdint>
#include <optional>

#include "control/automation/edit/frame_unit.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CEditCaret;
class CRangeUnit;

// Where a rectangle lies, as its start computes it from the layout.
struct CRectGeometry {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // page coordinates
    int32_t MinWidth = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Half = 1;          // (character size + 1) / 2, at least 1
    int32_t AreaStart = 0;     // the text area's edge the line starts from (left, or top in vertical writing)
    int32_t AreaEnd = 0;       // the area's far edge along the line
    int32_t LineCapacity = 0;  // characters per line
    int32_t RelWidth = -1;     // the item's settings (kinds 2-4); -1 when not in force
    int32_t AbsWidth = -1;
    bool Vertical = false;
};

class CRectUnit final : public CFrameUnit {
public:
    enum Kind : int32_t { kRangeEvenSpacing = 1, kEvenSpacing = 2, kVariableSpace = 3, kField = 4 };
    enum UnitState : int32_t { kNotSetUp = 0, kSetUp = 1, kEdgeDragged = 3 };
    // The status flags a set-up rectangle holds.
    static constexpr int32_t kHeldFlags[] = {42, 130, 137};

    explicit CRectUnit(CEditPublic& root);
    ~CRectUnit() override;

    [[nodiscard]] bool Start(int32_t /*stage*/) override { return true; }
    // Leaving the caret mode: the mark goes (Cancel).
    void Finish() override;
    int32_t State() const override { return state_; }
    // 33019 completes the rectangle (Release), 33020 leaves it (Cancel).
    [[nodiscard]] int32_t RunCommand(uint32_t command) override;

    // v × 10 / d and t × d / 10, rounded to the nearest integer with an exact half toward zero
    // (ScaleTenths rounds a remainder of 6 tenths and more away from zero). d is never 0.
    static int32_t ToTenths(int32_t v, int32_t d);
    static int32_t ScaleTenths(int32_t t, int32_t d);

    // Kind 1 over a range: the rectangle from the range's start to its end as the layout shows
    // them (the line pitch and character width of the caret's page style), then SetUp. 1, or 0
    // when a position has no page point or the range is a box range (type 5).
    [[nodiscard]] int32_t StartFromRange(int32_t kind, const CRangeUnit& range);
    // Kinds 2-4 at the caret: the item the caret stands for (kind 2 an evenly spaced run, 3 a
    // variable space, 4 a typed field) is measured through the kind's handler; its width setting
    // becomes the unit's, and the rectangle runs from the item's start along its line for the
    // setting's width (within the text area, at least the minimum width: kind 2 half the
    // character size, kind 3 10 layout units, or the tenth of the character size when larger
    // and the item's width is relative, kind 4 the larger of 10 and half the size), a line
    // high. Then SetUp. 1, or 0 when the caret stands for no such item or it has no page point.
    [[nodiscard]] int32_t StartAtCaret(int32_t kind);
    // Reflect: the unit's width setting written into its item through the kind's handler, as one
    // undo step (kind 4 takes the relative width, or the width in tenths of half the character
    // size when the setting is absolute; kind 1 makes each piece of the characters it was
    // started over one evenly spaced run of the setting). 1 when it was written, else 0.
    [[nodiscard]] int32_t Reflect();

    // The set-up with a geometry found: the fields stored (the start offset and the width's
    // setting follow), state 1, not dragging, the caret placed at the far end of the width
    // ((left, bottom) in vertical writing, else (right, top)), status flags 42, 130 and 137 set.
    // 1.
    int32_t SetUp(int32_t kind, const CRectGeometry& geometry, const CTextPos& start, const CTextPos& end);

    // The width clamped: the area's extent along the line when w exceeds it (even below the
    // minimum), else at least the minimum width.
    void SetWidth(int32_t w);
    // The setting after a width change: an absolute setting takes the width; a relative one
    // becomes ToTenths (width, half), rounded down to a multiple of 10 when it and the start
    // offset pass ten times the line's capacity.
    void UpdateRelWidth();
    // The width of the setting in force: absWidth, else ScaleTenths (relWidth, half).
    int32_t SettingWidth() const;

    // IRectangleUnit's properties. Width put: SetWidth then UpdateRelWidth; the new width.
    int32_t GetWidth() const { return width_; }
    int32_t PutWidth(int32_t width);
    // RelWidth: relWidth × 0.1, none while the width is absolute; put: the relative setting
    // (value × 10 truncated), the width set from it; the setting's width before clamping.
    std::optional<double> GetRelWidth() const;
    int32_t PutRelWidth(double value);
    // AbsWidth: absWidth × 0.01, none while the width is relative; put as RelWidth with
    // value × 100.
    std::optional<double> GetAbsWidth() const;
    int32_t PutAbsWidth(double value);
    int32_t GetMinWidth() const { return minWidth_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetKind() const { return kind_; }
    bool IsVertical() const { return vertical_ != 0; }
    int32_t GetRelWidthTenths() const { return relWidth_; }
    int32_t GetAbsWidthUnits() const { return absWidth_; }
    CALayoutRect GetRect() const { return {left_, top_, right_, bottom_}; }

    // The handle under a page point: the far-edge handle (7 in vertical writing, 6 otherwise)
    // within kHandleReach of the far edge's middle; 0 for none.
    static constexpr int32_t kHandleReach = 50;
    int32_t HandleAt(const CALayoutPoint& point) const;
    // Mouse: a press on the far-edge handle starts a drag (state 3, 1); else state 1, 0.
    int32_t PressAt(const CALayoutPoint& point);
    // Mode 1: whether a drag runs. Else whether the point is a valid far edge: at least the
    // minimum width from the start and not past the area's end.
    bool CanDragTo(const CALayoutPoint& point, int32_t mode) const;
    // The far edge follows the point (at least start + minimum width, at most the area's end);
    // the width and its setting follow.
    void DragTo(const CALayoutPoint& point);
    // The press ends: the mark goes, state 1, the caret's rectangle bit and flags 42, 130, 137
    // cleared. 1 (the caller fires xvlRectStatusChanged (1)).
    int32_t Release(uint32_t keyFlags);
    // Leaves without applying: as Release, state 0.
    void Cancel();

    // Delete: the mark goes, state 0, the caret's rectangle bits cleared, function mode 1, the
    // caret refreshed.
    void Delete();
    // xvlDelete: as Delete, with the caret then placed at the text under the point just past the
    // rectangle ((right + 1, top) in vertical writing, else (left, bottom - 1)) when that point
    // lies in the caret's text.
    void DeleteToEnd();
    // Right and Left: count 1 steps the far edge by 100 layout units, 2 by the caret's character
    // width; other counts nothing; only in function mode 13 (and while set up).
    // Right widens (and Left narrows) the rectangle in either writing direction.
    static constexpr int32_t kFineStep = 100;
    void Step(bool right, int32_t count);

    // Where the far edge lies along the line, and where the rectangle starts.
    int32_t FarEdge() const { return vertical_ != 0 ? bottom_ : right_; }
    int32_t StartEdge() const { return vertical_ != 0 ? top_ : left_; }

private:
    void ClearHeld();
    void SetFarEdge(int32_t edge);

    CTextPos startPos_;
    CTextPos endPos_;
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int32_t minWidth_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t relWidth_ = -1;
    int32_t absWidth_ = -1;
    int32_t dragging_ = 0;
    int32_t state_ = kNotSetUp;
    int32_t kind_ = 0;
    int32_t vertical_ = 0;
    int32_t half_ = 1;
    int32_t areaStart_ = 0;
    int32_t areaEnd_ = 0;
    int32_t lineCapacity_ = 0;
    int32_t startOffset_ = 0;
};

}  // namespace vlk
