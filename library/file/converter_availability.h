#pragma once
// Which converters this installation has: the installed components, read once from the setup
// key's file-group selection, and the test a load makes of the file it is about to convert
// (FILERCONVERTERDISABLED), with the named procedures that answer the same questions.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Installed components, by index: 0 the file-find tool, 1 the version 3 and 4 converter, 2 the
// converter for another maker's word processor, 3 the file finder.
bool IsComponentInstalled(int32_t index);
// Forgets the components read (the library object's end).
void ForgetInstalledComponents();

// True when the opened file `file` cannot be converted here; the message has then been shown.
bool FilerConverterDisabled(kelto::CDispatchPart& file);

void FilerConverterDisabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsInstallQFindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsInstallV34Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsInstallWordProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsInstallRtfProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsInstallFindFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsWordFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsRtfFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
