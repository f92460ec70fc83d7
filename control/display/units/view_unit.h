#pragma once
// The view units: a laid-out paper is drawn as a tree of short-lived units. Each unit walks the
// layout items below its own through the draw context's layout cursor, makes a unit for every
// child item that reaches into the area being drawn, lets it draw and deletes it at once.
// Nothing is kept between paints. The frame, object, figure and drawn-line units are in
// control/display/objects; the factory (CreateChild) makes them too.
//
// Files: view_unit.cpp (the walk, the visibility test, the factory), view_unit_paper.cpp,
// view_unit_page.cpp, view_unit_stage.cpp, view_unit_line.cpp.

#include <cstdint>

#include "control/display/decorations/stage_decorations.h"
#include "control/display/units/view_draw_context.h"
#include "platform/base/runtime_class.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutLine;

// The kinds of the layout items the factory turns into units (the walk's levels).
namespace unit_kind {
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

// The base of every unit.
class CAVUnit : public plat::CObject {
    PLAT_DECLARE_DYNAMIC(CAVUnit)
public:
    CAVUnit(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect);
    ~CAVUnit() override = default;

    // Draws the unit: DrawSelf when every enclosing frame shows itself, then every child item
    // that reaches into the area (the child walk). Returns 0.
    virtual int32_t Draw();
    virtual void DrawSelf() = 0;
    // 1 when a child item of that kind and rectangle reaches into the area being drawn. Strict
    // tests reject rectangles that only touch the area; lines are tested without strictness.
    virtual int AcceptChild(int32_t kind, const plat::gfx::Rect& rect, int strict);
    // Called after each child item of the walk, drawn or not, with its kind.
    virtual void AfterChild(int32_t kind);

    // The unit of a layout item: page, stage, line, object, diagram, frame, figure, drawn line,
    // or a dummy for any other kind. Null when memory ran out (the item is skipped).
    [[nodiscard]] CAVUnit* CreateChild(int32_t kind, const plat::gfx::Rect& rect);

    // The nearest enclosing unit of that class, null when none.
    template <class Unit>
    Unit* FindAncestor() const {
        for (CAVUnit* unit = parent_; unit; unit = unit->parent_)
            if (auto* found = dynamic_cast<Unit*>(unit)) return found;
        return nullptr;
    }
    // True when no enclosing frame unit hides its frame.
    bool AllFramesShown() const;

    CViewDrawContext& Context() const { return context_; }
    CAVUnit* Parent() const { return parent_; }
    const plat::gfx::Rect& Rect() const { return rect_; }

protected:
    // The child walk alone (step 2 onwards of Draw).
    int32_t WalkChildren();

    CViewDrawContext& context_;
    CAVUnit* parent_;
    plat::gfx::Rect rect_;
};

// The root unit of one paper.
class CAUPaper final : public CAVUnit {
    PLAT_DECLARE_DYNAMIC(CAUPaper)
public:
    CAUPaper(CViewDrawContext& context, const plat::gfx::Rect& rect);

    // Draws nothing for a paper that starts a spread in screen type 2 while imageFlags bit 0x1
    // is clear; otherwise the child walk.
    int32_t Draw() override;
    void DrawSelf() override {}
    // The paper's body rectangle, asked of the layout cursor once and then cached.
    const plat::gfx::Rect& GetBodyRect();

private:
    bool bodyValid_ = false;
    plat::gfx::Rect body_;
};

// One page: its grid, margin lines and crop marks, then its children.
class CAUPage final : public CAVUnit {
    PLAT_DECLARE_DYNAMIC(CAUPage)
public:
    using CAVUnit::CAVUnit;

    int32_t Draw() override;
    void DrawSelf() override;
    // The page's text-area rectangle, filled by Draw.
    const plat::gfx::Rect& FrameInfo() const { return frameInfo_; }

private:
    // The kept-side bits of the margin painter for this page.
    int32_t PageSides() const;

    plat::gfx::Rect frameInfo_;
};

// A stage (a text box or a frame container) with the decorations its lines collect.
class CAUStage final : public CAVUnit {
    PLAT_DECLARE_DYNAMIC(CAUStage)
public:
    using CAVUnit::CAVUnit;

    int32_t Draw() override;
    void DrawSelf() override {}
    // After the last line of the stage's run, draws the collected marks.
    void AfterChild(int32_t kind) override;
    // Draws and empties the collected decoration bands and ruled-line segments.
    void DrawCollectedMarks();
    bool IsFrameContainer() const { return frameContainer_; }
    CStageDecorations& Decorations() { return decorations_; }

private:
    bool frameContainer_ = false;
    CStageDecorations decorations_;
};

// One line: between-line marks, text with its decorations, nested runs and indent marks.
class CAULine final : public CAVUnit {
    PLAT_DECLARE_DYNAMIC(CAULine)
public:
    using CAVUnit::CAVUnit;

    // Nothing for a line whose record has flag 0x10; else the walk (DrawSelf first).
    int32_t Draw() override;
    void DrawSelf() override;

    // The line's record, null when the cursor gives none.
    CALayoutLine* Record() const;
    // The unit rectangle moved by the record's offset and sized by its extent.
    plat::gfx::Rect LineRect() const;

private:
    void DrawBetweenLineMark(const plat::gfx::Rect& line, bool inset);

    int32_t clipSet_ = 0;
};

}  // namespace vlk
