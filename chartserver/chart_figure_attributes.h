#pragma once
// The attributes the chart drawing object gives the figures drawn in figure mode, and their
// automation objects: ARROWSTYLE and EDITSETUP here, the line and fill (BORDER, INTERIOR with
// its PATTERN and GRADATION) those of element_look_objects.h over FigureLook. Every object of one
// figure session shares one set. A head length that is not finite or negative is the
// invalid-call error.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "chartserver/chart_document.h"
#include "chartserver/element_look_objects.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

struct FigureStyle : plat::chart::ElementLook {
    struct {
        double headLength = 3.0;
        int32_t headSide = 0, headStyle = 0, headAngle1 = 30, headAngle2 = 90, arrowSide = 0;
    } arrow;
    struct {
        int32_t roundCorners = 0, circleShape = 1, ellipseShape = 1, selectMethod = 2;
    } editSetup;
};

// One figure mode of a chart: its document, the drawing object's attributes, the edit mode and
// the figures selected (indexes into the model's figures). Ended when figure mode ends.
struct ChartFigureSession {
    explicit ChartFigureSession(std::shared_ptr<ChartDocument> chart) : document(std::move(chart)) {}
    std::shared_ptr<ChartDocument> document;
    FigureStyle style;
    int32_t editMode = 0;
    std::vector<size_t> selected;
    bool ended = false;
};

// The line and fill of the figure session's attributes.
std::shared_ptr<LookSlot> FigureLook(std::shared_ptr<ChartFigureSession> session);

class FigureStyleAccess {
public:
    explicit FigureStyleAccess(std::shared_ptr<ChartFigureSession> session) : session_(std::move(session)) {}

protected:
    FigureStyle& Style() { return session_->style; }
    const std::shared_ptr<ChartFigureSession>& Session() const { return session_; }
    static int32_t LongPut(kelto::CMacroArgs& args);
    static double LengthPut(kelto::CMacroArgs& args);

private:
    std::shared_ptr<ChartFigureSession> session_;
};

class CChartArrowStyleObject : public kelto::CAutomationObject<CChartArrowStyleObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetHeadLength(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(Style().arrow.headLength); }
    void PutHeadLength(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().arrow.headLength = LengthPut(args); }
    void GetHeadSide(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().arrow.headSide); }
    void PutHeadSide(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().arrow.headSide = LongPut(args); }
    void GetHeadStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().arrow.headStyle); }
    void PutHeadStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().arrow.headStyle = LongPut(args); }
    void GetHeadAngle1(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().arrow.headAngle1); }
    void PutHeadAngle1(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().arrow.headAngle1 = LongPut(args); }
    void GetHeadAngle2(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().arrow.headAngle2); }
    void PutHeadAngle2(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().arrow.headAngle2 = LongPut(args); }
    void GetArrowSide(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().arrow.arrowSide); }
    void PutArrowSide(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().arrow.arrowSide = LongPut(args); }
};

class CChartEditSetupObject : public kelto::CAutomationObject<CChartEditSetupObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetRoundCorners(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().editSetup.roundCorners); }
    void PutRoundCorners(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().editSetup.roundCorners = LongPut(args); }
    void GetCircleShape(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().editSetup.circleShape); }
    void PutCircleShape(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().editSetup.circleShape = LongPut(args); }
    void GetEllipseShape(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().editSetup.ellipseShape); }
    void PutEllipseShape(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().editSetup.ellipseShape = LongPut(args); }
    void GetSelectMethod(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().editSetup.selectMethod); }
    void PutSelectMethod(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().editSetup.selectMethod = LongPut(args); }
};

}  // namespace kchart
