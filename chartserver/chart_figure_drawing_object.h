#pragma once
// The chart drawing object (the chart's FIGURE in figure mode) and its selection.
//
//   RANGE                      the selected figures
//   GETEDITMODE, ENTEREDITMODE(mode)  the edit mode (0 none; 1-5 draw a line, rectangle,
//                              circle, ellipse, polyline; 7 and 10 pick figures)
//   EDITSETUP, ARROWSTYLE, BORDER, INTERIOR  the attributes new figures take
//   DRAWFIGURE(x1, y1, x2, y2) what a drag of the mouse does in a drawing edit mode: a figure of
//                              that mode between the points (figure space, 0-10000 each way)
//                              with the attributes; the invalid-call error outside a drawing
//                              mode, after figure mode, for a point outside or past 512 figures
//
// The selection: COUNT, CLEARSELECT (1), SELECTALL (what a drag round every figure does),
// SELECT(n) (what a click on figure n, from 1, does; the invalid-call error past the figures),
// BRINGTOFRONT, DELETE, and SETARROWSTYLE, SETBORDER, SETINTERIOR(attribute object), which give
// the selected figures the drawing object's attributes of that kind; COPY puts the selected
// figures, in their order, on the clipboard (chart_figure_clipboard.h) and CUT also removes them,
// as one undo step of the chart. Nothing selected: both do nothing; the clipboard held open
// elsewhere: the invalid-call error, nothing changed.

#include <memory>

#include "chartserver/chart_figure_attributes.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

class CChartDrawingObject : public kelto::CAutomationObject<CChartDrawingObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEditMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void EnterEditMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEditSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetArrowStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterior(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DrawFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CChartFigureRangeObject : public kelto::CAutomationObject<CChartFigureRangeObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ClearSelect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SelectAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Select(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void BringToFront(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetArrowStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetInterior(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Copy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace kchart
