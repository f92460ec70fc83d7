/*
 * Draws the ruled lines and cell shading of tables, one layout line at a time, holding back the
 * parts of a row that depend on the row below. Draw picks the line context, sets the canvas mode
 * and reads the row's records; DrawRow turns them into entries and cells, finishes the row above
 * and draws what is already settled. With a row cache the remainder is stored there for the next
 * DrawRow, or for FlushRowState when no row follows. Without one the row is completed at once.
 * Rows sharing a cache must therefore come in order from top to bottom.
 */
#include "control/view/decorations/view_keisen.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/keisen_canvas_painter.h"
#include "control/view/decorations/keisen_cell_fill.h"
#include "control/view/decorations/keisen_row.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/decorations/stage_decorations.h"
#include "control/view/panes/view_settings.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The row's lists of entries built from its records.
struct RowEntries {
    KeisenVerticals upperVerticals;
    KeisenVerticals lowerVerticals;
    KeisenHorizontals upperHorizontals;
    KeisenHorizontals lowerHorizontals;
};

void BuildEntries(const CKeisenLineContext& line, const KeisenRowRecords& records, const KeisenLook& look,
                  int32_t width, RowEntries& out) {
    // In a draft the entries are stored in device coordinates; otherwise they stay in line
    // coordinates.
    const bool draft = line.kind == CKeisenLineContext::Interface::kDraft;
    const int32_t lowerY = line.RowLowerY();
    for (const KeisenRuleRecord& record : records.verticals) {
        KeisenVertical v;
        v.pen = look.PenOf(record, width, v.hidden);
        // Span 1 is the upper part of the row. With upperY 0, splitY 40 and a lower edge of 100,
        // such a vertical runs from 0 to 40 and one of another span from 40 to 100.
        const bool upper = record.span == 1;
        v.x = record.x;
        v.upperY = upper ? line.upperY : line.splitY;
        v.lowerY = upper ? line.splitY : lowerY;
        if (draft) {
            const plat::gfx::Point a = line.ToDevice({v.x, v.upperY}, 1);
            const plat::gfx::Point b = line.ToDevice({v.x, v.lowerY}, 1);
            // Only the upper end's x is kept, so the conversion has to leave a vertical rule
            // vertical.
            v.x = a.x;
            v.upperY = a.y;
            v.lowerY = b.y;
        }
        (upper ? out.upperVerticals : out.lowerVerticals).push_back(v);
    }
    for (const KeisenRuleRecord& record : records.horizontals) {
        KeisenHorizontal h;
        h.pen = look.PenOf(record, width, h.hidden);
        const bool upper = record.span == 1;
        h.y = upper ? line.splitY : lowerY;
        h.start.x = record.x;
        h.end.x = record.endX;
        if (draft) {
            const plat::gfx::Point a = line.ToDevice({h.start.x, h.y}, 1);
            const plat::gfx::Point b = line.ToDevice({h.end.x, h.y}, 1);
            h.start.x = a.x;
            h.y = a.y;
            h.end.x = b.x;
        }
        // The joint value is a pair of bits, read only when its flag is set: 1 doubles the joint
        // upwards, 2 downwards, and 3 both.
        if (record.startFlag) {
            if ((record.startJoint & 1) != 0) h.start.upJoint = keisen_joint::kDouble;
            if ((record.startJoint & 2) != 0) h.start.downJoint = keisen_joint::kDouble;
        }
        if (record.endFlag) {
            if ((record.endJoint & 1) != 0) h.end.upJoint = keisen_joint::kDouble;
            if ((record.endJoint & 2) != 0) h.end.downJoint = keisen_joint::kDouble;
        }
        (upper ? out.upperHorizontals : out.lowerHorizontals).push_back(h);
    }
    JoinContinuingEntries(out.upperHorizontals);
    JoinContinuingEntries(out.lowerHorizontals);
}

}  // namespace

KeisenLook KeisenLook::From(const CViewSettings& settings) {
    const CPaneSettingsBlock& block = settings.Current();
    KeisenLook look;
    look.markFlags = block.markFlags;
    look.nullColour = block.nullKeisenColor;
    look.background = settings.GetBackgroundColorForType(kTargetCurrent);
    look.charColour = settings.GetCharColor(kTargetCurrent);
    look.widthRate = block.keisenWidthRate;
    return look;
}

// Sets hidden on every path. A null rule ignores its own kind and colour: it takes the null colour
// when null lines are shown, else the background colour with hidden set.
CRirPenTriple KeisenLook::PenOf(const KeisenRuleRecord& record, int32_t width, bool& hidden) const {
    CRirPenTriple pen;
    pen.width = width;
    hidden = false;
    if (record.null) {
        pen.kind = 1;
        if ((markFlags & keisen_mark::kNullLines) != 0) {
            pen.colour = nullColour;
        } else {
            pen.colour = background;
            hidden = true;
        }
        return pen;
    }
    const int32_t kind = ExtPenWidthFactor(record.kind) != 0 ? record.kind : 0;  // unknown kinds draw nothing
    // With the display-type flag every known kind is shown as kind 1, while 0 stays 0 and so still
    // draws nothing.
    pen.kind = (markFlags & keisen_mark::kDisplayType) != 0 && kind != 0 ? 1 : kind;
    // Colour 0 stands for the view's character colour, so a rule cannot ask for 0 as a colour of
    // its own.
    pen.colour = record.colour != 0 ? record.colour : charColour;
    return pen;
}

// Finishes a held row that has no row below: the joints of its lower edge are resolved against the
// verticals above only. It uses the line context stored with the row and leaves clearing the state
// to the caller.
void FlushRowState(KeisenRowState& state, IKeisenPainter& painter) {
    DrawPending(state.cells, 0, painter);
    DrawPending(state.pendingCells, 0, painter);
    DrawHorizontals(state.upperHorizontals, state.line, painter);
    ResolveJoints(state.lowerHorizontals, &state.lowerVerticals, nullptr);
    DrawHorizontals(state.lowerHorizontals, state.line, painter);
    DrawVerticals(state.lowerVerticals, state.line, painter);
}

int32_t CAViewKeisen::Draw(const CLineDrawContext& line, int32_t rowKey) {
    // The line's own context (a draft drawer's carries its offsets and turn), else the page
    // view's context of the layout's line.
    if (line.lineContext != nullptr) return Draw(*line.lineContext, rowKey);
    if (layout_ == nullptr) return 0;
    return Draw(CKeisenLineContext::ForLine(*layout_), rowKey);
}

// Returns 0 when something needed is absent or the mode cannot be pushed, else the result of
// PopMode. A nonzero result therefore does not tell that a row was drawn.
int32_t CAViewKeisen::Draw(const CKeisenLineContext& line, int32_t /*rowKey*/) {
    if (canvas_ == nullptr || settings_ == nullptr || line.layout == nullptr) return 0;
    const KeisenLook look = KeisenLook::From(*settings_);
    if (canvas_->PushMode(CRirMode{plat::gfx::kRopCopy, 1, 0, look.background}, false) == 0) return 0;
    // Both kinds of exception are caught here so that the mode pushed above is still popped.
    try {
        KeisenRowRecords records;
        if (ReadKeisenRow(*line.layout, records) != 0) {
            CKeisenCanvasPainter painter(*canvas_);
            DrawRow(line, records, look, painter);
        }
    } catch (const plat::CException&) {
        // The row ends quietly; what it drew stays.
    } catch (const std::bad_alloc&) {
        // As above: memory ran short during the row.
    }
    return canvas_->PopMode(false);
}

void CAViewKeisen::DrawRow(const CKeisenLineContext& line, const KeisenRowRecords& records, const KeisenLook& look,
                           IKeisenPainter& painter) {
    KeisenRowState scratch;
    // Without a cache the row above is an empty scratch state, so the steps below need no separate
    // path for it.
    KeisenRowState& previous = rowCache_ != nullptr ? rowCache_->Rows() : scratch;
    // Computed in 64 bits and then held to the int32_t range: a base size of 1000 at a rate of 5
    // gives 50, and a negative product gives 0.
    const int32_t width = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{records.baseCharSize} * look.widthRate / 100, 0, INT32_MAX));

    RowEntries row;
    try {
        BuildEntries(line, records, look, width, row);
    } catch (const std::bad_alloc&) {
        // Half-built lists are dropped together, so no step below sees only some of the row's
        // entries.
        row = {};  // the row draws what it has
    }
    // The edge shared with the row above can be settled only now, as its joints need the verticals
    // on both sides. The second call does the same for this row's split line.
    ResolveJoints(previous.lowerHorizontals, &previous.lowerVerticals, &row.upperVerticals);
    ResolveJoints(row.upperHorizontals, &row.upperVerticals, &row.lowerVerticals);

    KeisenCells cells;
    const KeisenRowEntries against{&row.upperHorizontals, &row.upperVerticals, &row.lowerVerticals};
    for (const KeisenCellSource& source : records.cells) cells.push_back(BuildCell(source, line, against, look.charColour));
    // Carried cells take precedence: they are set when the row above had no cells, and hold the
    // segments still waiting from further up.
    KeisenCells& previousPending = previous.pendingCells.empty() ? previous.cells : previous.pendingCells;
    // The shading goes under everything the row and the rows held before it draw.
    FillRowCells(cells, KeisenRowAbove{&previous.cells, &previous.lowerHorizontals}, line, painter);

    if (!row.upperHorizontals.empty()) {
        // Both cursors are set once per pass and shared by all its cells, so they must not be
        // reset inside the loop.
        size_t neighbour = 0;
        size_t own = 0;
        for (KeisenCell& cell : previous.cells) {
            LowerEdgeWalk(cell, line, previous.lowerHorizontals, neighbour, row.upperHorizontals, own, painter);
        }
    }
    {
        size_t neighbour = 0;
        size_t own = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            KeisenCell& cell = cells[i];
            if (i < previousPending.size()) {
                KeisenCell& paired = previousPending[i];
                // Cells are paired by index, and pending segments pass down only between equal
                // brushes. Those of a cell with another style or colour stay behind and are drawn
                // by DrawPending below.
                if (paired.brushStyle == cell.brushStyle && paired.brushColour == cell.brushColour) {
                    cell.pending = std::move(paired.pending);
                }
            }
            if (!previous.upperHorizontals.empty()) {
                UpperEdgeWalk(cell, line, previous.lowerHorizontals, neighbour, previous.upperHorizontals, own, painter);
            }
        }
    }
    // A row without cells draws no pending segments here; they are carried on to the next row
    // further down.
    if (!cells.empty()) DrawPending(previousPending, 0, painter);
    {
        size_t cursor = 0;
        for (KeisenCell& cell : cells) OuterUpperWalk(cell, line, previous.lowerHorizontals, cursor, painter);
    }
    // The row below is not known yet, so no verticals are given for that side. With a cache the
    // next DrawRow resolves this list again with its own upper verticals.
    ResolveJoints(row.lowerHorizontals, &row.lowerVerticals, nullptr, true);
    {
        size_t cursor = 0;
        for (KeisenCell& cell : cells) OuterLowerWalk(cell, line, row.lowerHorizontals, cursor, painter);
    }
    DrawPending(cells, kKeisenShadedBrush, painter);
    DrawPending(previous.cells, kKeisenShadedBrush, painter);

    // The held lines of the row above are complete now and go over the shading. Of this row only
    // the upper verticals are drawn here; its horizontals and lower verticals wait.
    DrawHorizontals(previous.upperHorizontals, line, painter);
    DrawHorizontals(previous.lowerHorizontals, line, painter);
    DrawVerticals(previous.lowerVerticals, line, painter);
    DrawVerticals(row.upperVerticals, line, painter);

    if (rowCache_ != nullptr) {
        KeisenCells carried;
        // Has to come before the assignment below, because previousPending refers into the state
        // that is replaced there.
        if (cells.empty()) carried = std::move(previousPending);
        previous = KeisenRowState{std::move(row.upperHorizontals), std::move(row.lowerHorizontals),
                                  std::move(row.lowerVerticals), std::move(cells), std::move(carried), line};
        return;
    }
    // Without a cache nothing will finish this row later, so the parts otherwise held back are
    // drawn now.
    ResolveJoints(row.lowerHorizontals, &row.lowerVerticals, nullptr);
    DrawHorizontals(row.upperHorizontals, line, painter);
    DrawHorizontals(row.lowerHorizontals, line, painter);
    DrawVerticals(row.lowerVerticals, line, painter);
    size_t cursor = 0;
    for (KeisenCell& cell : cells) OuterLowerWalk(cell, line, row.lowerHorizontals, cursor, painter);
}

}  // namespace vlk
