#pragma once
// The procedures of the maker's drawing command library ("Draw") that the toolbox's drawing lists
// and buttons and the library's simple-drawing commands run by name.
//
// Built: the simple-drawing mode's FigureStartCheck2(flag) starts the active document's figure
// mode (Document.FIGURESTART) unless it is on, hands the document's drawing object (FIGURE) to
// the library (SETVLDRAW) and answers true; false, with nothing changed, without a document
// window or when the document has no drawing object afterwards. FigureModeEnd(flag) lets go of
// the drawing object and ends the document's figure mode (FIGUREEND). ChangeFigMode(433) puts
// the held drawing object into figure selection (edit mode 10); another mode is not built.
// RangeCountCheck() answers whether the held drawing object has figures selected. The flags ask
// nothing of this host: a start or end from an activation event is the same as any other. The
// procedures of the toolbox's drawing lists are in drawing_list_procedures.h.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/drawing_list_procedures.h"
#include "platform/com/unknown.h"

namespace khost {

class CDrawingLibraryProcedures : public kelto::CAutomationObject<CDrawingLibraryProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// The active window's document, or null.
plat::ComPtr<kelto::CDispatchPart> ActiveDocument();
// The drawing object the library holds (GETVLDRAW), or null.
plat::ComPtr<kelto::CDispatchPart> HeldDrawingObject();

void FigureStartCheck2(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigureModeEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeFigMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RangeCountCheck(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
