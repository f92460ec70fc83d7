#pragma once
// The older-version file a save in the current native format has replaced: after the user
// agrees (message 0x1030872) it is removed, or kept as the backup when a backup of it exists;
// a version-3 document's companion files "CTL", "ATR" and "DRW" go the same way.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The backup name of a file: the third character from the end replaced by "$" (report.qxw
// becomes report.$xw); a name shorter than three characters has none (empty).
std::u16string BackupFileName(std::u16string_view name);
// Removes the file: when a file of its backup name exists the file replaces it (one rename, so
// the backup is never lost before the file has taken its place), else the file is deleted.
// 1 done, 0 no such file or the removal failed.
int32_t DeleteOrKeepAsBackup(std::u16string_view name);
// Asks, then removes the older file and, for "Ver.3", its companion files up to the first that
// does not exist.
void FilerDeleteLowerVersion(std::u16string_view versionSuffix, std::u16string_view fullName);

// FILERDELETELOWERVERSION(version suffix, full name of the older file).
void FilerDeleteLowerVersionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
