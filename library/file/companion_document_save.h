#pragma once
// KELTO_QAMEXECDOCUMENTSAVE(window, mode?) -> long: the save of a document that belongs to the
// companion application, in place with the backup option of the file options. A saved document
// answers 0. Mode 1 follows the window's "EditAsk" (0 save, 2 not, 1 ask message 0x10307ca:
// yes saves, no saves and stops later asks by writing 2 back, anything else answers -1); mode 2
// saves, mode 3 does not, any other mode saves. Answers the save's code, 0 when nothing saved.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

int32_t SaveCompanionDocument(kelto::CDispatchPart& window, int32_t mode);
void QamExecDocumentSaveProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
