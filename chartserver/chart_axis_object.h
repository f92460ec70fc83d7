#pragma once
// A chart's axis (the chart's AXIS(type, group)). Charts of values over categories have the
// category axis 2028 and the value axis 2044 of group 1; scatter charts the axes 1 (X) and 2 (Y);
// pie, multi-pie and radar charts none. The category and X axes keep the category axis's title
// and number format, the value and Y axes the value axis's.
//
//   TYPE, AXISGROUP   the axis's type number and group (1)
//   TITLE             its title object; empty while the axis has no title text
//   ADDTITLE(text?)   gives the axis a shown title (the text, else "軸タイトル") and answers it
//   NUMBERFORMAT      the axis's display format
//   OBJECTTYPE        548 for the category and X axes, 546 for the value and Y axes
//   LABELS            its tick labels (chart_element_objects.h)
//   ATTACHLABEL       its unit label; empty while the axis has no unit text
//   ADDATTACHLABEL(text?)  gives the axis a shown unit label (the text, else "(単位:)")
//   CLASSTYPE, DISPLAYFURTHERCLASS  the category axis's class settings (0-255, a boolean);
//                     the value axis has none (the invalid-call error)
//   CELLFORMATLINKED  whether its numbers take their cells' format (kept for the caller)
//   ORIENTATION       the direction its tick labels are drawn in (their LABELS' ORIENTATION)

#include <cstdint>
#include <memory>

#include "chartserver/chart_document.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

inline constexpr int32_t kCategoryAxis = 2028;
inline constexpr int32_t kGroupValueAxis = 2044;
inline constexpr int32_t kXAxis = 1;
inline constexpr int32_t kYAxis = 2;

// Whether a chart of that type has the axis of that type in that group.
bool HasAxis(int32_t chartType, int32_t axisType, int32_t group);

class CChartAxisObject : public kelto::CAutomationObject<CChartAxisObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CChartAxisObject(std::shared_ptr<ChartDocument> document, int32_t type) : document_(std::move(document)), type_(type) {}

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAxisGroup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_axis_parts.cpp
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAttachLabel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddAttachLabel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetClassType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutClassType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisplayFurtherClass(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayFurtherClass(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    bool IsCategorySide() const { return type_ == kCategoryAxis || type_ == kXAxis; }

    std::shared_ptr<ChartDocument> document_;
    int32_t type_;
};

}  // namespace kchart
