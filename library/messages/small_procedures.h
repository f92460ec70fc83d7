#pragma once
// Small procedures that share the message module: a colour as "R<r>G<g>B<b>", the post-card
// printing event, and the OK and cancel of the chart number-format dialogs.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// "R", "G", "B" with the low three bytes of a colour in decimal (red first); the high byte is
// not looked at.
std::u16string ColorRefToRgbText(int32_t color);

// CONVERTCOLORREFTORGB(colour).
void ConvertColorRefToRgbProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ONXVLPOSTCARDPRINTED(answer by reference): the document's post-card layout status 17-31
// asks the host's "Event_xvlPostCardPrinted" (answer True unless it says otherwise); any other
// status answers False.
void OnPostCardPrintedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_DLGOK(), TVL_DLGCANCEL(): the host's "DialogOK" and "DialogCancel".
void TvlDialogOkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TvlDialogCancelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
