#pragma once
// EXECUTESCREENDETAILSET(dialog data): the screen settings dialog applied to the current pane
// and, for each page the dialog holds (items 12, 28, 50), to the draft, print-image or print
// view's setup object; the selection recomputed when the view changed, the full-screen display
// last, one statement recorded (command 253) while a macro is recorded.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/view/view_objects.h"

namespace klib {

// The draft page's zoom list item as "ZoomSpecial", and the print-image and print pages'.
int32_t DraftZoomSpecialOfItem(int32_t item);
int32_t PageZoomSpecialOfItem(int32_t item);

// The statement's 54 arguments; those of a missing page and failed conditions left empty.
void MakeScreenDetailRecord(const DialogValues& values, kelto::CMacroValue& arguments);

void ExecuteScreenDetailSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
