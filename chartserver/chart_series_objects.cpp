/*
 * Answers the automation calls on a chart's groups, series and categories by reading and editing
 * the shared chart document. A group or collection keeps just a group number and a series object
 * just an index, so calls look the model up afresh and see edits made through other objects.
 * Positions from a macro count from 1 within a group and are turned into places in the model's
 * single series list, which holds both groups. Arguments are converted and checked first, and
 * changes then go through the document's Edit.
 */
#include "chartserver/chart_series_objects.h"

#include <algorithm>
#include <cstddef>

#include "chartserver/chart_source_names.h"
#include "chartserver/chart_element_types.h"
#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

using plat::chart::ChartModel;
using plat::chart::ValueKind;

// The value kind of a value index argument (Y when not given); the invalid-call error for an
// unknown one.
ValueKind KindOfIndex(const kelto::CMacroArgs& args, uint32_t at, bool given) {
    if (!given) return ValueKind::kY;
    const std::optional<ValueKind> kind = ValueKindOfIndex(kelto::Dereferenced(*args.GetItem(at)).ToLong());
    if (!kind) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return *kind;
}

// A 1-based position argument as an index below `count`; the invalid-call error otherwise.
size_t PositionBelow(const kelto::CMacroValue& value, size_t count) {
    const int32_t position = kelto::Dereferenced(value).ToLong();
    // The test for less than 1 comes first, so the cast sees only positive numbers. With a count
    // of 3, position 3 gives index 2, while 0 and 4 raise the error; with a count of 0 every
    // position does.
    if (position < 1 || static_cast<size_t>(position) > count) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return static_cast<size_t>(position - 1);
}

// The model's place of the group's series at a 1-based position; the invalid-call error past
// the group's count.
size_t GroupSeriesAt(const ChartModel& model, int32_t group, const kelto::CMacroValue& position) {
    // With series in groups 1, 2, 1 the main group's places are 0 and 2, so its position 2 is
    // model index 2.
    const std::vector<size_t> places = SeriesOfGroup(model, group);
    return places[PositionBelow(position, places.size())];
}

}  // namespace

std::optional<ValueKind> ValueKindOfIndex(int32_t index) {
    switch (index) {
        case 1: return ValueKind::kX;
        case 2:
        case 2044: return ValueKind::kY;
        case 3: return ValueKind::kZ;
        case 1092: return ValueKind::kOpen;
        case 2094: return ValueKind::kHigh;
        case 2095: return ValueKind::kLow;
        case 1093: return ValueKind::kClose;
        default: return std::nullopt;
    }
}

// Places come out in ascending model order, which is what a position in a group counts by. They
// are good only until the series list or a series' group changes.
std::vector<size_t> SeriesOfGroup(const ChartModel& model, int32_t group) {
    std::vector<size_t> places;
    for (size_t i = 0; i < model.series.size(); ++i) {
        if (model.series[i].decorations.chartGroup == group) places.push_back(i);
    }
    return places;
}

void CChartGroupObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const ChartModel& model = document_->Model();
    // Any group number other than 1 is answered with the sub group's type.
    result.SetLong(group_ == 1 ? model.type : model.parts.subGroupType);
}

void CChartGroupObject::PutType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t type = ChartTypeOf(args);
    const bool main = group_ == 1;
    // The conditional yields a reference to one of the two fields, so a single assignment serves
    // both groups.
    document_->Edit([&](ChartModel& model) { (main ? model.type : model.parts.subGroupType) = type; });
}

void CChartGroupObject::GetSeriesCollection(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (IsOmitted(args, 0)) {
        SetResultObject(result, kelto::AdoptDispatch(new CSeriesCollectionObject(document_, group_)));
        return;
    }
    // The series object gets the model index, not the position within the group, so it no longer
    // depends on the group.
    const size_t index = GroupSeriesAt(document_->Model(), group_, *args.GetItem(0));
    SetResultObject(result, kelto::AdoptDispatch(new CSeriesObject(document_, index)));
}

void CSeriesCollectionObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(SeriesOfGroup(document_->Model(), group_).size()));
}

void CSeriesCollectionObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t index = GroupSeriesAt(document_->Model(), group_, *args.GetItem(0));
    SetResultObject(result, kelto::AdoptDispatch(new CSeriesObject(document_, index)));
}

void CSeriesCollectionObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The new series goes to the end, so the size before the edit is its index afterwards. The
    // bound counts the series of both groups together.
    const size_t index = document_->Model().series.size();
    if (index >= plat::chart::kMaxSeries) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    std::u16string name = IsOmitted(args, 0) ? std::u16string() : ModelText(*args.GetItem(0));
    document_->Edit([&](ChartModel& model) {
        plat::chart::ChartSeries series;
        series.name = std::move(name);
        // The colour follows the place in the whole model: the first series of the sub group,
        // added after two main ones, gets the default colour for index 2.
        series.colour = plat::chart::DefaultSeriesColour(index);
        series.decorations.chartGroup = group_;
        model.series.push_back(std::move(series));
    });
    SetResultObject(result, kelto::AdoptDispatch(new CSeriesObject(document_, index)));
}

// Only the bounds are tested. After the first of three series is deleted, an object with index 1
// stands for the former third series, and one with index 2 raises the error.
size_t CSeriesObject::Checked() const {
    if (index_ >= document_->Model().series.size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return index_;
}

void CSeriesObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, document_->Model().series[Checked()].name);
}

void CSeriesObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    // The name put is the last argument. The count is tested first because 0 - 1u would wrap to a
    // huge index.
    std::u16string name = ModelText(*args.GetItem(args.GetCount() > 0 ? args.GetCount() - 1u : 0u));
    // A typed name is no longer the source's; the source's own text keeps it.
    const bool linked = !name.empty() && name == document_->Model().series[index].sources.name;
    document_->Edit([&](ChartModel& model) {
        if (!linked) model.series[index].sources.name.clear();
        model.series[index].name = std::move(name);
    });
}

void CSeriesObject::GetValues(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t index = Checked();
    const ValueKind kind = KindOfIndex(args, 0, !IsOmitted(args, 0));
    SetResultNumbers(result, document_->Model().series[index].Values(kind));
}

void CSeriesObject::PutValues(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    // The value put is itself an argument, so argument 0 is a value index only when there are at
    // least two; with one, it is the value and the kind is Y.
    const ValueKind kind = KindOfIndex(args, 0, args.GetCount() >= 2 && !IsOmitted(args, 0));
    std::vector<double> values = NumbersOf(*args.GetPutValue(), plat::chart::kMaxPoints);
    const plat::chart::ChartSeries& series = document_->Model().series[index];
    std::vector<std::u16string> sources;
    // An element whose text equals the source kept at its place stays linked and keeps its old
    // number. With old values 5, 7 from sources "A1", "A2", a put of "A1", 9 gives values 5, 9 and
    // sources "A1", "". This reads the old series, so it must run before the edit overwrites it.
    MergeLinkedValues(*args.GetPutValue(), series.Values(kind), series.sources.values[static_cast<size_t>(kind)], values,
                      sources);
    document_->Edit([&](ChartModel& model) {
        model.series[index].Values(kind) = std::move(values);
        model.series[index].sources.values[static_cast<size_t>(kind)] = std::move(sources);
    });
}

void CSeriesObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(document_->Model().series[Checked()].visible ? 1 : 0);
}

void CSeriesObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    const bool visible = args.GetPutValue()->ToBool();
    document_->Edit([&](ChartModel& model) { model.series[index].visible = visible; });
}

void CSeriesObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Called only for its error when the series is gone; the type number itself is the same for
    // all series.
    static_cast<void>(Checked());
    result.SetLong(kSeriesObjectType);
}

void CSeriesObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const size_t index = Checked();
    // The series after it move down by one, so objects already held for those positions now stand
    // for their successors.
    document_->Edit([&](ChartModel& model) { model.series.erase(model.series.begin() + static_cast<std::ptrdiff_t>(index)); });
}

void CCategoriesObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(document_->Model().categories.size()));
}

void CCategoriesObject::GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t index = PositionBelow(*args.GetItem(0), document_->Model().categories.size());
    SetResultText(result, document_->Model().categories[index]);
}

void CCategoriesObject::PutItem(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t count = document_->Model().categories.size();
    // One past the count is allowed so that a put can append: with 3 labels, positions 1 to 4
    // pass. At kMaxCategories the minimum stops this, and only existing labels can be replaced.
    const size_t index = PositionBelow(*args.GetItem(0), std::min(count + 1, plat::chart::kMaxCategories));
    std::u16string label = ModelText(*args.GetItem(1));
    document_->Edit([&](ChartModel& model) {
        // The list of sources can be shorter than the labels, hence the bounds test. A label equal
        // to its source keeps the link; the comparison must come before the label is moved.
        if (index < model.categorySources.size() && model.categorySources[index] != label) {
            model.categorySources[index].clear();
        }
        if (index == model.categories.size()) {
            model.categories.push_back(std::move(label));
        } else {
            model.categories[index] = std::move(label);
        }
    });
}

}  // namespace kchart
