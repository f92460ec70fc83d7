#pragma once
// The chart's group, its series collection, a series and the categories. A series object
// stands for the series at its position (from 1); once there is none there its members raise
// the invalid-call error.
//
// A series' VALUES(index) by value index: 1 X, 2 Y, 3 Z, 2044 the single values (Y), 1092,
// 2094, 2095, 1093 open, high, low and close; without an index the single values. Any other
// index, or more values than a series holds, is the invalid-call error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chartserver/chart_document.h"
#include "chartserver/series_decorations.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

// The series of a group (1 the main group, 2 the sub group), by their places in the model.
std::vector<size_t> SeriesOfGroup(const plat::chart::ChartModel& model, int32_t group);

// The value kind of a value index: 1 X, 2 or 2044 Y, 3 Z, 1092, 2094, 2095, 1093 open, high, low,
// close; none for another.
std::optional<plat::chart::ValueKind> ValueKindOfIndex(int32_t index);

// The main group (1) or the sub group (2, there while a series is in it). TYPE (the main
// group's is the chart's; the sub group's its own) and SERIESCOLLECTION (with a position: the
// series there, as the collection's ITEM gives it).
class CChartGroupObject : public kelto::CAutomationObject<CChartGroupObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CChartGroupObject(std::shared_ptr<ChartDocument> document, int32_t group = 1)
        : document_(std::move(document)), group_(group) {}

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSeriesCollection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_look_members.cpp: the depth look of a flat chart, the depth (0-2000 per cent), the
    // plot painted under the axes, values shown as percentages, and the box chart's median
    // type and box style (0-255).
    void GetDisplay2DTo3D(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplay2DTo3D(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDepthPercent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDepthPercent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPaintUnderPlot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPaintUnderPlot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPercentage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPercentage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMedianType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMedianType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBoxStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBoxStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
    int32_t group_;
};

// A group's series: COUNT, ITEM(n) (the default member; the invalid-call error past the count)
// and ADD(name?) (a new series of the group with no values at the end of the model; the
// invalid-call error past the bound).
class CSeriesCollectionObject : public kelto::CAutomationObject<CSeriesCollectionObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CSeriesCollectionObject(std::shared_ptr<ChartDocument> document, int32_t group = 1)
        : document_(std::move(document)), group_(group) {}

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
    int32_t group_;
};

// NAME, VALUES, VISIBLE, PLOTORDER (its place in the drawing order, from 1; a put moves it
// there, the others keeping their order; the series keeps its position in the collection),
// GETSOURCENAME(what?, selector?) ("": the name and values are typed) and DELETE. Its parts (series_decorations.h):
// DATALABELS(kind) and ADDDATALABELS(kind) (kinds 2042-2045, 2056, 2057), ERRORBARS(1?) and
// ADDERRORBARS(1?), DROPLINES(kind), ADDDROPLINES(kind), THROWNSPOTS(kind) and
// ADDTHROWNSPOTS(kind) (line kinds 1-6), TERMTRENDLINE(1 or 2) and ADDTERMTRENDLINE(1 or 2),
// INTERIOR; a part that is not there is the empty value, an Add of one that is gives it as it
// is. CHARTGROUP: its group's number, 1 or 2 (a put moves it to that group); PARENT: its group.
// AXISGROUP: 1 or 2. Other numbers are the invalid-call error. OBJECTTYPE: 518.
// NUMBERFORMAT, CELLFORMATLINKED: its value format (value_formats.h).
class CSeriesObject : public kelto::CAutomationObject<CSeriesObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CSeriesObject(std::shared_ptr<ChartDocument> document, size_t index) : document_(std::move(document)), index_(index) {}

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetValues(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValues(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPlotOrder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPlotOrder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSourceName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // series_decoration_members.cpp
    void GetDataLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddDataLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetErrorBars(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddErrorBars(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDropLines(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddDropLines(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetThrownSpots(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddThrownSpots(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void TermTrendLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddTermTrendLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterior(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);  // chart_element_looks.cpp
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetChartGroup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChartGroup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAxisGroup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAxisGroup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // value_format_members.cpp
    void GetNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The position in the model's series, checked.
    size_t Checked() const;
    SeriesPlace Place() const { return SeriesPlace(document_, index_); }

    std::shared_ptr<ChartDocument> document_;
    size_t index_;  // from 0
};

// COUNT and ITEM(n): the category labels; a put of ITEM one past the count adds a category.
// NAMES: all labels as an array keyed from 1; a put replaces them (chart_category_names.cpp).
// GETSOURCENAME ("": the labels are typed).
class CCategoriesObject : public kelto::CAutomationObject<CCategoriesObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CCategoriesObject(std::shared_ptr<ChartDocument> document) : document_(std::move(document)) {}

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNames(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNames(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSourceName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
};

}  // namespace kchart
