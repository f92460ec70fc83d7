#pragma once
// The named procedures of the host's hyperlink commands and dialogs over the hyperlink history:
// moving forward and back, the history and entered-address lists, the current place, address
// completion, and the hyperlink address handed to the open command.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// DIZEZ_HLINKJUMP (string, string, bool?), DIZEZ_HLINKJUMPFROMHISTORY (long): nothing, false.
void HLinkJumpProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_HLINKFORWARD, DIZEZ_HLINKBACK: empty when the place lies in the document shown (the
// cursor moves there), else whether the move was made.
void HLinkForwardProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HLinkBackProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_HLINKGETLIST_INPUTURL (out): the entered addresses, 1-based.
void HLinkInputUrlListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_HLINKGETLIST_HISTORY (out): rows newest first of "path" or "path#mark", title and list
// position; empty unless the current document is its context's current place.
void HLinkHistoryListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_HLINKDELETEBROWSECONTEXT (context): true also for a context that is not there.
void HLinkDeleteBrowseContextProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_HLINKISCURRENT (context, path?, second?, title?): false for context 0 without asking.
void HLinkIsCurrentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_HLINKGETCURRENTDATA (out path?, out mark?, out title?).
void HLinkCurrentDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_HLINKREGISTINPUTURL (address), DIZEZ_HLINKASSISTINPUTURL (text, out completion),
// DIZEZ_HLINKGETCURRENTPOS (context).
void HLinkRegistInputUrlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HLinkAssistInputUrlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HLinkCurrentPosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// HYPERLINKOPENEVENT (a, b): refused while the open command is greyed, else the address set
// and the hyperlink open command run (it reads the address back).
void HyperlinkOpenEventProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// HYPERSETADDR (a, b); HYPERGETADDR: a copy of the two-element array, empty before any set.
void HyperSetAddrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HyperGetAddrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Back to the state as loaded (the library object's end).
void ClearHyperlinkAddress();

}  // namespace klib
