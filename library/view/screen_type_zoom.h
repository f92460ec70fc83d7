#pragma once
// The screen type of the document window (1 draft, 2 print image, 3 print view) and the zoom of
// a view, each recorded while a macro is recorded.
//
// CHANGESCREENTYPE(type, unused): the type set on "Panes" (the figure mode left and entered
// again around it), the footnote area opened when the draft view is entered from a footnote,
// the selection recomputed, the toolbox told. CHANGESCREENMAGNIFICATION(command name, type,
// zoom kind): the print view's scroll bars fitted to the kind, the kind set on the type's setup
// object (only when it changes), the zoom recorded. EXECUTEIMAGEZOOMSET(dialog data): the
// percentage (item 1) on the current view. EXECUTEMULTIPAGESET(dialog data): item 1 the pages
// side by side, item 2 the pages fitted to the window when 1.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The print view's scroll bars shown for the zoom kinds that fit pages (1-7, 9, 100-108) and
// hidden for the others; nothing for the other screen types.
void AdjustPrintViewScrollBars(int32_t screenType, int32_t zoomSpecial);
void SwitchScreenType(int32_t screenType);

void SwitchScreenTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeScreenMagnificationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteImageZoomSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteMultiPageSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
