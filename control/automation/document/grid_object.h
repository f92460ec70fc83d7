#pragma once
// The grid object (IGrid) of a pane's image setup: the layout grid of the pane's view settings
// (one grid for every screen type of the pane), read from and written into the settings'
// grid block (tile_view_link.h). The image setup makes it on the first read of its Grid, keeps
// it for its life and tells it when it goes (Parent answers nothing from then on). Once the
// control or the tile is gone the object answers nothing.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/pane_setup_members.h"
#include "control/automation/document/pane_setup_object.h"

namespace vlk {

class CTileChild;
class CVireonControl;

// The grid's plain members, one line each: X(property, read, write) (pane_setup_members.h).
// IsAdjustMargin: whether the grid keeps to the margins (its origin the text body's corner).
#define VLK_GRID_NUMBERS(X)                                                    \
    X(Pattern, OneAbove(s.Grid().pattern), s.Grid().pattern = OneBelow(value)) \
    X(Color, s.Grid().color, s.Grid().color = ColourValue(value))              \
    X(Unit, OneAbove(s.Grid().unit), s.Grid().unit = OneBelow(value))          \
    X(LCVInterval, s.Grid().lcVInterval, s.Grid().lcVInterval = value)         \
    X(LCHInterval, s.Grid().lcHInterval, s.Grid().lcHInterval = value)         \
    X(VSnapDivide, s.Grid().vSnapDivide, s.Grid().vSnapDivide = value)         \
    X(HSnapDivide, s.Grid().hSnapDivide, s.Grid().hSnapDivide = value)         \
    X(LCVSnapDivide, s.Grid().lcVSnapDivide, s.Grid().lcVSnapDivide = value)   \
    X(LCHSnapDivide, s.Grid().lcHSnapDivide, s.Grid().lcHSnapDivide = value)   \
    X(SnapMode, s.Grid().snapMode != 0 ? 1 : 2, s.Grid().snapMode = value == 1 ? 1 : 0)
#define VLK_GRID_SWITCHES(X) X(IsAdjustMargin, s.Grid().isAdjustMargin != 0, s.Grid().isAdjustMargin = on)

class CGrid final : public CPaneSetupObject<CGrid> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from grid_object.members

    // `imageSetup` (not owned) answers Parent; `tile` is the pane's tile.
    CGrid(CVireonControl& control, kelto::CDispatchPart* imageSetup, CTileChild* tile)
        : CPaneSetupObject(control, imageSetup, tile) {}

    // Millimetres; put keeps whole hundredths, truncated toward zero.
    void GetVInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    VLK_GRID_NUMBERS(VLK_DECLARE_SETUP_PROPERTY)
    VLK_GRID_SWITCHES(VLK_DECLARE_SETUP_PROPERTY)

private:
    void GetInterval(int32_t CGridSettings::*interval, kelto::CMacroValue& result) const;
    void PutInterval(int32_t CGridSettings::*interval, const kelto::CMacroArgs& args) const;
};

}  // namespace vlk
