#pragma once
// The document's default indent stops (IIndentSetup, CIndentSetup) and default tab stops
// (ITabSetup, CTabSetup), kept in the document page layout: positions either absolute (shown in
// millimetres, kept in hundredths) or relative (in whole characters), and a width of either
// kind. Each read takes a fresh copy of the page layout; each write changes a copy and installs
// it as the document's page layout in one undo step, after which the document is laid out
// again from the caret's page and redrawn. The document object makes each on first read and
// keeps it; they answer nothing once their control has gone.
//
// Reads answer nothing when the stops are not of the kind asked (AbsIndentPosition of relative
// stops, say) or there is no document; a position list stops at its first unset position and
// holds at most 32. A position put takes an array (more than 32 elements: the first 32; an
// empty array: none); a missing, empty or non-array value changes nothing.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;
struct CDocPageLayout;

// The page-layout fields of one kind of stops.
struct DefaultStopFields {
    uint8_t* positionMode;  // 1 absolute, 0 relative
    uint8_t* count;
    int32_t* positions;     // 32
    uint8_t* widthMode;     // 1 absolute, 0 relative
    int32_t* width;
};

// What the two setups share: the reads and writes of their fields in the page layout.
class CDefaultStops {
public:
    using FieldsOf = DefaultStopFields (*)(CDocPageLayout& layout);

    CDefaultStops(CVireonControl& control, FieldsOf fields, bool redrawAfterPut)
        : live_(control), fields_(fields), redrawAfterPut_(redrawAfterPut) {}

    bool IsLive() const { return live_.IsLive(); }
    void SetDocumentParent(kelto::CMacroValue& result) const;
    void GetPositions(kelto::CMacroValue& result, bool absolute) const;
    void PutPositions(kelto::CMacroArgs& args, bool absolute);
    void GetWidth(kelto::CMacroValue& result, bool absolute) const;
    void PutWidth(const kelto::CMacroArgs& args, bool absolute);

private:
    // Installs the layout as the document's and lays the document out again; false when the
    // style sheet refused it.
    bool Install(const CDocPageLayout& layout);
    void RedrawView();

    CLiveControlRef live_;
    FieldsOf fields_;
    bool redrawAfterPut_;
};

class CIndentSetup final : public kelto::CAutomationObject<CIndentSetup, CLiveControlDispatchPart<CIndentSetup>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from indent_setup.members

    explicit CIndentSetup(CVireonControl& control);

    bool IsControlLive() const { return stops_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's document object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsIndentPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelIndentPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsIndentWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelIndentWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CDefaultStops stops_;
};

class CTabSetup final : public kelto::CAutomationObject<CTabSetup, CLiveControlDispatchPart<CTabSetup>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from tab_setup.members

    explicit CTabSetup(CVireonControl& control);

    bool IsControlLive() const { return stops_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsTabPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsTabPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelTabPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelTabPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsTabWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsTabWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelTabWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelTabWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CDefaultStops stops_;
};

}  // namespace vlk
