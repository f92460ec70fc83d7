#pragma once
// The attributes the chart drawing object gives the figures drawn in figure mode, and their
// automation objects: ARROWSTYLE, BORDER, INTERIOR with its PATTERN and GRADATION, the
// gradation's TRANSITIONCOLORS, and EDITSETUP. Every object of one figure session shares one
// set. A weight past the drawable range (0-10, NaN too), a head length that is not finite or
// negative, and a transition colour past the 99 a gradation holds are the invalid-call error.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "chartserver/chart_document.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

inline constexpr size_t kMaxTransitionColours = 99;

struct FigureStyle {
    struct {
        double headLength = 3.0;
        int32_t headSide = 0, headStyle = 0, headAngle1 = 30, headAngle2 = 90, arrowSide = 0;
    } arrow;
    struct {
        int32_t colour = 0, lineStyle = 0;
        double weight = 0.2;
    } border;
    struct {
        int32_t arcFillMode = 0, interiorType = 0, fillStyle = 0, displayFrame = 1;
    } interior;
    struct {
        int32_t colour = 0xFFFFFF, background = 0xFFFFFF, patternStyle = 0, transparent = 0;
    } pattern;
    struct {
        int32_t borderColor = 0, centerColor = 0xFFFFFF, centerX = 50, centerY = 50, gradationType = 0, slantAngle = 0;
        std::vector<std::pair<int32_t, int32_t>> transitions;  // position, colour
    } gradation;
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

class FigureStyleAccess {
public:
    explicit FigureStyleAccess(std::shared_ptr<ChartFigureSession> session) : session_(std::move(session)) {}

protected:
    FigureStyle& Style() { return session_->style; }
    const std::shared_ptr<ChartFigureSession>& Session() const { return session_; }
    static int32_t LongPut(kelto::CMacroArgs& args);
    static double WeightPut(kelto::CMacroArgs& args);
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

class CChartBorderObject : public kelto::CAutomationObject<CChartBorderObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().border.colour); }
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().border.colour = LongPut(args); }
    void GetLineStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().border.lineStyle); }
    void PutLineStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().border.lineStyle = LongPut(args); }
    void GetWeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(Style().border.weight); }
    void PutWeight(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().border.weight = WeightPut(args); }
};

class CChartInteriorObject : public kelto::CAutomationObject<CChartInteriorObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetArcFillMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().interior.arcFillMode); }
    void PutArcFillMode(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().interior.arcFillMode = LongPut(args); }
    void GetInteriorType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().interior.interiorType); }
    void PutInteriorType(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().interior.interiorType = LongPut(args); }
    void GetFillStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().interior.fillStyle); }
    void PutFillStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().interior.fillStyle = LongPut(args); }
    void GetDisplayFrame(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().interior.displayFrame); }
    void PutDisplayFrame(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().interior.displayFrame = LongPut(args); }
    void GetPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetGradation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CChartPatternObject : public kelto::CAutomationObject<CChartPatternObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().pattern.colour); }
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().pattern.colour = LongPut(args); }
    void GetBackgroundColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().pattern.background); }
    void PutBackgroundColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().pattern.background = LongPut(args); }
    void GetPatternStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().pattern.patternStyle); }
    void PutPatternStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().pattern.patternStyle = LongPut(args); }
    void GetTransparent(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().pattern.transparent); }
    void PutTransparent(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().pattern.transparent = LongPut(args); }
};

class CChartGradationObject : public kelto::CAutomationObject<CChartGradationObject>, private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetBorderColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().gradation.borderColor); }
    void PutBorderColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().gradation.borderColor = LongPut(args); }
    void GetCenterColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().gradation.centerColor); }
    void PutCenterColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().gradation.centerColor = LongPut(args); }
    void GetCenterX(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().gradation.centerX); }
    void PutCenterX(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().gradation.centerX = LongPut(args); }
    void GetCenterY(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().gradation.centerY); }
    void PutCenterY(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().gradation.centerY = LongPut(args); }
    void GetGradationType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().gradation.gradationType); }
    void PutGradationType(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().gradation.gradationType = LongPut(args); }
    void GetSlantAngle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Style().gradation.slantAngle); }
    void PutSlantAngle(kelto::CMacroArgs& args, kelto::CMacroValue&) { Style().gradation.slantAngle = LongPut(args); }
    void GetTransitionColors(kelto::CMacroArgs& args, kelto::CMacroValue& result);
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

// COUNT, ITEM(n) (the default member: a colour with COLOR and POSITION), ADD(position, colour)
// and DELETE(n); a position past the count is the invalid-call error.
class CChartTransitionColorsObject : public kelto::CAutomationObject<CChartTransitionColorsObject>,
                                     private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using FigureStyleAccess::FigureStyleAccess;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CChartTransitionColorObject : public kelto::CAutomationObject<CChartTransitionColorObject>,
                                    private FigureStyleAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    CChartTransitionColorObject(std::shared_ptr<ChartFigureSession> session, size_t index)
        : FigureStyleAccess(std::move(session)), index_(index) {}

    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::pair<int32_t, int32_t>& Entry();
    size_t index_;
};

}  // namespace kchart
