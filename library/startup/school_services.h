#pragma once
// The editions' smaller services: the second icon table (the edition's static icons at 48
// pixels, made once), the companion program RODMAUS (running when its hook window exists,
// started through its registration under the local machine), the maker's home page opened from
// its registered address, and the two procedures that do nothing.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The icon table, made and opened on the first call; the same object afterwards.
plat::ComPtr<kelto::CDispatchPart> GetSecondIconTable();
// The table when it was made (null otherwise), and letting it go (the application's unload).
plat::ComPtr<kelto::CDispatchPart> FindSecondIconTable();
void ReleaseSecondIconTable();

bool IsExecRodmaus();
// The shell's answer; 0 when RODMAUS runs already or its registration gives no program.
int32_t ExecRodmaus();
// The add-on file group chosen at setup ("\Common\SETUP\FileGroupSelection"); false when the
// host refuses the read.
bool IsFileGroupSelected(const char16_t* group);
bool IsRodmausInstalled();

// GETICONTABLE2() -> object, ISEXECRODMAUS() -> bool, EXECRODMAUS() -> long, VIZARIDIREHOME(),
// EXECIMAGEVIEW() -> long (left unset), SETDEFAULTPROPERTY().
void GetIconTable2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsExecRodmausProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecRodmausProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void VizaridireHomeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecImageViewProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDefaultPropertyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
