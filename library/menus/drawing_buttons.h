#pragma once
// The drawing toolbox's buttons: the cascade buttons of the rectangles, circles, ellipses and
// figure selection, whose small arrow opens a menu of variants and whose button starts the
// variant its icon shows; the stacking-order button; the straight, locus and continuous line
// buttons. A pressed button starts its drawing command once the simple drawing may start, and
// the buttons of its drawing group are shown pressed together. The host does not toggle these
// buttons itself: each press answers `CancelPush` True, also when the drawing failed to start.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

enum class CascadeButton { kRect, kCircle, kOval, kFigureSelect };

// The drawing command a cascade button starts for the icon it shows.
std::u16string_view CascadeCommandOfIcon(CascadeButton button, std::u16string_view icon);

// Set-up procedures (toolbox name, control): the control's hint and macros; the cascade buttons
// become switches with a cascade arrow, the line buttons switches. A control that is no object
// is left alone.
void AddRectButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddCircleButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddOvalButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddFigureSelectButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddStackingOrderButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddStraightLineButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddLocusLineButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddContinuousLineButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Press procedures (control). A greyed button only beeps; while the toolbox is customised a
// press does nothing more. A control that is no object is left alone.
void RectButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CircleButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OvalButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigureSelectButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StraightLineButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LocusLineButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ContinuousLineButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_DODRAWZORDER(control): the stacking-order menu, when drawing may start and the drawing
// library's "RangeCountCheck" allows it; no status or customise check, `CancelPush` untouched.
void StackingOrderButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
