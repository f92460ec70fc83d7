#pragma once
// The messages of the proofreading engine's and the spell-check control's failure numbers: each
// family has two tables from a number to a message code. Selector 0 looks in table 0, then in
// table 1; selector 1 in table 1 only; any other selector, or a number in neither table, gives
// code 0 (no message).

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

enum class ProofingMessageFamily { kProofreading, kSpellCheck };

// The message code of (selector, number), 0 when there is none.
int32_t ProofingMessageCode(ProofingMessageFamily family, int32_t selector, int32_t number);

// The message shown as an error (button set 1): the button that closed it; 0 after a host error
// shown as the window's last error.
int32_t ShowProofingMessage(ProofingMessageFamily family, int32_t selector, int32_t number);

// PELMOERRORMESSAGE(selector, number), SPELLCHECKERRORMESSAGE(selector, number) -> the button.
void PelmoErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SpellCheckErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
