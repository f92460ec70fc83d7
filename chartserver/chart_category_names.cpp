// The categories' labels as one array.
#include <string>
#include <vector>

#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_source_names.h"
#include "chartserver/chart_values.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

// The label an element gives: its text; an element that has none (an object, an array) "".
std::u16string CategoryLabelOf(const kelto::CMacroValue& element) {
    const kelto::CMacroValue& value = kelto::Dereferenced(element);
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kObject || type == kelto::macro_type::kArray ||
        type == kelto::macro_type::kFixedArray || type == kelto::macro_type::kUnknown) {
        return {};
    }
    kelto::CMacroString text;
    value.ToString(text);
    if (text.GetLength() > plat::chart::kMaxTextUnits) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return std::u16string(text.View());
}

}  // namespace

void CCategoriesObject::GetNames(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    const std::vector<std::u16string>& labels = document_->Model().categories;
    for (size_t i = 0; i < labels.size(); ++i) SetResultText(array.Slot(static_cast<int32_t>(i + 1)), labels[i]);
}

// An array gives one label per element in key order; one value a single label. More labels
// than a chart holds is the invalid-call error, and nothing changes.
void CCategoriesObject::PutNames(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    std::vector<std::u16string> labels;
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kArray || type == kelto::macro_type::kFixedArray) {
        const kelto::MacroArray* array = value.GetArray();
        if (array != nullptr) {
            if (array->Count() > plat::chart::kMaxCategories) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
            labels.reserve(array->Count());
            array->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
                labels.push_back(CategoryLabelOf(element));
            });
        }
    } else {
        labels.push_back(CategoryLabelOf(value));
    }
    std::vector<std::u16string> sources = SourcesOfTexts(labels, document_->Model().categorySources);
    document_->Edit([&](plat::chart::ChartModel& model) {
        model.categories = std::move(labels);
        model.categorySources = std::move(sources);
    });
}


}  // namespace kchart
