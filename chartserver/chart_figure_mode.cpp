#include "chartserver/chart_figure_drawing_object.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_values.h"

namespace kchart {

void CChartObject::GetFigureExist(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(figureSession_ ? 1 : 0); }

void CChartObject::FigureStart(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (figureSession_) return;
    figureSession_ = std::make_shared<ChartFigureSession>(document_);
    figure_ = kelto::AdoptDispatch(new CChartDrawingObject(figureSession_));
}

void CChartObject::FigureEnd(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (!figureSession_) return;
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

}  // namespace kchart
