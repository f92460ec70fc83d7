#pragma once
// The chart's elements that have no object elsewhere: a series' point, the additional texts
// placed on the chart and their collection (the chart's LABELS), and an axis's tick labels.
//
// Point: OBJECTTYPE 520, PARENT (its series), INDEX (from 1), NUMBERFORMAT and
// CELLFORMATLINKED (its value format, value_formats.h). Once its series or point is gone its
// members raise the invalid-call error.
// Additional texts: COUNT, ITEM(n) (the default member) and ADD(text?) (a new shown text,
// "表示文字列" without one; the invalid-call error past 64). A text: TEXT and CAPTION, VISIBLE,
// LEFT and TOP (its place in thousandths of the chart, 0-1000), ORIENTATION (the direction it is
// drawn in: 1, 2, 2006, 2007 or 2008), DELETE, RELEASE (nothing kept for it), OBJECTTYPE 589;
// once gone, the invalid-call error.
// Tick labels: OBJECTTYPE 549, VISIBLE, TYPE (0-255) of the category or value axis, ORIENTATION
// (the direction they are drawn in, as an additional text's; the axis's own ORIENTATION too).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "chartserver/chart_document.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

class CChartPointObject : public kelto::CAutomationObject<CChartPointObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CChartPointObject(std::shared_ptr<ChartDocument> document, size_t series, size_t point)
        : document_(std::move(document)), series_(series), point_(point) {}

    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // value_format_members.cpp
    void GetNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void Check() const;
    std::shared_ptr<ChartDocument> document_;
    size_t series_;  // from 0
    size_t point_;   // from 0
};

class CAdditionalTextsObject : public kelto::CAutomationObject<CAdditionalTextsObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CAdditionalTextsObject(std::shared_ptr<ChartDocument> document) : document_(std::move(document)) {}

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
};

class CAdditionalTextObject : public kelto::CAutomationObject<CAdditionalTextObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CAdditionalTextObject(std::shared_ptr<ChartDocument> document, size_t index)
        : document_(std::move(document)), index_(index) {}

    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    size_t Checked() const;
    std::shared_ptr<ChartDocument> document_;
    size_t index_;  // from 0
};

class CAxisLabelsObject : public kelto::CAutomationObject<CAxisLabelsObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CAxisLabelsObject(std::shared_ptr<ChartDocument> document, bool categorySide)
        : document_(std::move(document)), categorySide_(categorySide) {}

    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
    bool categorySide_;
};

// The direction the tick labels of the category (or X) or the value (or Y) axis are drawn in,
// read and put (the invalid-call error for a number that is no direction).
void GetTickLabelOrientation(const ChartDocument& document, bool categorySide, kelto::CMacroValue& result);
void PutTickLabelOrientation(ChartDocument& document, bool categorySide, const kelto::CMacroArgs& args);

}  // namespace kchart
