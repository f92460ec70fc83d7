// The chart's READFROM and its view members (ZOOM, INTERACTIVE, DISPLAYMODE).
#include "chartserver/chart_object.h"

#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"

namespace kchart {

// Replaces this chart's whole model with that of another chart. The view settings sit in the
// document beside the model, so zoom, interactive and display mode stay as they are.
void CChartObject::ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CChartObject& source = ObjectArgument<CChartObject>(*args.GetItem(0));
    // Two chart objects can share one document; copying it onto itself would be an edit without
    // effect.
    if (source.Document() == document_) return;
    const plat::chart::ChartModel copy = source.Document()->Model();
    document_->Edit([&](plat::chart::ChartModel& model) { model = copy; });
}

void CChartObject::GetZoom(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(document_->view.zoom); }

// View puts write to the document directly, while model changes go through Edit.
void CChartObject::PutZoom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double zoom = args.GetPutValue()->ToDouble();
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(zoom >= kMinChartZoom && zoom <= kMaxChartZoom)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    document_->view.zoom = zoom;
}

void CChartObject::GetInteractive(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(document_->view.interactive ? 1 : 0);
}

void CChartObject::PutInteractive(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    document_->view.interactive = args.GetPutValue()->ToBool();
}

void CChartObject::GetDisplayMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(document_->view.displayMode);
}

void CChartObject::PutDisplayMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t mode = args.GetPutValue()->ToLong();
    // Checked before the assignment, so a refused mode leaves the old one in force.
    if (mode < 0 || mode > kMaxChartDisplayMode) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    document_->view.displayMode = mode;
}

}  // namespace kchart
