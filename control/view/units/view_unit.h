#pragma once
// The view units: a laid-out paper is drawn as a tree of short-lived units. Each unit walks the
// layout items below its own through the draw context's layout cursor, makes a unit for every
// child item that reaches into the area being drawn, lets it draw and deletes it at once.
// Nothing is kept between paints. The frame, object, figure and drawn-line units are in
// control/view/objects; the factory (CreateChild) makes them too.
//
// Order within a paper: each page (grid, margin lines and crop marks, then its children); the
// stages of the page; inside a stage each line (between-line mark, text, indent marks) and,
// after the stage's last line, the decorations the lines collected.
//
// Files: view_unit.cpp (the walk, the visibility test, the factory), view_unit_paper.cpp
// (paper and page), view_unit_stage.cpp, view_unit_line.cpp.

#include <cstdint>

#include "control/view/decorations/stage_decorations.h"
#include "control/view/units/view_draw_context.h"
#include "platform/base/runtime_class.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutLine;
class CALineItemArray;
struct CLineDrawContext;

// The kinds of the layout items the factory turns into units (the walk's levels).
namespace unit_kind {
inline constexpr int32_t kNone = -1;  // a rectangle that is no child item (visibility tests)
inline constexpr int32_t kPage = 1;
inline constexpr int32_t kPageRoot = 2;
inline constexpr int32_t kStage = 3;
inline constexpr int32_t kLine = 4;
inline constexpr int32_t kObject = 5;
inline constexpr int32_t kDiagram = 8;
inline constexpr int32_t kFrame = 11;
inline constexpr int32_t kFigure = 12;
inline constexpr int32_t kDrawLine = 13;
}  // namespace unit_kind

// The base of every unit. Rectangles are in the coordinates of the layout cursor's rectangles.
class CAVUnit : public plat::CObject {
public:
    CAVUnit(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect);

    // Draws the unit: DrawSelf when every enclosing frame shows itself, then every child item
    // that reaches into the area (the child walk). Returns 0.
    virtual int32_t Draw();
    virtual void DrawSelf() = 0;
    // 1 when an item of that kind and rectangle reaches into the area being drawn. A strict
    // test rejects rectangles that only touch the area; lines are tested without strictness.
    virtual int AcceptChild(int32_t kind, const plat::gfx::Rect& rect, int strict);
    // Called after each child item of the walk, drawn or not, with its kind; nothing here.
    virtual void AfterChild(int32_t kind);

    // The unit of a layout item: page, stage, line, object, diagram, frame, figure, drawn line,
    // or a dummy for any other kind. Null when memory ran out (the item is skipped).
    [[nodiscard]] CAVUnit* CreateChild(int32_t kind, const plat::gfx::Rect& rect);

    // The nearest enclosing unit of that class, null when none.
    template <class Unit>
    Unit* FindAncestor() const {
        for (CAVUnit* unit = parent_; unit != nullptr; unit = unit->parent_) {
            if (auto* found = dynamic_cast<Unit*>(unit)) return found;
        }
        return nullptr;
    }
    // True when no enclosing frame unit hides its frame.
    bool AllFramesShown() const;

    CViewDrawContext& Context() const { return context_; }
    CAVUnit* Parent() const { return parent_; }
    const plat::gfx::Rect& Rect() const { return rect_; }

protected:
    // The child walk alone: every child item, tested, made, drawn and deleted in turn.
    int32_t WalkChildren();

    CViewDrawContext& context_;
    CAVUnit* parent_;
    plat::gfx::Rect rect_;
};

// The root unit of one paper.
class CAUPaper final : public CAVUnit {
public:
    // The layout cursor of the context stands on the paper.
    CAUPaper(CViewDrawContext& context, const plat::gfx::Rect& rect);

    // Draws nothing for a paper that starts a spread in screen type 2 while the print block's
    // imageFlags bit 0x1 (kImagePaperCache) is clear; otherwise the child walk.
    int32_t Draw() override;
    void DrawSelf() override {}
    // The body rectangle of the page the cursor stands on, asked once for each page and kept
    // while the cursor stays on that page; empty when the cursor gives none.
    const plat::gfx::Rect& GetBodyRect();
    int32_t GetPaper() const { return paper_; }

private:
    // The page of the kept body before any is asked for.
    static constexpr int32_t kNoBodyPage = INT32_MIN;

    int32_t paper_;
    int32_t bodyPage_ = kNoBodyPage;
    plat::gfx::Rect body_;
};

// One page: its grid, margin lines and crop marks, then its children. A page whose style is of
// a manuscript paper kind (11 to 16) in a view without the grid gets the fixed manuscript grid
// and no between-line marks, margin lines or crop marks.
class CAUPage final : public CAVUnit {
public:
    using CAVUnit::CAVUnit;

    int32_t Draw() override;
    void DrawSelf() override;
    // The page's text-area rectangle, filled by Draw.
    const plat::gfx::Rect& FrameInfo() const { return frameInfo_; }

private:
    // The page's grid: the painter of the grid's pattern over the page's text area, between the
    // paper's body rectangle and the page's; a class-library exception leaves the grid out.
    void DrawGrid(const CViewSettings& settings, CRirCanvas& canvas);
    bool IsSpecialPage(int32_t page) const;
    // The child walk under the fixed manuscript grid; the settings are restored afterwards.
    void DrawSpecialPage(int32_t page);

    plat::gfx::Rect frameInfo_;
};

// A stage: a text box, or a frame container (a header or footer box, clipped to its page),
// with the decorations its lines collect.
class CAUStage : public CAVUnit {
public:
    using CAVUnit::CAVUnit;

    int32_t Draw() override;
    void DrawSelf() override {}
    // After the last line of the stage's run, draws the collected marks.
    void AfterChild(int32_t kind) override;
    // Draws and empties the collected decoration bands and ruled-line segments; a class-library
    // exception while drawing them is caught and they are dropped.
    void DrawCollectedMarks();
    bool IsFrameContainer() const { return frameContainer_; }
    CStageDecorations& Decorations() { return decorations_; }

private:
    bool frameContainer_ = false;
    CStageDecorations decorations_;
};

// One line: between-line mark, text with its decorations, nested runs and indent marks.
class CAULine final : public CAVUnit {
public:
    using CAVUnit::CAVUnit;

    // Nothing for a line whose record has no height of its own; else the walk (DrawSelf first).
    int32_t Draw() override;
    void DrawSelf() override;

    // The line's record, null for a line position past the text.
    const CALayoutLine* Record() const;
    // The unit rectangle moved across the lines by the record's space before and sized by the
    // record's height (the rectangle of the text); the unit rectangle without a record.
    plat::gfx::Rect LineRect() const;
    // The ruled-line cell the line lies in, -1 for none. The layout lays no lines inside
    // ruled-line boxes, so every line answers -1.
    int32_t CellWord() const { return -1; }

private:
    // A line along the text's bottom edge (vertical writing: its left edge), one device pixel
    // below it, broken at the obstacles of the loaded items; inset moves both ends inwards.
    void DrawBetweenLineMark(const plat::gfx::Rect& line, const CALineItemArray* items, bool inset);
    // The items of the line, then its indent marks.
    void DrawText(const CLineDrawContext& line, const CAUStage* stage);
    void DrawNestedRuns(const CLineDrawContext& line);
};

// Draws nothing: the unit of item kinds without a unit of their own; its children are walked.
class CAUDummy final : public CAVUnit {
public:
    using CAVUnit::CAVUnit;
    void DrawSelf() override {}
};

}  // namespace vlk
