/*
 * Carries out the chart object's macro members for type, undo, pasting, title, legend and data
 * text, together with the labels it hands out. Reads go straight to the document's model, and
 * changes are made inside Edit, with arguments checked and converted beforehand. Sub-objects are
 * made anew on request and share the document; a label keeps only which part it stands for and
 * looks that part up at each call.
 */
#include "chartserver/chart_object.h"

#include <optional>

#include "chartserver/chart_clipboard_text.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_table.h"

namespace kchart {
namespace {

using plat::chart::ChartModel;

}  // namespace

void CChartObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(document_->Model().type); }

void CChartObject::PutType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t type = ChartTypeOf(args);
    document_->Edit([&](ChartModel& model) { model.type = type; });
}

void CChartObject::UndoStart(kelto::CMacroArgs&, kelto::CMacroValue&) { document_->StartUndoStep(); }

void CChartObject::Undo(kelto::CMacroArgs&, kelto::CMacroValue&) { document_->Undo(); }

void CChartObject::GetUndoStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(document_->undoStatus ? 1 : 0);
}

// Held on the document, so chart objects that share it see the same setting; it is written
// directly and is not part of the model.
void CChartObject::PutUndoStatus(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    document_->undoStatus = args.GetPutValue()->ToBool();
}

void CChartObject::SetScreenUpdatingMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CUpdateLockObject(document_)));
}

void CChartObject::Paste(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Only an omitted argument leads to the clipboard. If that holds no text, the optional is
    // empty, nothing is filled and the result is false, not an error.
    const std::optional<std::u16string> table = IsOmitted(args, 0) ? ClipboardText() : ArgumentText(args, 0);
    const bool pasted = table && FillFromPasted(*table, document_->pasteLayout);
    result.SetBool(pasted ? 1 : 0);
}

void CChartObject::ExchangePlotBy(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The exchanged model is built outside the edit, so a chart that cannot be exchanged raises
    // the error with its model unchanged.
    std::optional<ChartModel> exchanged = plat::chart::Exchanged(document_->Model());
    if (!exchanged) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // Moves the new model out, so this function may run only once.
    document_->Edit([&](ChartModel& model) { model = std::move(*exchanged); });
}

void CChartObject::GetTitle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A title without text counts as absent even if it is marked visible; the result is then left
    // as it came in.
    if (document_->Model().title.text.empty()) return;
    SetResultObject(result, kelto::AdoptDispatch(new CChartLabelObject(document_, CChartLabelObject::Which::kTitle)));
}

void CChartObject::GetSubTitle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (document_->Model().subTitle.text.empty()) return;
    SetResultObject(result, kelto::AdoptDispatch(new CChartLabelObject(document_, CChartLabelObject::Which::kSubTitle)));
}

void CChartObject::AddTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = IsOmitted(args, 0) ? std::u16string(u"タイトル") : ModelText(*args.GetItem(0));
    // Replaces an existing title and makes it visible, even if it was hidden before.
    document_->Edit([&](ChartModel& model) { model.title = {text, true}; });
    SetResultObject(result, kelto::AdoptDispatch(new CChartLabelObject(document_, CChartLabelObject::Which::kTitle)));
}

void CChartObject::GetLegend(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!document_->Model().legendVisible) return;
    SetResultObject(result, kelto::AdoptDispatch(new CChartLabelObject(document_, CChartLabelObject::Which::kLegend)));
}

void CChartObject::AddLegend(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Must come before GetLegend, which gives no object while the legend is hidden.
    document_->Edit([](ChartModel& model) { model.legendVisible = true; });
    GetLegend(args, result);
}

void CChartObject::GetMainGroup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartGroupObject(document_)));
}

void CChartObject::GetCategories(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CCategoriesObject(document_)));
}

void CChartObject::GetNumberFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, document_->Model().valueAxis.numberFormat);
}

void CChartObject::PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string format = PutModelText(args);
    document_->Edit([&](ChartModel& model) { model.valueAxis.numberFormat = format; });
}

void CChartObject::GetDataText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, plat::chart::TableText(document_->Model()));
}

void CUpdateLockObject::GetLocked(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(1); }

// Gives the part inside the very model passed in, or null for the legend, which has no text. The
// pointer is good only as long as that model, so code inside an edit must ask with the edit's
// model and not keep an earlier pointer.
plat::chart::ChartText* CChartLabelObject::TextPart(ChartModel& model) const {
    switch (which_) {
        case Which::kTitle: return &model.title;
        case Which::kSubTitle: return &model.subTitle;
        case Which::kCategoryAxisTitle: return &model.categoryAxis.title;
        case Which::kValueAxisTitle: return &model.valueAxis.title;
        case Which::kCategoryUnitLabel: return &model.parts.categoryLabels.unit;
        case Which::kValueUnitLabel: return &model.parts.valueLabels.unit;
        case Which::kLegend: return nullptr;
    }
    return nullptr;
}

const plat::chart::ChartText* CChartLabelObject::TextPart(const ChartModel& model) const {
    // The cast is sound because the other overload only takes addresses and writes nothing; the
    // const return type keeps callers from writing.
    return TextPart(const_cast<ChartModel&>(model));  // the same part, read only
}

void CChartLabelObject::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartText* part = TextPart(document_->Model());
    // The legend reads as an empty text, whereas a put of its text is refused.
    SetResultText(result, part != nullptr ? part->text : u"");
}

void CChartLabelObject::PutText(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // This check is what lets the edit below use the part without a null test; a new kind of label
    // without a text part must be refused here too.
    if (which_ == Which::kLegend) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const std::u16string text = PutModelText(args);
    document_->Edit([&](ChartModel& model) { TextPart(model)->text = text; });
}

void CChartLabelObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartText* part = TextPart(document_->Model());
    // The legend's visibility is a flag of the model itself, while the other labels carry theirs
    // in their text part.
    result.SetBool((part != nullptr ? part->visible : document_->Model().legendVisible) ? 1 : 0);
}

// Hiding keeps the text, so showing the label again brings it back; Delete, by contrast, resets
// the part.
void CChartLabelObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool visible = args.GetPutValue()->ToBool();
    document_->Edit([&](ChartModel& model) {
        plat::chart::ChartText* part = TextPart(model);
        (part != nullptr ? part->visible : model.legendVisible) = visible;
    });
}

// Accepted for macros that call it, but it changes neither the label object nor the chart.
void CChartLabelObject::Release(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace kchart
