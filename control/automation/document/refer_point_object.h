#pragma once
// The reference point object (interface IReferPoint): the automation face of the document's
// reference point (edit_refer_point.h), which IDocument's ReferPoint hands out. It shares the
// point with the edit root object, so a client that keeps it after Delete keeps a working point
// of its own; once the control is gone a kept object answers Empty.

#include <cstdint>
#include <memory>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

struct CEditReferPoint;
class CVireonControl;

class CReferPointObject final
    : public kelto::CAutomationObject<CReferPointObject, CLiveControlDispatchPart<CReferPointObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from refer_point_object.members

    CReferPointObject(CVireonControl& control, std::shared_ptr<CEditReferPoint> point)
        : live_(control), point_(std::move(point)) {}
    CReferPointObject(const CReferPointObject&) = delete;
    CReferPointObject& operator=(const CReferPointObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // Whether the object answers for this point.
    bool Holds(const std::shared_ptr<CEditReferPoint>& point) const { return point_ == point; }

    // Application and Parent: always Empty.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Where the point stands now, each counted from 1: its page, its row (the line counted on its
    // page in the body text) and its column (the item of the line). Empty when the control has
    // no edit root object.
    void GetPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The document lets its reference point go: True when it had one.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The level + 1 of the numbering a numbering reference point names, or what was put.
    void GetNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLiveControlRef live_;
    std::shared_ptr<CEditReferPoint> point_;
};

}  // namespace vlk
