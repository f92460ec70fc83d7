#pragma once
// The automation objects of a line and fill (plat::chart::ElementLook): BORDER (COLOR,
// LINESTYLE, WEIGHT), INTERIOR (ARCFILLMODE, INTERIORTYPE, FILLSTYLE, DISPLAYFRAME, PATTERN,
// GRADATION), PATTERN (COLOR, BACKGROUNDCOLOR, PATTERNSTYLE, TRANSPARENT), GRADATION
// (BORDERCOLOR, CENTERCOLOR, CENTERX, CENTERY, GRADATIONTYPE, SLANTANGLE, TRANSITIONCOLORS) and
// the transition colours, and a picture fill. The same objects serve the attributes new figures take and the chart's
// elements: a LookSlot says where the look lives. A weight past the drawable range (0-10, NaN
// too) and a transition colour past the 99 a gradation holds are the invalid-call error.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/chart/element_look.h"

namespace kchart {

// Where one look lives. Look() and Change() raise the invalid-call error once its element is
// gone; a change of a chart element is one edit of the chart (undone as one step).
class LookSlot {
public:
    virtual ~LookSlot() = default;
    virtual const plat::chart::ElementLook& Look() const = 0;
    virtual void Change(const std::function<void(plat::chart::ElementLook&)>& change) = 0;
};

class LookAccess {
public:
    explicit LookAccess(std::shared_ptr<LookSlot> slot) : slot_(std::move(slot)) {}

protected:
    const plat::chart::ElementLook& Look() const { return slot_->Look(); }
    const std::shared_ptr<LookSlot>& Slot() const { return slot_; }
    // The put value as a long, a weight, and that value written by `write`.
    static int32_t LongPut(kelto::CMacroArgs& args);
    static double WeightPut(kelto::CMacroArgs& args);
    template <typename Write>
    void PutLong(kelto::CMacroArgs& args, Write write) {
        const int32_t value = LongPut(args);
        slot_->Change([&](plat::chart::ElementLook& look) { write(look) = value; });
    }

private:
    std::shared_ptr<LookSlot> slot_;
};

#define KCHART_LOOK_LONG(Name, field)                                                                                   \
    void Get##Name(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Look().field); }                 \
    void Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) {                                                    \
        PutLong(args, [](plat::chart::ElementLook& look) -> int32_t& { return look.field; });                        \
    }

class CChartBorderObject : public kelto::CAutomationObject<CChartBorderObject>, private LookAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using LookAccess::LookAccess;

    KCHART_LOOK_LONG(Color, border.colour)
    KCHART_LOOK_LONG(LineStyle, border.lineStyle)
    void GetWeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(Look().border.weight); }
    void PutWeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CChartInteriorObject : public kelto::CAutomationObject<CChartInteriorObject>, private LookAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using LookAccess::LookAccess;

    KCHART_LOOK_LONG(ArcFillMode, interior.arcFillMode)
    KCHART_LOOK_LONG(InteriorType, interior.interiorType)
    KCHART_LOOK_LONG(FillStyle, interior.fillStyle)
    KCHART_LOOK_LONG(DisplayFrame, interior.displayFrame)
    void GetPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetGradation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CChartPatternObject : public kelto::CAutomationObject<CChartPatternObject>, private LookAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using LookAccess::LookAccess;

    KCHART_LOOK_LONG(Color, pattern.colour)
    KCHART_LOOK_LONG(BackgroundColor, pattern.background)
    KCHART_LOOK_LONG(PatternStyle, pattern.patternStyle)
    KCHART_LOOK_LONG(Transparent, pattern.transparent)
};

class CChartGradationObject : public kelto::CAutomationObject<CChartGradationObject>, private LookAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using LookAccess::LookAccess;

    KCHART_LOOK_LONG(BorderColor, gradation.borderColor)
    KCHART_LOOK_LONG(CenterColor, gradation.centerColor)
    KCHART_LOOK_LONG(CenterX, gradation.centerX)
    KCHART_LOOK_LONG(CenterY, gradation.centerY)
    KCHART_LOOK_LONG(GradationType, gradation.gradationType)
    KCHART_LOOK_LONG(SlantAngle, gradation.slantAngle)
    void GetTransitionColors(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

// A picture fill: LOAD(table, number) names picture `number` (0 or more) of a picture table file
// (at most kMaxPictureTableUnits units); FILENAME and NUMBER give them back.
class CChartPictureObject : public kelto::CAutomationObject<CChartPictureObject>, private LookAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using LookAccess::LookAccess;

    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    KCHART_LOOK_LONG(Number, picture.number)
};

#undef KCHART_LOOK_LONG

// COUNT, ITEM(n) (the default member: a colour with COLOR and POSITION), ADD(position, colour),
// DELETE(n) and the enumerator; a position past the count is the invalid-call error.
class CChartTransitionColorsObject : public kelto::CAutomationObject<CChartTransitionColorsObject>, private LookAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    using LookAccess::LookAccess;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The colours in their order (a snapshot of colour objects).
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CChartTransitionColorObject : public kelto::CAutomationObject<CChartTransitionColorObject>, private LookAccess {
public:
    static const kelto::MemberTableDesc kMembers;
    CChartTransitionColorObject(std::shared_ptr<LookSlot> slot, size_t index) : LookAccess(std::move(slot)), index_(index) {}

    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The entry's colour (second) or position (first), checked against the count.
    const std::pair<int32_t, int32_t>& Entry() const;
    void PutEntry(kelto::CMacroArgs& args, bool colour);
    size_t index_;
};

}  // namespace kchart
