// The element members of the title, subtitle, legend, axis title, unit label and plot area objects.
#include <string>
#include <string_view>

#include "chartserver/chart_element_types.h"
#include "chartserver/chart_look_objects.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_values.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

// The position a title object keeps (the title's or the subtitle's).
std::u16string* TitlePosition(plat::chart::ChartParts& parts, CChartLabelObject::Which which) {
    // Whatever is not kTitle gets the subtitle's string here, so a caller must first rule out the
    // legend, axis titles and unit labels, as PutPosition does.
    return which == CChartLabelObject::Which::kTitle ? &parts.titlePosition : &parts.subTitlePosition;
}

}  // namespace

// The titles of both axes answer 552 and both unit labels 553, so the number alone does not tell
// the category side from the value side.
void CChartLabelObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    switch (which_) {
        case Which::kTitle: return result.SetLong(kTitleObjectType);
        case Which::kSubTitle: return result.SetLong(kSubTitleObjectType);
        case Which::kLegend: return result.SetLong(kLegendObjectType);
        case Which::kCategoryAxisTitle:
        case Which::kValueAxisTitle: return result.SetLong(kAxisTitleObjectType);
        case Which::kCategoryUnitLabel:
        case Which::kValueUnitLabel: return result.SetLong(kUnitLabelObjectType);
    }
}

void CChartLabelObject::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartParts& parts = document_->Model().parts;
    const std::u16string_view none;
    // Kinds that keep no position read as empty text rather than raising, although putting a
    // position on them raises.
    SetResultText(result, which_ == Which::kTitle      ? std::u16string_view(parts.titlePosition)
                          : which_ == Which::kSubTitle ? std::u16string_view(parts.subTitlePosition)
                                                       : none);
}

void CChartLabelObject::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Refused before the value is read or an edit begun, so the model stays as it was.
    if (which_ != Which::kTitle && which_ != Which::kSubTitle) RaiseInvalidCall();
    std::u16string position = PutModelText(args);
    const Which which = which_;
    document_->Edit([&](plat::chart::ChartModel& model) { *TitlePosition(model.parts, which) = std::move(position); });
}

void CChartLabelObject::GetOrientation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartModel& model = document_->Model();
    const plat::chart::ChartText* part = TextPart(model);
    // A null part means this kind has no text element of its own in the model; the legend's
    // separate orientation field is used then.
    result.SetLong(part != nullptr ? part->orientation : model.parts.legendOrientation);
}

void CChartLabelObject::PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Read ahead of the edit, so a value that raises here never starts one.
    const int32_t orientation = PutTextOrientation(args);
    document_->Edit([&](plat::chart::ChartModel& model) {
        // Looked up again in the model the edit hands over, so the write lands in the one being
        // changed.
        plat::chart::ChartText* part = TextPart(model);
        (part != nullptr ? part->orientation : model.parts.legendOrientation) = orientation;
    });
}

void CPlotAreaObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kPlotAreaObjectType); }

}  // namespace kchart
