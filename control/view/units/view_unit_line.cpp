// The line unit: the line's rectangle, its between-line mark and its text.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "control/core/shell/draw_lock_stack.h"
#include "control/core/shell/vireon_control.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_interface.h"
#include "control/search/summary_interface.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/deco_line_builder.h"
#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/line_decorator.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/decorations/view_keisen.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/line_guides.h"
#include "control/view/units/view_indent.h"
#include "control/view/units/view_unit.h"

namespace vlk {

namespace {

constexpr int32_t kBetweenLineInset = 200;  // off the margin line or the frame's clip
// These two are separate bits of the load mode and can be set together: a printer canvas in the
// print screen type gives 512 + 1024 = 1536.
constexpr int32_t kRunsPrinter = 512;
constexpr int32_t kRunsPrintScreen = 1024;

// The control's drawing option word holds the page bias while a line draws.
class DrawingOptionScope {
public:
    DrawingOptionScope(CVireonControl* control, int32_t value)
        : control_(control), saved_(control != nullptr ? control->GetDrawingOption() : 0) {
        if (control_ != nullptr) control_->SetDrawingOption(value);
    }
    ~DrawingOptionScope() {
        if (control_ != nullptr) control_->SetDrawingOption(saved_);
    }
    DrawingOptionScope(const DrawingOptionScope&) = delete;
    DrawingOptionScope& operator=(const DrawingOptionScope&) = delete;

private:
    CVireonControl* control_;
    int32_t saved_;
};

// The stretches along the line that the line's loaded items mark as covered (the obstacles
// that frames put into the line), in page coordinates along the line, ascending.
std::vector<std::pair<int32_t, int32_t>> CoveredStretches(const CALayoutCommonInterface& layout,
                                                          const CALineItemArray* items) {
    // Obstacles with no extent are dropped, and the rest go through the layout's transform before
    // the along-line coordinate is picked: Y in vertical writing, X otherwise. Stretches that
    // overlap are not merged, so a caller has to allow for them.
    std::vector<std::pair<int32_t, int32_t>> covered;
    if (items == nullptr) return covered;
    const bool vertical = layout.IsVertical() != 0;
    for (const CALineObstacle& obstacle : items->Obstacles) {
        if (obstacle.Right <= obstacle.Left) continue;
        const CALayoutPoint from = layout.TransformPoint(obstacle.Left, 0);
        const CALayoutPoint to = layout.TransformPoint(obstacle.Right, 0);
        covered.emplace_back(vertical ? from.Y : from.X, vertical ? to.Y : to.X);
    }
    std::sort(covered.begin(), covered.end());
    return covered;
}

// Clears markFlags bits for a scope and puts them back after.
class MarkFlagsScope {
public:
    // The whole word is saved, not just the cleared bits, so any other change made to the flags
    // inside the scope is lost at its end.
    MarkFlagsScope(uint32_t& flags, uint32_t bits) : flags_(flags), saved_(flags) { flags_ &= ~bits; }
    ~MarkFlagsScope() { flags_ = saved_; }
    MarkFlagsScope(const MarkFlagsScope&) = delete;
    MarkFlagsScope& operator=(const MarkFlagsScope&) = delete;

private:
    uint32_t& flags_;
    uint32_t saved_;
};

constexpr uint32_t kMarkAttributes = 0x40;        // markFlags: character-attribute marks
constexpr uint32_t kMarkMarkerLines = 0x10000000;  // markFlags: marker lines of field and mark items

}  // namespace

int32_t CAULine::Draw() {
    const CALayoutLine* record = Record();
    if (record != nullptr && (record->Flags & line_flag::kNoHeight) != 0) return 0;
    return CAVUnit::Draw();
}

const CALayoutLine* CAULine::Record() const {
    return context_.layout != nullptr ? CurrentLineRecord(*context_.layout) : nullptr;
}

// Takes the space before the line off the unit's rectangle: from the top in horizontal writing,
// from the right in vertical writing, where lines advance leftwards. With a top of 1000, a space
// of 50 and a height of 400 the line runs from 1050 to 1450; with a right edge of 5000 it runs
// from 4950 to 4550.
plat::gfx::Rect CAULine::LineRect() const {
    const CALayoutLine* record = Record();
    if (record == nullptr) return rect_;
    plat::gfx::Rect line = rect_;
    if (context_.layout->IsVertical() != 0) {
        line.right = rect_.right - record->SpaceBefore;
        line.left = line.right - record->Height;
    } else {
        line.top = rect_.top + record->SpaceBefore;
        line.bottom = line.top + record->Height;
    }
    return line;
}

// Settles first whether the line needs its items at all, then draws in layers: the between-line
// mark, the ruled lines or the stage's collected marks, and the text last, so that the text lies
// over them.
void CAULine::DrawSelf() {
    CViewDrawContext& context = context_;
    if (context.layout == nullptr || context.canvas == nullptr || context.settings == nullptr ||
        context.state == nullptr) {
        return;
    }
    CAUStage* stage = FindAncestor<CAUStage>();
    const int32_t cell = CellWord();
    // Any cell word but -1 makes this unit a guide line and nothing more. The parent stage's
    // collected marks go out first, so that the guide is drawn over them.
    if (cell != -1) {
        if (auto* parentStage = dynamic_cast<CAUStage*>(parent_)) parentStage->DrawCollectedMarks();
        DrawGuideLine(*this, cell);
        return;
    }
    const DrawingOptionScope option(context.control, context.state->pageBias);
    std::optional<CDrawLockScope> lock;
    if (context.control != nullptr) lock.emplace(*context.control, 1);
    std::optional<CanvasClipScope> clip;
    if (const CAUFrame* frame = FindAncestor<CAUFrame>()) {
        const plat::gfx::Rect text =
            context.paperRect != nullptr ? frame->TextRect().Intersect(*context.paperRect) : frame->TextRect();
        clip.emplace(*context.canvas, text, kClipContext);
    }
    const bool clipSet = clip.has_value() && clip->IsSet();

    const plat::gfx::Rect line = LineRect();
    const uint32_t lineFlags = context.settings->Current().lineFlags;
    const bool ruled = (lineFlags & kLineRuledLines) != 0 && context.state->frameSwitch == 1;
    const bool row = context.layout->LineHasCells() != 0;
    const CALayoutLine* record = Record();
    // The tests run in this order and stop at the first that holds: AcceptChild is asked only for
    // a line without metrics, and the cells are looked at only for a ruled table row that it
    // turned down.
    const bool text =
        (lineFlags & kLineText) != 0 &&
        ((record != nullptr && (record->Flags & line_flag::kHasMetrics) != 0) ||
         AcceptChild(unit_kind::kNone, line, context.grow == 0 ? 1 : 0) != 0 ||
         (ruled && row && RowHasFirstKindCell(*context.layout) != 0));
    // Stays null when neither text nor a ruled row is wanted. The between-line mark is still drawn
    // then, unbroken, because no items means no covered stretches.
    CALineItemArray* items = nullptr;
    if (text || (ruled && row)) {
        int32_t mode = 0;
        if (dynamic_cast<CPrnCanvas*>(context.canvas) != nullptr) mode |= kRunsPrinter;
        if (context.settings->GetScreenType() == kScreenPrint) mode |= kRunsPrintScreen;
        items = context.layout->LoadLineItems(mode);
    }
    if ((lineFlags & kLineBetweenLine) != 0 && (stage == nullptr || !stage->IsFrameContainer())) {
        DrawBetweenLineMark(line, items, context.settings->HasPageDeco(kDecoMarginLine, kTargetCurrent) || clipSet);
    }
    if (items == nullptr) return;
    // lineContext keeps pointers to decoLine and keisenLine, so both are declared before it and
    // must live until the text is drawn.
    CDecoLine decoLine;
    BuildDecoLine(*items, decoLine);
    const CKeisenLineContext keisenLine = CKeisenLineContext::ForLine(*context.layout);
    CLineDrawContext lineContext;
    lineContext.control = context.control;
    lineContext.summary = FindSmIFace(context.control);
    lineContext.canvas = context.canvas;
    lineContext.layout = context.layout;
    lineContext.items = items;
    lineContext.lineRect = line;
    lineContext.settings = context.settings;
    lineContext.charColour = context.settings->GetCharColor(kTargetCurrent);
    lineContext.line = &decoLine;
    lineContext.lineContext = &keisenLine;
    lineContext.vertical = keisenLine.IsVertical(0);
    if (context.paperRect != nullptr) lineContext.clipRect = *context.paperRect;
    lineContext.defaultColour = lineContext.charColour;
    lineContext.baseCharSize = context.layout->GetCharHeight();
    // A ruled row hands the stage's collection to the ruled-line drawer. A ruled line without
    // cells instead flushes what the stage holds, before its own text is drawn.
    if (ruled && row) {
        CAViewKeisen keisen(context.control, context.canvas, context.layout, context.settings,
                            stage != nullptr ? &stage->Decorations() : nullptr);
        static_cast<void>(keisen.Draw(lineContext, context.layout->LineIndex()));  // drawing reports nothing
    } else if (ruled && stage != nullptr) {
        stage->DrawCollectedMarks();
    }
    if (text) DrawText(lineContext, stage);
}

void CAULine::DrawBetweenLineMark(const plat::gfx::Rect& line, const CALineItemArray* items, bool inset) {
    CRirCanvas& canvas = *context_.canvas;
    const bool vertical = context_.layout->IsVertical() != 0;
    const int32_t in = inset ? kBetweenLineInset : 0;
    const int32_t start = (vertical ? line.top : line.left) + in;
    const int32_t end = (vertical ? line.bottom : line.right) - in;
    if (start >= end) return;
    int32_t across = vertical ? line.left : line.bottom;
    // Horizontal writing puts the mark one device pixel below the line's bottom. The pixel's
    // logical height can be negative, depending on the mapping, hence the absolute value. If the
    // conversion fails the mark stays on the bottom edge.
    if (!vertical) {
        plat::gfx::Size pixel;
        if (canvas.DeviceToLogicalSize({1, 1}, pixel) != 0) across += std::abs(pixel.height);
    }
    const CanvasModeScope mode(canvas, CRirMode{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite}, false);
    const CanvasPenScope pen(canvas, CRirPen{0, 0, context_.settings->Current().betweenLineColor, false});
    if (!pen.IsSet()) return;
    // Clamps to the inset ends and drops what is left empty or reversed, so the loop below can
    // pass gaps without testing them.
    const auto piece = [&](int32_t from, int32_t to) {
        from = std::max(from, start);
        to = std::min(to, end);
        if (from >= to) return;
        // Drawing reports nothing a caller could act on.
        if (vertical) {
            static_cast<void>(canvas.DrawLine(across, from, across, to, false));
        } else {
            static_cast<void>(canvas.DrawLine(from, across, to, across, false));
        }
    };
    // Draws the gaps between the stretches. For a line from 0 to 1000 covered at 200-500, 300-400
    // and 700-800 the pieces are 0-200, 500-700 and 800-1000. The maximum keeps the position at
    // 500 after the nested stretch; without it the next piece would start at 400, inside the
    // first.
    int32_t at = start;
    for (const auto& [from, to] : CoveredStretches(*context_.layout, items)) {
        piece(at, from);
        at = std::max(at, to);
    }
    piece(at, end);
}

// The indent mark does not depend on text items, so a line accepted for text but with none can
// still get it. The line's own text is drawn before its nested runs.
void CAULine::DrawText(const CLineDrawContext& line, const CAUStage* stage) {
    if (line.items != nullptr && line.items->TextItemCount > 0) {
        std::vector<plat::gfx::Rect> itemRects;
        CLineDecorator::DrawLine(line, true, true, false, &itemRects);
        DrawNestedRuns(line);
    }
    const bool topContainer = stage != nullptr && stage->IsFrameContainer() && context_.layout->IsFirstHeaderFooterBox() != 0;
    if ((context_.settings->Current().markFlags & kMarkIndent) != 0 && !topContainer) {
        CViewIndent indent(line);
        indent.Draw();
    }
}

// The line's nested runs (its rubies and inline groups) draw without attribute marks and
// marker lines.
void CAULine::DrawNestedRuns(const CLineDrawContext& line) {
    CALineItemArray& items = *line.items;
    const int32_t rubies = items.RubyCount;
    const int32_t groups = items.InlineObjects;
    if (rubies <= 0 && groups <= 0) return;
    // This is the settings' own word, which the decorator reaches through the settings pointer in
    // the line context. The scope ends with this function, so the indent test in DrawText sees the
    // full flags again.
    uint32_t& markFlags = context_.settings->Current().markFlags;
    const MarkFlagsScope plain(markFlags, kMarkAttributes | kMarkMarkerLines);
    const auto draw = [&](CALineItemArray* nested) {
        if (nested == nullptr || nested->TextItemCount <= 0) return;
        CDecoLine nestedLine;
        BuildDecoLine(*nested, nestedLine);
        // The copy takes over colours, rectangle, clip and base character size from the outer
        // line; the items and their decoration line are the run's own.
        CLineDrawContext nestedContext = line;
        nestedContext.items = nested;
        nestedContext.line = &nestedLine;
        CLineDecorator::DrawLine(nestedContext, true, true, false, nullptr);
    };
    for (int32_t n = 0; n < rubies; ++n) draw(context_.layout->LoadRubyTextAt(items, n));
    for (int32_t n = 0; n < groups; ++n) draw(context_.layout->LoadGroupTextAt(items, n));
}

}  // namespace vlk
