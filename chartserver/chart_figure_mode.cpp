/*
 * Opens and closes the chart's figure editing session and pastes figures from the clipboard into
 * the chart's model. A start creates the shared session and one drawing object bound to it, and an
 * end drops both; a second start or an end without a session does nothing. Pasting works with or
 * without a session, but only an open one gets the new figures as its selection.
 */
#include <vector>

#include "chartserver/chart_figure_clipboard.h"
#include "chartserver/chart_figure_drawing_object.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_values.h"
#include "platform/chart/chart_figures.h"

namespace kchart {

void CChartObject::GetFigureExist(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(figureSession_ ? 1 : 0); }

void CChartObject::FigureStart(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (figureSession_) return;
    figureSession_ = std::make_shared<ChartFigureSession>(document_);
    figure_ = kelto::AdoptDispatch(new CChartDrawingObject(figureSession_));
}

void CChartObject::FigureEnd(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (!figureSession_) return;
    // The session is shared, so another holder may outlive this call: it is marked ended and
    // emptied before the chart drops its own reference.
    figureSession_->ended = true;
    figureSession_->editMode = 0;
    figureSession_->selected.clear();
    figure_ = {};
    figureSession_ = {};
}

void CChartObject::GetFigure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (figure_) SetResultObject(result, figure_);
}

void CChartObject::FigurePaste(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::vector<plat::chart::ChartFigure> pasted;
    const ClipboardFigures found = FiguresOnClipboard(pasted);
    if (found == ClipboardFigures::kBad) RaiseInvalidCall();
    // Pasted figures go at the end of the list, so the old count is the first new index: with 3
    // figures and 2 pasted, 3 and 4 become selected.
    const size_t before = document_->Model().figures.size();
    if (pasted.size() > plat::chart::kMaxFigures - before) RaiseInvalidCall();
    result.SetBool(found == ClipboardFigures::kRead ? 1 : 0);
    if (found != ClipboardFigures::kRead) return;
    document_->Edit([&](plat::chart::ChartModel& model) { model.figures.insert(model.figures.end(), pasted.begin(), pasted.end()); });
    if (!figureSession_) return;
    figureSession_->selected.clear();
    for (size_t i = before; i < before + pasted.size(); ++i) figureSession_->selected.push_back(i);
}

}  // namespace kchart
