#pragma once
// The parts of a series that its members give: data labels of a kind, an error-bar set, drop
// lines or thrown spots of a line kind, a trend line and the interior. Each stands for its part
// of the series at a position (from 1) and raises the invalid-call error once the part, or the
// series, is gone. The series' own members that make and find them are in
// series_decoration_members.cpp.
//
//   labels      TYPE (the label kind), DELETE, PARENT (the series), OBJECTTYPE 529,
//               NUMBERFORMAT and CELLFORMATLINKED (the series' value format), ORIENTATION
//               (the direction of all the series' labels); the labels a press selects stand
//               for all the kinds the series shows
//   error bars  TYPE, AMOUNT, STYLE, CAPWIDTH (numbers the server keeps; AMOUNT and CAPWIDTH
//               finite), DELETE, PARENT, OBJECTTYPE 576
//   lines       TYPE (the line kind), DELETE, PARENT, OBJECTTYPE 585 (drop lines) or 586
//   trend line  PERIOD (1 to 32000), DELETE, PARENT, OBJECTTYPE 587
//   interior    COLOR (the series' colour)

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "chartserver/chart_document.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

// The series at a position of a chart, as its parts reach it.
class SeriesPlace {
public:
    SeriesPlace(std::shared_ptr<ChartDocument> document, size_t index) : document_(std::move(document)), index_(index) {}

    // The series; the invalid-call error when there is none at the position.
    const plat::chart::ChartSeries& Series() const;
    // Changes the series' decorations (checked as Series is).
    void Edit(const std::function<void(plat::chart::SeriesDecorations&)>& change) const;
    // The series object at the position, into result.
    void SetResultSeries(kelto::CMacroValue& result) const;
    const std::shared_ptr<ChartDocument>& Document() const { return document_; }
    size_t Index() const { return index_; }

private:
    std::shared_ptr<ChartDocument> document_;
    size_t index_;  // from 0
};

class CDataLabelsObject : public kelto::CAutomationObject<CDataLabelsObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    // The labels of the kinds whose bits `bits` holds; TYPE gives `kind`.
    CDataLabelsObject(SeriesPlace place, int32_t kind, uint8_t bits) : place_(std::move(place)), kind_(kind), bits_(bits) {}

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ORIENTATION: the direction the series' labels (of every kind) are drawn in: 1, 2, 2006, 2007
    // or 2008, another number the invalid-call error.
    void GetOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // value_format_members.cpp: the series' value format
    void GetNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void Check() const;
    SeriesPlace place_;
    int32_t kind_;
    uint8_t bits_;
};

class CErrorBarsObject : public kelto::CAutomationObject<CErrorBarsObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CErrorBarsObject(SeriesPlace place, size_t set) : place_(std::move(place)), set_(set) {}

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAmount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAmount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCapWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCapWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The set, present; the invalid-call error otherwise.
    const plat::chart::ErrorBarSet& Bars() const;
    void Change(const std::function<void(plat::chart::ErrorBarSet&)>& change);
    SeriesPlace place_;
    size_t set_;  // 0 the series' own, 1 those of argument 1
};

// Drop lines or thrown spots of one line kind.
class CSeriesLinesObject : public kelto::CAutomationObject<CSeriesLinesObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    enum class Which { kDropLines, kThrownSpots };
    CSeriesLinesObject(SeriesPlace place, Which which, int32_t kind) : place_(std::move(place)), which_(which), kind_(kind) {}

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The mask of the lines `which` in decorations.
    static uint8_t& MaskOf(plat::chart::SeriesDecorations& decorations, Which which);

private:
    void Check() const;
    SeriesPlace place_;
    Which which_;
    int32_t kind_;
};

class CTrendLineObject : public kelto::CAutomationObject<CTrendLineObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CTrendLineObject(SeriesPlace place, size_t line) : place_(std::move(place)), line_(line) {}

    void GetPeriod(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPeriod(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    const plat::chart::TrendLine& Line() const;
    SeriesPlace place_;
    size_t line_;  // 0 or 1
};

class CInteriorObject : public kelto::CAutomationObject<CInteriorObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CInteriorObject(SeriesPlace place) : place_(std::move(place)) {}

    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_element_looks.cpp: the fill's kind, pattern, gradation and picture (element_look.h).
    void GetInteriorType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInteriorType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetGradation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPicture(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    SeriesPlace place_;
};

}  // namespace kchart
