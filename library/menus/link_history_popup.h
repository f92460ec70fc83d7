#pragma once
// The hyperlink toolbar's history button: a popup "HLinkHistory", made anew at every showing,
// of the current window's last ten links, newest first ("&1" ... "&0"), the current one checked,
// and after them the item that opens the whole history; and the procedure its items run.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// DIZEZ_TBXHLINKHISTORY(): the popup shown at the mouse.
void TbxHLinkHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_TBXHLINKBROWSEFROMHISTORY(n): 11 opens the history dialog "INetRecord"; another n goes
// to the jump to the n-th link.
void TbxHLinkBrowseFromHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
