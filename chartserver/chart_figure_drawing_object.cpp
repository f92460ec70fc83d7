/*
 * Draws figures into a chart's model and lets macros select, restyle, reorder, copy and remove
 * them. The drawing object and the range objects it hands out share one session, which holds the
 * attributes, the edit mode and the selection. Attributes are copied into a figure when it is
 * drawn or when a Set method is called, so changing them later leaves existing figures alone. The
 * selection is a list of indexes into the model's figures, so it is checked against the current
 * count before use and rebuilt or cleared when figures move or go. Changes to figures pass through
 * the document's Edit.
 */
#include "chartserver/chart_figure_drawing_object.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "chartserver/chart_figure_clipboard.h"
#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_figures.h"

namespace kchart {
namespace {

using plat::chart::ChartFigure;
using plat::chart::ChartModel;

// These bounds also guard the cast from edit mode to FigureKind in DrawFigure, so they must stay
// in step with that enum.
constexpr int32_t kFirstDrawingMode = 1;
constexpr int32_t kLastDrawingMode = 5;

// The attribute accepts any integer, so a number outside the enum is turned into kNone here
// instead of being cast.
plat::chart::ArrowSide ArrowSideOf(int32_t side) {
    if (side < 0 || side > static_cast<int32_t>(plat::chart::ArrowSide::kStart)) return plat::chart::ArrowSide::kNone;
    return static_cast<plat::chart::ArrowSide>(side);
}

bool IsLine(const ChartFigure& figure) {
    return figure.kind == plat::chart::FigureKind::kLine || figure.kind == plat::chart::FigureKind::kPolyline;
}

void GiveLine(ChartFigure& figure, const FigureStyle& style) {
    // Keeps the low 24 bits only: 0x01FF8000 becomes 0xFF8000.
    figure.lineColour = static_cast<plat::gfx::Colour>(style.border.colour) & 0xFFFFFF;
    figure.lineStyle = style.border.lineStyle;
    figure.weight = style.border.weight;
}

void GiveArrow(ChartFigure& figure, const FigureStyle& style) {
    // Shapes other than lines and polylines keep the arrow side they had.
    if (IsLine(figure)) figure.arrowSide = ArrowSideOf(style.arrow.arrowSide);
}

void GiveInterior(ChartFigure& figure, const FigureStyle& style) {
    // A line or polyline is never marked filled, whatever the interior type; the fill colour is
    // stored all the same.
    figure.filled = !IsLine(figure) && style.interior.interiorType != 0;
    figure.fillColour = static_cast<plat::gfx::Colour>(style.pattern.colour) & 0xFFFFFF;
}

// Drops the selected positions the chart's figures no longer reach; false when none is left.
bool KeepStandingSelection(ChartFigureSession& session) {
    // The figure count can shrink while the session still holds old indexes. With 3 figures, a
    // selection of {1, 4} becomes {1}.
    const size_t count = session.document->Model().figures.size();
    std::erase_if(session.selected, [count](size_t index) { return index >= count; });
    return !session.selected.empty();
}

// The selected figures changed in one edit of the chart.
void EditSelected(ChartFigureSession& session, const std::function<void(ChartFigure&)>& change) {
    // With nothing left to change, no edit is started. Past this point each index is within the
    // model's figures.
    if (!KeepStandingSelection(session)) return;
    session.document->Edit([&](ChartModel& model) {
        for (const size_t index : session.selected) change(model.figures[index]);
    });
}

int32_t FigureCoordinate(const kelto::CMacroArgs& args, uint32_t index) {
    const int32_t value = kelto::Dereferenced(*args.GetItem(index)).ToLong();
    // Both ends are allowed: 0 and kFigureSpan itself are valid coordinates.
    if (value < 0 || value > plat::chart::kFigureSpan) RaiseInvalidCall();
    return value;
}

// The selection's standing figures, one flag per figure of the chart; empty when none is left.
std::vector<bool> ChosenFigures(ChartFigureSession& session) {
    // The empty vector is the callers' sign that nothing is selected; a non-empty one has at least
    // one true flag. Flags also drop the selection's own order: {2, 0} among 3 figures gives true,
    // false, true.
    if (!KeepStandingSelection(session)) return {};
    std::vector<bool> chosen(session.document->Model().figures.size(), false);
    for (const size_t index : session.selected) chosen[index] = true;
    return chosen;
}

// The selected figures, in the chart's order, put on the clipboard; false when none is selected.
bool CopySelected(ChartFigureSession& session) {
    const std::vector<bool> chosen = ChosenFigures(session);
    if (chosen.empty()) return false;
    std::vector<ChartFigure> copied;
    const std::vector<ChartFigure>& figures = session.document->Model().figures;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (chosen[i]) copied.push_back(figures[i]);
    }
    // Raising here also keeps Cut from going on to delete figures that never reached the
    // clipboard.
    if (!PutFiguresOnClipboard(copied)) RaiseInvalidCall();
    return true;
}

}  // namespace

void CChartDrawingObject::GetRange(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartFigureRangeObject(Session())));
}

void CChartDrawingObject::GetEditMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Session()->editMode); }

void CChartDrawingObject::EnterEditMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Any number is stored; DrawFigure decides whether it is a drawing mode.
    Session()->editMode = kelto::Dereferenced(*args.GetItem(0)).ToLong();
}

void CChartDrawingObject::GetEditSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartEditSetupObject(Session())));
}

void CChartDrawingObject::GetArrowStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartArrowStyleObject(Session())));
}

void CChartDrawingObject::GetBorder(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The border object works on the session's style through the slot, not on a copy, so what a
    // macro sets there shows in the next figure drawn.
    SetResultObject(result, kelto::AdoptDispatch(new CChartBorderObject(FigureLook(Session()))));
}

void CChartDrawingObject::GetInterior(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartInteriorObject(FigureLook(Session()))));
}

void CChartDrawingObject::DrawFigure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ChartFigureSession& session = *Session();
    if (session.ended || session.editMode < kFirstDrawingMode || session.editMode > kLastDrawingMode) RaiseInvalidCall();
    if (session.document->Model().figures.size() >= plat::chart::kMaxFigures) RaiseInvalidCall();
    ChartFigure figure;
    figure.kind = static_cast<plat::chart::FigureKind>(session.editMode);
    // Braced initialisers are evaluated left to right, so a bad x1 raises before y1 is read. Each
    // kind, polyline included, starts with exactly two points.
    figure.points = {{FigureCoordinate(args, 0), FigureCoordinate(args, 1)}, {FigureCoordinate(args, 2), FigureCoordinate(args, 3)}};
    GiveLine(figure, session.style);
    GiveArrow(figure, session.style);
    GiveInterior(figure, session.style);
    session.document->Edit([&](ChartModel& model) { model.figures.push_back(figure); });
}

void CChartFigureRangeObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Counts only indexes that still reach a figure and, unlike the editing methods, leaves stale
    // ones in the selection.
    const size_t count = Session()->document->Model().figures.size();
    result.SetLong(static_cast<int32_t>(
        std::count_if(Session()->selected.begin(), Session()->selected.end(), [count](size_t index) { return index < count; })));
}

void CChartFigureRangeObject::ClearSelect(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Session()->selected.clear();
    result.SetLong(1);
}

void CChartFigureRangeObject::SelectAll(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChartFigureSession& session = *Session();
    session.selected.clear();
    for (size_t i = 0; i < session.document->Model().figures.size(); ++i) session.selected.push_back(i);
}

void CChartFigureRangeObject::Select(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ChartFigureSession& session = *Session();
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The test for less than 1 comes first, so a negative number never reaches the unsigned cast,
    // where it would turn huge.
    if (position < 1 || static_cast<size_t>(position) > session.document->Model().figures.size()) RaiseInvalidCall();
    session.selected = {static_cast<size_t>(position - 1)};
}

void CChartFigureRangeObject::BringToFront(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChartFigureSession& session = *Session();
    const size_t count = session.document->Model().figures.size();
    const std::vector<bool> chosen = ChosenFigures(session);
    if (chosen.empty()) return;
    // Moves the chosen figures to the end of the list, with both groups keeping their inner order.
    // With five figures and 1 and 3 selected, the old indexes end up as 0, 2, 4, 1, 3.
    session.document->Edit([&](ChartModel& model) {
        std::vector<ChartFigure> behind;
        std::vector<ChartFigure> front;
        for (size_t i = 0; i < model.figures.size(); ++i) (chosen[i] ? front : behind).push_back(std::move(model.figures[i]));
        behind.insert(behind.end(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
        model.figures = std::move(behind);
    });
    // The selection follows the moved figures: in that example kept is 5 - 2 = 3, so indexes 3 and
    // 4 are selected.
    const size_t kept = count - static_cast<size_t>(std::count(chosen.begin(), chosen.end(), true));
    session.selected.clear();
    for (size_t i = kept; i < count; ++i) session.selected.push_back(i);
}

void CChartFigureRangeObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChartFigureSession& session = *Session();
    const std::vector<bool> chosen = ChosenFigures(session);
    if (chosen.empty()) return;
    session.document->Edit([&](ChartModel& model) {
        size_t i = 0;
        // The counter pairs each figure with its flag, which relies on the figures being visited
        // once each from first to last. It is captured by reference so that copies of the
        // predicate share it.
        std::erase_if(model.figures, [&](const ChartFigure&) { return chosen[i++]; });
    });
    // The figures behind the removed ones have moved down, so the old indexes would now name other
    // figures.
    session.selected.clear();
}

void CChartFigureRangeObject::Copy(kelto::CMacroArgs&, kelto::CMacroValue&) { static_cast<void>(CopySelected(*Session())); }

void CChartFigureRangeObject::Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Copying comes first: an empty selection leaves here without an undo step, and a clipboard
    // failure raises before anything is removed.
    if (!CopySelected(*Session())) return;
    Session()->document->StartUndoStep();
    Delete(args, result);
}

void CChartFigureRangeObject::SetArrowStyle(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Takes the session's attributes as they stand at the call; the argument is not read. Lines
    // and polylines are the only figures altered.
    EditSelected(*Session(), [&](ChartFigure& figure) { GiveArrow(figure, Style()); });
}

void CChartFigureRangeObject::SetBorder(kelto::CMacroArgs&, kelto::CMacroValue&) {
    EditSelected(*Session(), [&](ChartFigure& figure) { GiveLine(figure, Style()); });
}

void CChartFigureRangeObject::SetInterior(kelto::CMacroArgs&, kelto::CMacroValue&) {
    EditSelected(*Session(), [&](ChartFigure& figure) { GiveInterior(figure, Style()); });
}

}  // namespace kchart
