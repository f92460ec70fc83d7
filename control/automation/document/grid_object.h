#pragma once
// The grid object (IGrid) of a pane's image setup: the layout grid of the pane's view settings
// (one grid for every screen type of the pane), read from and written into the settings'
// grid block (tile_view_link.h). The image setup makes it on the first read of its Grid, keeps
// it for its life and tells it when it goes (Parent answers nothing from then on). Once the
// control or the tile is gone the object answers nothing.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/tile_view_link.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CTileChild;
class CVireonControl;

// The grid's plain members, one line each: X(property, read, write), with `g` the grid block
// and `value` the put's long. Intervals in millimetres are held in hundredths.
#define VLK_GRID_NUMBERS(X)                                                 \
    X(Pattern, OneBased(g.pattern), g.pattern = ZeroBased(value))          \
    X(Color, g.color, g.color = static_cast<uint32_t>(value))              \
    X(Unit, OneBased(g.unit), g.unit = ZeroBased(value))                   \
    X(LCVInterval, g.lcVInterval, g.lcVInterval = value)                   \
    X(LCHInterval, g.lcHInterval, g.lcHInterval = value)                   \
    X(VSnapDivide, g.vSnapDivide, g.vSnapDivide = value)                   \
    X(HSnapDivide, g.hSnapDivide, g.hSnapDivide = value)                   \
    X(LCVSnapDivide, g.lcVSnapDivide, g.lcVSnapDivide = value)             \
    X(LCHSnapDivide, g.lcHSnapDivide, g.lcHSnapDivide = value)             \
    X(SnapMode, g.snapMode != 0 ? 1 : 2, g.snapMode = value == 1 ? 1 : 0)

class CGrid final : public kelto::CAutomationObject<CGrid, CLiveControlDispatchPart<CGrid>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from grid_object.members

    // `imageSetup` (not owned) answers Parent; `tile` is the pane's tile.
    CGrid(CVireonControl& control, kelto::CDispatchPart* imageSetup, CTileChild* tile)
        : live_(control), imageSetup_(imageSetup), view_(tile) {}
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The image setup going away: Parent answers nothing from then on.
    void DetachParent() { imageSetup_ = nullptr; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Millimetres; put keeps whole hundredths, truncated toward zero.
    void GetVInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the grid keeps to the margins (its origin the text body's corner).
    void GetIsAdjustMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutIsAdjustMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);

#define VLK_DECLARE_GRID_MEMBER(name, read, write)                       \
    void Get##name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void Put##name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    VLK_GRID_NUMBERS(VLK_DECLARE_GRID_MEMBER)
#undef VLK_DECLARE_GRID_MEMBER

private:
    void GetInterval(int32_t CGridSettings::*interval, kelto::CMacroValue& result) const;
    void PutInterval(int32_t CGridSettings::*interval, const kelto::CMacroArgs& args) const;

    CLiveControlRef live_;
    kelto::CDispatchPart* imageSetup_;
    CTileViewLink view_;
};

}  // namespace vlk
