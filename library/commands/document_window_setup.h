#pragma once
// A document window set up once the host has loaded a document into it (ONLOADDOC): the main
// menu bar activated, the window's macros read, its control's session opened with the host's
// status object (ATTACHKELTOSTATUS), its caption set (for a document embedded in another
// application, the container document's name, "の" and its own), the user's edit and operation
// settings applied (INITIALIZENEWWINDOW), and the input mode, character information and toolbox
// refreshed.

#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void OnLoadDocument(kelto::CDispatchPart& window);
bool AttachKeltoStatus(kelto::CDispatchPart& window);
void InitializeNewWindow(kelto::CDispatchPart& window);

void OnLoadDocProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AttachKeltoStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InitializeNewWindowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
