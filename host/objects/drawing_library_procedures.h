#pragma once
// The procedures of the maker's drawing command library ("Draw") that the toolbox's drawing lists
// and buttons run by name. This host has no simple drawing: each raises the not-implemented
// error, so that a list closed on an entry or a drawing check never passes for done.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CDrawingLibraryProcedures : public kelto::CAutomationObject<CDrawingLibraryProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// SetLineStyleInfo, SetLineSizeInfo, SetArrowInfo(index, flag), ChangeBoxToLine(),
// BoxRangeCountCheck(), RangeCountCheck(), and the drawing mode's FigureStartCheck2(flag),
// FigureModeEnd(flag), ChangeFigMode(mode).
void DrawingLibraryNotBuilt(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
